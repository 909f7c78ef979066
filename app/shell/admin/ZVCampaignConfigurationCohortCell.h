#pragma once
// A row of the admin storyboard naming a campaign recipe; no behaviour of its own.
#include "os/ui/TableViewCell.h"

namespace os {
class Label;
}

class ZVCampaignConfigurationCohortCell : public os::TableViewCell {
public:
    using os::TableViewCell::TableViewCell;
    os::Ref<os::Label> campaignRecipeLabel() const { return campaignRecipeLabel_.lock(); }
    void setCampaignRecipeLabel(const os::Ref<os::Label>& v) { campaignRecipeLabel_ = v; }

    std::string className() const override { return "ZVCampaignConfigurationCohortCell"; }

private:
    os::Weak<os::Label> campaignRecipeLabel_;
};
