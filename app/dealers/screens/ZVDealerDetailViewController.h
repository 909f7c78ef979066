/*
 * Declares the screen for a single dealer, acting as delegate for its own map, message composer
 * and scroll view. The dealer arrives from outside through setDealer, as the dealer list does
 * while preparing its segue, and the page and its hours are then filled by two separate methods.
 * The controller holds the dealer and its services strongly but its views weakly, so view
 * accessors can return null and their results need a test before use.
 */
#pragma once
// One dealer's page: map with its pin, name, distance, stars and review count (a link to the
// sales reviews), address, phone, a text or call button and the opening hours. The page is
// filled when the texting-number lookup ends, under a loading cover until then; the hours come
// from the dealer-details request, whichever ends first.
#include <string>

#include "app/vehicles/dealers/ZVDealerHolder.h"
#include "os/ui/MapViewDelegate.h"
#include "os/ui/MessageComposeViewController.h"
#include "os/ui/ScrollViewDelegate.h"
#include "os/ui/ViewController.h"

namespace os {
// Forward declarations are enough here because the header only keeps Ref and Weak handles to these
// types; code that calls into them has to include their full headers.
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class LayoutConstraint;
class MapView;
class ScrollView;
class TextView;
}  // namespace os

class ZCAdView;
class ZCTrackingService;
class ZVDealerRepository;
class ZVTalkrowSMSRepository;

// Deriving from ZVDealerHolder makes setDealer an override, so a dealer can also be handed over by
// code that knows only that interface.
class ZVDealerDetailViewController : public os::ViewController,
                                     public os::MapViewDelegate,
                                     public os::MessageComposeViewControllerDelegate,
                                     public os::ScrollViewDelegate,
                                     public ZVDealerHolder {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    // The dealer list names this constant as the destination of its push segue, so the scene has
    // to be registered under the same identifier for that push to find it.
    static constexpr const char* kSceneIdentifier = "DealerDetailViewController";
    static constexpr const char* kReviewsSegue = "DealerReviewsSegue";
    static void registerScene();

    ZVDealerDetailViewController() = default;

    // Returns a reference to the member itself, which is null until setDealer has run with a
    // dealer.
    const os::Ref<ZVDealer>& dealer() const { return dealer_; }
    // Only stores the dealer: nothing is redrawn or requested here, so it belongs before the page
    // is filled. A dealer set later shows up only once fillPage and fillHours run again.
    void setDealer(os::Ref<ZVDealer> d) override { dealer_ = std::move(d); }
    os::Ref<ZVTalkrowSMSRepository> talkrowRepository();
    os::Ref<ZVDealerRepository> dealerRepository();
    os::Ref<ZCTrackingService> trackingService();
    std::string pageName() const { return "car_inventory_ddp_dealer_overview"; }

    // Each of these accessors locks a weak handle and yields null before the view is built and
    // after its view has been released. Keep the returned Ref in a local while using it, since
    // that keeps the view alive for the duration.
    os::Ref<os::ScrollView> scrollView() const { return scrollView_.lock(); }
    os::Ref<os::MapView> mapView() const { return mapView_.lock(); }
    os::Ref<os::View> loadingView() const { return loadingView_.lock(); }
    os::Ref<os::ActivityIndicatorView> activityIndicator() const { return activityIndicator_.lock(); }
    os::Ref<os::Label> dealerNameLabel() const { return dealerNameLabel_.lock(); }
    os::Ref<os::Label> distanceLabel() const { return distanceLabel_.lock(); }
    os::Ref<os::Label> starRatingLabel() const { return starRatingLabel_.lock(); }
    os::Ref<os::Label> reviewCountLabel() const { return reviewCountLabel_.lock(); }
    os::Ref<os::Label> addressLabel() const { return addressLabel_.lock(); }
    os::Ref<os::Label> phoneNumberLabel() const { return phoneNumberLabel_.lock(); }
    os::Ref<os::Button> contactDealerButton() const { return contactDealerButton_.lock(); }
    os::Ref<os::Label> hoursTextLabel() const { return hoursTextLabel_.lock(); }
    os::Ref<os::TextView> hoursTextView() const { return hoursTextView_.lock(); }
    os::Ref<os::Button> reviewsButton() const { return reviewsButton_.lock(); }
    os::Ref<os::ImageView> reviewDisclosureImage() const { return reviewDisclosureImage_.lock(); }
    os::Ref<os::LayoutConstraint> contactButtonHeightConstraint() const { return contactButtonHeightConstraint_.lock(); }
    os::Ref<ZCAdView> adView() const { return adView_.lock(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void callDealer();
    void textDealer();
    os::Ref<os::AnnotationView> mapViewViewForAnnotation(os::MapView&, const os::Ref<os::Annotation>& annotation) override;
    void mapViewAnnotationViewCalloutAccessoryControlTapped(os::MapView&, os::AnnotationView& view,
                                                            os::Control& control) override;
    void messageComposeViewControllerDidFinishWithResult(os::MessageComposeViewController& controller,
                                                         os::MessageComposeResult result) override;
    void scrollViewWillBeginDragging(os::ScrollView&) override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    void trackScreen();
    void trackGetDirections();
    void trackTalkrowMessageSent();
    void trackTalkrowMessageCancel();
    void trackTalkrowClick();
    void trackCallDealer();
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }

    // The page's content and the hours, as the two replies fill them.
    void fillPage();
    // Kept apart from fillPage so that the hours can be filled on their own when their reply comes
    // at a different time from the rest.
    void fillHours();

    std::string className() const override { return "ZVDealerDetailViewController"; }

private:
    void buildView();
    void layoutPage();
    void track(const char* type, os::Dictionary added);

    // Shared ownership keeps the dealer alive for this page even if the list that supplied it is
    // cleared or reloaded meanwhile.
    os::Ref<ZVDealer> dealer_;
    os::Ref<ZVTalkrowSMSRepository> talkrowRepository_;
    os::Ref<ZVDealerRepository> dealerRepository_;
    os::Ref<ZCTrackingService> trackingService_;

    // Weak handles leave ownership with the view tree. A view has to be held elsewhere, normally
    // by its superview, by the time the building code drops its local Ref; otherwise the handle
    // expires and the accessor returns null.
    os::Weak<os::ScrollView> scrollView_;
    os::Weak<os::MapView> mapView_;
    os::Weak<os::View> loadingView_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    os::Weak<os::Label> dealerNameLabel_, distanceLabel_, starRatingLabel_, reviewCountLabel_, addressLabel_,
        phoneNumberLabel_;
    os::Weak<os::Button> contactDealerButton_;
    os::Weak<os::Label> hoursTextLabel_;
    os::Weak<os::TextView> hoursTextView_;
    os::Weak<os::Button> reviewsButton_;
    os::Weak<os::ImageView> reviewDisclosureImage_;
    os::Weak<os::LayoutConstraint> contactButtonHeightConstraint_;
    os::Weak<ZCAdView> adView_;
    // Has no accessor, unlike the views above, so only the class's own code can reach this label.
    os::Weak<os::Label> phoneCaption_;
};
