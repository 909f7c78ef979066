#pragma once
// One owner review row of the list: title, stars, trim, text, author and date. The list fills
// the labels; the cell places them and measures its height for a width.
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVConsumerReviewTableViewCell : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ConsumerReviewTableViewCell";
    // The scene's prototype: labels made and connected.
    static os::Ref<ZVConsumerReviewTableViewCell> prototype(double width);
    ZVConsumerReviewTableViewCell() = default;

    os::Ref<os::Label> titleLabel() const { return titleLabel_.lock(); }
    os::Ref<os::Label> trimLabel() const { return trimLabel_.lock(); }
    os::Ref<os::Label> reviewLabel() const { return reviewLabel_.lock(); }
    os::Ref<os::Label> reviewerNameLabel() const { return reviewerNameLabel_.lock(); }
    os::Ref<os::Label> reviewDateLabel() const { return reviewDateLabel_.lock(); }
    os::Ref<os::Label> starRatingLabel() const { return starRatingLabel_.lock(); }

    // Places the labels for the width and gives the height they need (the text shows at most
    // four lines).
    double layoutForWidth(double width);
    void layoutSubviews() override;
    std::string className() const override { return "ZVConsumerReviewTableViewCell"; }

private:
    os::Weak<os::Label> titleLabel_, trimLabel_, reviewLabel_, reviewerNameLabel_, reviewDateLabel_, starRatingLabel_;
};
