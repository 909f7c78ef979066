#pragma once
// The head of a dealer page: the dealer's sales rating in big stars and how far away the dealer
// is. The phone's header ("ZVDealerDetailHeaderView_iPhone") holds just these two; a larger
// header adds the name, the address lines and the premier badge and lays them out itself.
#include "app/dealers/old/ZVDealerDetailSize.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "os/ui/Label.h"
#include "os/ui/View.h"

class ZVRatingView;

class ZVDealerDetailHeaderView : public os::View {
public:
    static constexpr const char* kNibName = "ZVDealerDetailHeaderView";
    // Registers the phone's header nib (once); it hands the header to a
    // ZVDealerDetailViewController_old owner.
    static void registerNib();

    using os::View::View;

    const os::Ref<ZVDealer>& currentDealer() const { return currentDealer_; }
    void setCurrentDealer(os::Ref<ZVDealer> d) { currentDealer_ = std::move(d); }
    os::Ref<os::Label> dealerName() const { return dealerName_.lock(); }
    void setDealerName(const os::Ref<os::Label>& l) { dealerName_ = l; }
    os::Ref<os::Label> dealerStreet() const { return dealerStreet_.lock(); }
    void setDealerStreet(const os::Ref<os::Label>& l) { dealerStreet_ = l; }
    os::Ref<os::Label> dealerCityState() const { return dealerCityState_.lock(); }
    void setDealerCityState(const os::Ref<os::Label>& l) { dealerCityState_ = l; }
    os::Ref<os::Label> dealerDistance() const { return dealerDistance_.lock(); }
    void setDealerDistance(const os::Ref<os::Label>& l) { dealerDistance_ = l; }
    os::Ref<ZVRatingView> ratingView() const { return ratingView_.lock(); }
    void setRatingView(const os::Ref<ZVRatingView>& v) { ratingView_ = v; }
    os::Ref<os::View> premierDealerImage() const { return premierDealerImage_.lock(); }
    void setPremierDealerImage(const os::Ref<os::View>& v) { premierDealerImage_ = v; }
    bool hidesDistance() const { return hidesDistance_; }
    void setHidesDistance(bool on) { hidesDistance_ = on; }

    // Configures the loaded header for the dealer: the stars and the distance line.
    virtual void initWithDealer(const os::Ref<ZVDealer>& dealer);
    // Moves `view` so that its top is `other`'s bottom plus `spacing`; x, width and height stay.
    static void placeViewBelowWithSpacing(const os::Ref<os::View>& view, const os::Ref<os::View>& other, float spacing);
    // The header's size for the dealer: down to the stars, and the distance line when it shows.
    virtual os::Ref<ZVDealerDetailSize> idealSizeForDealer(const os::Ref<ZVDealer>& dealer);

    // "%@ miles away" with the distance as "##0.#"; "" without a distance.
    static std::string distanceText(const ZVDealer& dealer);

    std::string className() const override { return "ZVDealerDetailHeaderView"; }

private:
    os::Ref<ZVDealer> currentDealer_;
    os::Weak<os::Label> dealerName_, dealerStreet_, dealerCityState_, dealerDistance_;
    os::Weak<ZVRatingView> ratingView_;
    os::Weak<os::View> premierDealerImage_;
    bool hidesDistance_ = false;
};
