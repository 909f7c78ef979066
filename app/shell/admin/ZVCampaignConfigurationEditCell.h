#pragma once
// A row of the admin storyboard with a key and an editable value; no behaviour of its own.
#include <string>

#include "os/ui/TableViewCell.h"

namespace os {
class Label;
class TextField;
}  // namespace os

class ZVCampaignConfigurationEditCell : public os::TableViewCell {
public:
    using os::TableViewCell::TableViewCell;
    os::Ref<os::Label> keyLabel() const { return keyLabel_.lock(); }
    void setKeyLabel(const os::Ref<os::Label>& v) { keyLabel_ = v; }
    os::Ref<os::TextField> valueTextField() const { return valueTextField_.lock(); }
    void setValueTextField(const os::Ref<os::TextField>& v) { valueTextField_ = v; }
    std::string campaignId;

    std::string className() const override { return "ZVCampaignConfigurationEditCell"; }

private:
    os::Weak<os::Label> keyLabel_;
    os::Weak<os::TextField> valueTextField_;
};
