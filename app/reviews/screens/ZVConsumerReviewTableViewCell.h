#pragma once
// One owner review row of the list: title, stars, trim, text, author and date. The list fills
// the labels; the cell places them and measures its height for a width (the text shows at most
// four lines).
#include "app/reviews/screens/ZVReviewTableViewCell.h"

class ZVConsumerReviewTableViewCell : public ZVReviewTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ConsumerReviewTableViewCell";
    // The scene's prototype: labels made and connected.
    static os::Ref<ZVConsumerReviewTableViewCell> prototype(double width);
    ZVConsumerReviewTableViewCell() = default;

    os::Ref<os::Label> trimLabel() const { return trimLabel_.lock(); }

    double layoutForWidth(double width) override;
    std::string className() const override { return "ZVConsumerReviewTableViewCell"; }

private:
    os::Weak<os::Label> trimLabel_;
};
