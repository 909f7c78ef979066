#pragma once
// One sales review row: title, star line, whether the reviewer recommends the dealer, the text,
// the reviewer and the date. Its height follows the labels (`layoutForWidth`).
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVDealerReviewTableViewCell : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "DealerReviewTableViewCell";
    static os::Ref<ZVDealerReviewTableViewCell> prototype(double width);
    ZVDealerReviewTableViewCell() = default;

    os::Ref<os::Label> titleLabel() const { return titleLabel_.lock(); }
    os::Ref<os::Label> recommendedLabel() const { return recommendedLabel_.lock(); }
    os::Ref<os::Label> reviewLabel() const { return reviewLabel_.lock(); }
    os::Ref<os::Label> reviewerNameLabel() const { return reviewerNameLabel_.lock(); }
    os::Ref<os::Label> reviewDateLabel() const { return reviewDateLabel_.lock(); }
    os::Ref<os::Label> starRatingLabel() const { return starRatingLabel_.lock(); }

    // Places the labels for the width and gives the height the content needs.
    double layoutForWidth(double width);
    void layoutSubviews() override;
    std::string className() const override { return "ZVDealerReviewTableViewCell"; }

private:
    os::Weak<os::Label> titleLabel_, recommendedLabel_, reviewLabel_, reviewerNameLabel_, reviewDateLabel_,
        starRatingLabel_;
    os::Weak<os::Label> recommendedCaption_;
};
