#pragma once
// One sales review row: title, star line, whether the reviewer recommends the dealer, the text,
// the reviewer and the date. Its height follows the labels (`layoutForWidth`).
#include "app/reviews/screens/ZVReviewTableViewCell.h"

class ZVDealerReviewTableViewCell : public ZVReviewTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "DealerReviewTableViewCell";
    static os::Ref<ZVDealerReviewTableViewCell> prototype(double width);
    ZVDealerReviewTableViewCell() = default;

    os::Ref<os::Label> recommendedLabel() const { return recommendedLabel_.lock(); }

    double layoutForWidth(double width) override;
    std::string className() const override { return "ZVDealerReviewTableViewCell"; }

private:
    os::Weak<os::Label> recommendedLabel_, recommendedCaption_;
};
