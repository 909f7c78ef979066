#pragma once
// A row of the incentives screen: title, expiry line and the detail block, as tall as its text.

#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVIncentiveTableViewCell : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "IncentiveTableViewCell";

    static os::Ref<ZVIncentiveTableViewCell> prototype(double width);
    ZVIncentiveTableViewCell() = default;

    const os::Ref<os::Label>& titleLabel() const { return titleLabel_; }
    const os::Ref<os::Label>& expirationDetailLabel() const { return expirationDetailLabel_; }
    const os::Ref<os::Label>& additionalDetailLabel() const { return additionalDetailLabel_; }

    // The height the three labels need at the cell's width.
    double fittingHeight();
    void layoutSubviews() override;
    std::string className() const override { return "ZVIncentiveTableViewCell"; }

private:
    os::Ref<os::Label> titleLabel_;
    os::Ref<os::Label> expirationDetailLabel_;
    os::Ref<os::Label> additionalDetailLabel_;
};
