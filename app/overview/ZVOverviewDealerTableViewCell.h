#pragma once
// A nearest-dealer row of the vehicle overview: name, distance, stars and review count
// (prototype "DealerTableViewCell").

#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVOverviewDealerTableViewCell : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "DealerTableViewCell";
    static constexpr double kHeight = 88;

    static os::Ref<ZVOverviewDealerTableViewCell> prototype(double width);
    ZVOverviewDealerTableViewCell() = default;

    const os::Ref<os::View>& containerView() const { return containerView_; }
    const os::Ref<os::Label>& dealerNameLabel() const { return dealerNameLabel_; }
    const os::Ref<os::Label>& distanceLabel() const { return distanceLabel_; }
    const os::Ref<os::Label>& ratingsLabel() const { return ratingsLabel_; }
    const os::Ref<os::Label>& reviewCountLabel() const { return reviewCountLabel_; }
    // The bordered box with curved corners, set once when the cell is loaded.
    void awakeFromNib() override;
    void setSelectedAnimated(bool selected, bool animated) override;
    std::string className() const override { return "ZVOverviewDealerTableViewCell"; }

private:
    os::Ref<os::View> containerView_;
    os::Ref<os::Label> dealerNameLabel_;
    os::Ref<os::Label> distanceLabel_;
    os::Ref<os::Label> ratingsLabel_;
    os::Ref<os::Label> reviewCountLabel_;
};
