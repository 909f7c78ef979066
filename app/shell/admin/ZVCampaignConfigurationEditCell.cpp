#include "app/shell/admin/ZVCampaignConfigurationEditCell.h"
