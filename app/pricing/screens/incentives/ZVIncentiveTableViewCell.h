#pragma once
// The self-sizing incentive row of the phone incentives screen: title, expiry line and the detail
// block, as tall as their texts. The screen fills the labels.

#include <string>

#include "os/ui/TableViewCell.h"

namespace os {
class Label;
}

class ZVIncentiveTableViewCell : public os::TableViewCell {
public:
    using os::TableViewCell::TableViewCell;
    // A row with its three labels in the content view.
    static os::Ref<ZVIncentiveTableViewCell> cell(const std::string& reuseIdentifier = {});

    os::Ref<os::Label> titleLabel() const { return titleLabel_.lock(); }
    os::Ref<os::Label> expirationDetailLabel() const { return expirationDetailLabel_.lock(); }
    os::Ref<os::Label> additionalDetailLabel() const { return additionalDetailLabel_.lock(); }
    void setTitleLabel(const os::Ref<os::Label>& label) { titleLabel_ = label; }
    void setExpirationDetailLabel(const os::Ref<os::Label>& label) { expirationDetailLabel_ = label; }
    void setAdditionalDetailLabel(const os::Ref<os::Label>& label) { additionalDetailLabel_ = label; }

    // The row's height for the labels' texts at the given width.
    double heightForWidth(double width) const;

    void layoutSubviews() override;

    std::string className() const override { return "ZVIncentiveTableViewCell"; }

private:
    os::Weak<os::Label> titleLabel_, expirationDetailLabel_, additionalDetailLabel_;
};
