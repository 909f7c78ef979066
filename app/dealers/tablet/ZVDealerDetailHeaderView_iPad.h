#pragma once
// The dealer block at the top of the tablet dealer page: premier badge, name, street, city line,
// phone, stars with the review count (or the asterisk of old reviews), distance, and a button for
// driving directions. The block grows with the name and address lines it is given.
#include <string>

#include "os/ui/View.h"

class ZVDealer;
class ZVRatingView;
namespace os {
class Button;
class Label;
}  // namespace os

class ZVDealerDetailHeaderView_iPad : public os::View {
public:
    static constexpr const char* kNibName = "ZVDealerDetailHeaderView_iPad";
    static constexpr const char* kTrackingPage = "dealer_detail_header_iPad";
    // The nib's owner, when it is a ZVDealerDetailHeaderOwner, receives the header.
    static void registerNib();
    explicit ZVDealerDetailHeaderView_iPad(const os::Rect& frame);
    // A header with its lines and button, as the nib gives it.
    static os::Ref<ZVDealerDetailHeaderView_iPad> headerView();

    const os::Ref<ZVDealer>& currentDealer() const { return currentDealer_; }
    bool hidesDistance() const { return hidesDistance_; }
    void setHidesDistance(bool v) { hidesDistance_ = v; }

    const os::Ref<os::Label>& dealerName() const { return dealerName_; }
    const os::Ref<os::Label>& dealerStreet() const { return dealerStreet_; }
    const os::Ref<os::Label>& dealerCityState() const { return dealerCityState_; }
    const os::Ref<os::Label>& dealerDistance() const { return dealerDistance_; }
    const os::Ref<os::Label>& dealerPhoneLabel() const { return dealerPhoneLabel_; }
    const os::Ref<ZVRatingView>& ratingView() const { return ratingView_; }
    const os::Ref<os::View>& premierDealerImage() const { return premierDealerImage_; }
    const os::Ref<os::View>& contentView() const { return contentView_; }
    const os::Ref<os::Button>& getDirectionsButton() const { return getDirectionsButton_; }

    // Fills the loaded header for the dealer; creates nothing.
    void initWithDealer(const os::Ref<ZVDealer>& dealer);
    // Lays the lines out under each other and sets the header's height.
    void updateView();
    void getDirections();
    static void placeViewBelowWithSpacing(os::View& view, const os::View& other, double spacing);

    std::string className() const override { return "ZVDealerDetailHeaderView_iPad"; }

private:
    void build();
    void connectActions();

    os::Ref<ZVDealer> currentDealer_;
    bool hidesDistance_ = false;
    os::Ref<os::Label> dealerName_, dealerStreet_, dealerCityState_, dealerDistance_, dealerPhoneLabel_;
    os::Ref<ZVRatingView> ratingView_;
    os::Ref<os::View> premierDealerImage_, contentView_;
    os::Ref<os::Button> getDirectionsButton_;
};

// Whoever loads the header's nib and wants it handed over.
class ZVDealerDetailHeaderOwner {
public:
    virtual ~ZVDealerDetailHeaderOwner() = default;
    virtual void setDealerHeaderView(const os::Ref<ZVDealerDetailHeaderView_iPad>& header) = 0;
};
