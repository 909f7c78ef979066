#include "app/shell/ZVCampaignConfigurationEditCell.h"
