#pragma once
// A row of the dealer list: name, distance, star line with the review count and a green bordered
// directions button (prototype "DealerTableViewCell"). The list fills it and owns its actions.
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVDealerTableViewCell : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "DealerTableViewCell";
    static constexpr double kHeight = 76;

    static os::Ref<ZVDealerTableViewCell> prototype(double width);
    ZVDealerTableViewCell() = default;

    os::Ref<os::Label> dealerNameLabel() const { return dealerNameLabel_.lock(); }
    os::Ref<os::Label> starRatingLabel() const { return starRatingLabel_.lock(); }
    os::Ref<os::Label> ratingCountLabel() const { return ratingCountLabel_.lock(); }
    os::Ref<os::Button> directionsButton() const { return directionsButton_.lock(); }
    os::Ref<os::Label> distanceLabel() const { return distanceLabel_.lock(); }

    void awakeFromNib() override;
    // Strips every gesture recognizer: a refilled row carries only its new pinch recognizer.
    void prepareForReuse() override;
    std::string className() const override { return "ZVDealerTableViewCell"; }

private:
    os::Weak<os::Label> dealerNameLabel_, starRatingLabel_, ratingCountLabel_;
    os::Weak<os::Button> directionsButton_;
    os::Weak<os::Label> distanceLabel_;
};
