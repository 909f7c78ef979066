#pragma once
// The title row of a make/model/year wheel ("Select Make"); fades out at the first landing.

#include <string>

#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVMMYTitleCell : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "titleCell";

    // The cell as its nib "ZVMMYTitleCell" makes it.
    static os::Ref<ZVMMYTitleCell> fromNib(double width, double height);
    ZVMMYTitleCell() = default;

    const os::Ref<os::Label>& titleLabel() const { return titleLabel_; }
    const os::Ref<os::View>& labelBgView() const { return labelBgView_; }

    void setTitle(const std::string& title);
    // Animates the label and its background to alpha 0 (YES) or 1 (NO) over 0.2 s.
    void hideTitle(bool hide);
    void layoutSubviews() override;
    std::string className() const override { return "ZVMMYTitleCell"; }

private:
    os::Ref<os::Label> titleLabel_;
    os::Ref<os::View> labelBgView_;
};
