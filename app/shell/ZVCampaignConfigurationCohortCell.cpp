#include "app/shell/ZVCampaignConfigurationCohortCell.h"
