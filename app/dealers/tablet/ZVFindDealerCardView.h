#pragma once
// One dealer as a card of the older dealer list: name, street and city lines, distance, the
// number of matching vehicles at a premier dealer, the premier badge and the sales rating. The
// call and map buttons and a pinch are reported to the card's delegate; a pinch first asks
// whether to put the shopper's location at the dealer, one question at a time.
#include <memory>

#include "app/finder/map/ZVDealerListControllerDelegate.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "os/text/NumberFormatter.h"
#include "os/ui/AlertView.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVRatingView;

class ZVFindDealerCardView : public os::TableViewCell, public os::AlertViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "FindDealerCell";
    static constexpr const char* kNibName = "ZVFindDealerCard";
    static constexpr const char* kQuestionTitle = "Location Setting";
    static constexpr const char* kQuestionMessage = "Do you want to simulate your location to be at this dealership?";

    ZVFindDealerCardView(os::TableViewCellStyle style, std::string reuseIdentifier);
    // The phone's card as its nib lays it out (not yet awoken).
    static os::Ref<ZVFindDealerCardView> makeCard();
    // The nib's pinch recogniser, sending every pinch event to handlePinch.
    static void connectPinch(const os::Ref<ZVFindDealerCardView>& card);

    // The nib's outlets.
    os::Ref<os::Label> dealerName, address1, address2, distance, numVehicles;
    os::Ref<os::View> premierDealerImage;
    os::Ref<ZVRatingView> rating;

    std::shared_ptr<ZVDealerListControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVDealerListControllerDelegate>& d) { delegate_ = d; }
    const os::Ref<ZVDealer>& dealer() const { return dealer_; }
    // Stores the dealer and fills the card.
    virtual void setDealer(const os::Ref<ZVDealer>& dealer);
    const os::Ref<os::NumberFormatter>& formatter() const { return formatter_; }
    // The row height the card needs for its dealer; 0 on this card.
    virtual float intrinsicHeight() { return 0; }
    // True while the location question is on screen.
    bool isAskingLocation() const { return pinchOpen_; }

    void awakeFromNib() override;
    void layoutSubviews() override;
    // The name (and the street) as drawn within the label's width.
    os::Size sizeDealerNameLabel();
    virtual os::Size sizeAddressStreetLabel();
    static void placeViewBelowWithSpacing(const os::Ref<os::View>& view, const os::Ref<os::View>& other, float spacing);

    // Actions.
    void callDealerNow();
    void mapItTapped();
    void handlePinch();
    void alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) override;

    // "1.4 mile away", "2 miles away"; "" without a distance.
    std::string distanceText() const;
    // The matched vehicles of a premier dealer; 0 for any other dealer.
    static long vehicleCount(const ZVDealer& dealer);

    std::string className() const override { return "ZVFindDealerCardView"; }

protected:
    // The size of `text` in `font` within `bounds`, wrapped.
    static os::Size measure(const std::optional<std::string>& text, const os::Font& font, os::Size bounds);
    // The recorded width, or the label's own before the first layout.
    static os::Size boundsFor(const os::Size& recorded, const os::Ref<os::Label>& label);

    os::Ref<ZVDealer> dealer_;
    os::Ref<os::NumberFormatter> formatter_;
    os::Size nameBounds_{0, 0};
    os::Size streetBounds_{0, 0};
    bool pinchOpen_ = false;

private:
    std::weak_ptr<ZVDealerListControllerDelegate> delegate_;
};
