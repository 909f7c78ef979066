#include "app/shell/admin/ZVCampaignConfigurationCohortCell.h"
