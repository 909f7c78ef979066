#pragma once
// The self-sizing incentive row of the phone incentives screen, which fills its labels.

#include "os/ui/TableViewCell.h"

namespace os {
class Label;
}

class ZVIncentiveTableViewCell : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZVIncentiveTableViewCell";

    using os::TableViewCell::TableViewCell;
    static os::Ref<ZVIncentiveTableViewCell> cell(const std::string& reuseIdentifier = kReuseIdentifier);

    os::Ref<os::Label> titleLabel() const { return titleLabel_.lock(); }
    os::Ref<os::Label> expirationDetailLabel() const { return expirationDetailLabel_.lock(); }
    os::Ref<os::Label> additionalDetailLabel() const { return additionalDetailLabel_.lock(); }
    // The row's height for the labels' texts at the given width.
    double heightForWidth(double width) const;

    void layoutSubviews() override;

    std::string className() const override { return "ZVIncentiveTableViewCell"; }

private:
    os::Weak<os::Label> titleLabel_, expirationDetailLabel_, additionalDetailLabel_;
};
