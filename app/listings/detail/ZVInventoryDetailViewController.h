/*
 * Presents a single ZVVehicleInventory and reports what the user does with it. The listing is held
 * strongly while the views are reached through weak outlets, so the private update methods copy
 * from the one into the other, each for its own area of the screen. Scroll and alert events come
 * in through the two delegate bases, and taps arrive at public methods such as saveButtonTapped
 * and copyVin. The public track methods share a page name and a data dictionary. Repositories and
 * the tracking service can be replaced through setters, which must happen before the work that
 * should use them.
 */
#pragma once
// One listing for sale: photo, prices, vehicle facts, the dealer with its stars, the seller's
// comments and options, the embedded contact-dealer panel pinned at the top while scrolling,
// saving and removal, copying the VIN, and the ways on to the photos, the standard features and
// the dealer's page. A listing with only its summary loads its details behind a spinner first.
// Scene "InventoryViewController" of "iPhone_Flexible"; the presenter sets `inventory` first.
#include <optional>
#include <string>
#include <vector>

#include "app/core/ZVOutlet.h"
#include "app/listings/detail/ZVContactDealerPanel.h"
#include "app/tracking/ZCTrackingName.h"
#include "os/base/Value.h"
#include "os/gfx/Color.h"
#include "os/ui/AlertView.h"
#include "os/ui/ScrollViewDelegate.h"
#include "os/ui/ViewController.h"

namespace os {
// Forward declarations are enough here because the header names these types only in references,
// weak references and template arguments. Code that calls into one of them has to include its full
// header.
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class LayoutConstraint;
class ScrollView;
class TextView;
}  // namespace os

class ZCImageRepository;
class ZCTrackingService;
class ZVDealerRepository;
class ZVInventoryRepository;
class ZVVehicleInventory;
class ZVVehicleMedia;

// The delegate bases let the controller itself be handed to the scroll view and to alerts, with no
// helper object between them. Both callbacks therefore run against the same fields as the view
// life cycle methods.
class ZVInventoryDetailViewController : public os::ViewController,
                                        public os::ScrollViewDelegate,
                                        public os::AlertViewDelegate {
public:
    // The features screen uses the same storyboard name, so the scene identifier is what tells the
    // two scenes apart. Changing either string also affects whoever opens the scene by it.
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "InventoryViewController";
    static constexpr const char* kContactDealerScene = "ContactDealerViewController";
    static constexpr const char* kRemoveTitle = "Remove from Yard Mate\u2120?";
    static constexpr const char* kSavedBannerText = "Saved to Yard Mate\u2120";
    static constexpr const char* kCopiedBannerText = "Copied to Clipboard";
    static void registerScene();

    // Five stars for a sales-rating text: its leading number rounded half away from zero, 0 to 5.
    static std::string starText(const std::string& salesRating);
    // Where the gallery starts for the listing's photo: the first matching photo, else 0.
    static long startingIndexForInventory(const ZVVehicleInventory& inventory);

    ZVInventoryDetailViewController();
    ~ZVInventoryDetailViewController() override;

    // The fields behind these outlets are weak. An outlet is empty until a view is set and becomes
    // empty again once nothing else owns that view, so code reading one must be ready for null,
    // above all in callbacks that finish late.
    ZV_OUTLET(os::ScrollView, scrollView, ScrollView)
    ZV_OUTLET(os::ActivityIndicatorView, activityIndicator, ActivityIndicator)
    ZV_OUTLET(os::ImageView, vehicleImageView, VehicleImageView)
    ZV_OUTLET(os::Label, leftPriceTextLabel, LeftPriceTextLabel)
    ZV_OUTLET(os::Label, leftPriceLabel, LeftPriceLabel)
    ZV_OUTLET(os::Label, msrpPriceLabel, MsrpPriceLabel)
    ZV_OUTLET(os::Label, invoicePriceLabel, InvoicePriceLabel)
    ZV_OUTLET(os::View, contactDealerContainerView, ContactDealerContainerView)
    ZV_OUTLET(os::Button, copyVINButton, CopyVINButton)
    ZV_OUTLET(os::LayoutConstraint, containerViewTopConstraint, ContainerViewTopConstraint)
    ZV_OUTLET(os::Button, saveButton, SaveButton)
    ZV_OUTLET(os::Label, yearMakeModelLabel, YearMakeModelLabel)
    ZV_OUTLET(os::Label, trimLabel, TrimLabel)
    ZV_OUTLET(os::Label, driveTrainLabel, DriveTrainLabel)
    ZV_OUTLET(os::Label, mileageTextLabel, MileageTextLabel)
    ZV_OUTLET(os::Label, mileageLabel, MileageLabel)
    ZV_OUTLET(os::Label, exteriorColorLabel, ExteriorColorLabel)
    ZV_OUTLET(os::View, exteriorColorChip, ExteriorColorChip)
    ZV_OUTLET(os::Label, interiorColorLabel, InteriorColorLabel)
    ZV_OUTLET(os::View, interiorColorChip, InteriorColorChip)
    ZV_OUTLET(os::Label, vinLabel, VinLabel)
    ZV_OUTLET(os::Label, stockNumberLabel, StockNumberLabel)
    ZV_OUTLET(os::Label, dealerNameLabel, DealerNameLabel)
    ZV_OUTLET(os::Label, dealerDistanceLabel, DealerDistanceLabel)
    ZV_OUTLET(os::Label, dealerAddressLabel, DealerAddressLabel)
    ZV_OUTLET(os::Label, dealerPhoneNumberLabel, DealerPhoneNumberLabel)
    ZV_OUTLET(os::Label, dealerStarRatingLabel, DealerStarRatingLabel)
    ZV_OUTLET(os::Label, dealerReviewCountLabel, DealerReviewCountLabel)
    ZV_OUTLET(os::TextView, sellersCommentsTextView, SellersCommentsTextView)
    ZV_OUTLET(os::LayoutConstraint, sellersCommentsHeightConstraint, SellersCommentsHeightConstraint)
    ZV_OUTLET(os::TextView, installedOptionsTextView, InstalledOptionsTextView)

    const os::Ref<ZVVehicleInventory>& inventory() const { return inventory_; }
    // Only swaps the reference: no view is updated and nothing is loaded here. The listing object
    // is shared with whoever passed it in, so changes made to it through this screen are visible
    // to them as well.
    void setInventory(os::Ref<ZVVehicleInventory> v) { inventory_ = std::move(v); }
    bool hideSaveButton() const { return hideSaveButton_; }
    // Records the wish without touching the button, so it has to be set before the code that reads
    // the flag runs.
    void setHideSaveButton(bool on) { hideSaveButton_ = on; }
    float originalOriginY() const { return originalOriginY_; }
    // There is no public setter, so only the class itself can fill this in; callers should expect
    // null until it has done so.
    const os::Ref<ZVContactDealerPanel>& contactDealerViewController() const { return contactDealerViewController_; }

    // The four service getters are not const, unlike the plain accessors above. Their setters
    // merely store the reference, so a replacement affects later calls and leaves requests already
    // started with the former object alone.
    os::Ref<ZVInventoryRepository> inventoryRepository();
    void setInventoryRepository(os::Ref<ZVInventoryRepository> r) { inventoryRepository_ = std::move(r); }
    os::Ref<ZCImageRepository> imageRepository();
    void setImageRepository(os::Ref<ZCImageRepository> r) { imageRepository_ = std::move(r); }
    os::Ref<ZVDealerRepository> dealerRepository();
    void setDealerRepository(os::Ref<ZVDealerRepository> r) { dealerRepository_ = std::move(r); }
    os::Ref<ZCTrackingService> trackingService();
    void setTrackingService(os::Ref<ZCTrackingService> s) { trackingService_ = std::move(s); }

    void saveToYardMate();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    void scrollViewDidScroll(os::ScrollView& scrollView) override;
    // A single callback serves whichever alerts name this controller as delegate, so a second kind
    // of alert would have to be told apart by the alert argument and not by the button index
    // alone.
    void alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) override;
    void saveButtonTapped();
    void copyVin();
    unsigned supportedInterfaceOrientations() const override;
    // Constant false: the screen does not turn with the device, whatever orientations the method
    // above lists.
    bool shouldAutorotate() const override { return false; }

    // ---- Tracking ----
    std::string pageName() const;
    // This and pageName are const and so cannot call trackingService(), which is not. They can
    // only compose data, while sending is left to the non-const track methods.
    os::Dictionary trackingEventData() const;
    void trackScreen();
    void trackInventorySaved(bool saved);
    void trackImageTap();
    void trackViewCertificate();
    void trackTalkrowImpression();
    void trackTalkrowClick();
    void trackTalkrowMessageSent();
    void trackTalkrowMessageCancel();
    void trackEmailClick();
    void trackEmailSent();
    void trackEmailCancel();
    void trackCallDealer();
    void trackUnlockOrPriceQuoteTap();
    void trackUnlockPrice();
    void trackLeadForm();

    std::string className() const override { return "ZVInventoryDetailViewController"; }

private:
    void buildView();
    void observeSavedChanges();
    void layoutContent();
    void requestDealerRating();
    void updateDetails();
    void updatePrices();
    void updateVehicleInfo();
    void updateDealerInfo();
    void updateSellersComments();
    void updateInstalledOptions();
    void updateDealerRating();
    void showBanner(const std::string& text, const os::Color& background);
    // The entries are a vector of pairs, which keeps their order and would let a key occur twice,
    // unlike a map. They are taken by value, so the method may add to them without changing the
    // caller's list.
    void trackFamilyEvent(const ZCTrackingName& eventType, std::vector<std::pair<std::string, std::string>> entries);
    // A button event of the family: the button's name and the "button" widget.
    void trackButtonEvent(const ZCTrackingName& eventType, const char* name);

    os::Weak<os::ScrollView> scrollView_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    os::Weak<os::ImageView> vehicleImageView_;
    os::Weak<os::Label> leftPriceTextLabel_, leftPriceLabel_, msrpPriceLabel_, invoicePriceLabel_;
    os::Weak<os::View> contactDealerContainerView_;
    os::Weak<os::Button> copyVINButton_, saveButton_;
    os::Weak<os::LayoutConstraint> containerViewTopConstraint_, sellersCommentsHeightConstraint_;
    os::Weak<os::Label> yearMakeModelLabel_, trimLabel_, driveTrainLabel_, mileageTextLabel_, mileageLabel_,
        exteriorColorLabel_, interiorColorLabel_, vinLabel_, stockNumberLabel_, dealerNameLabel_,
        dealerDistanceLabel_, dealerAddressLabel_, dealerPhoneNumberLabel_, dealerStarRatingLabel_,
        dealerReviewCountLabel_;
    os::Weak<os::View> exteriorColorChip_, interiorColorChip_;
    os::Weak<os::TextView> sellersCommentsTextView_, installedOptionsTextView_;

    // A strong reference: the listing outlives the list or screen it came from for as long as this
    // controller exists. It is null until setInventory is called.
    os::Ref<ZVVehicleInventory> inventory_;
    os::Ref<ZVInventoryRepository> inventoryRepository_;
    os::Ref<ZCImageRepository> imageRepository_;
    os::Ref<ZVDealerRepository> dealerRepository_;
    os::Ref<ZCTrackingService> trackingService_;
    // Readable from outside but not settable, so any change to it comes from this class. It reads
    // 0 until then.
    float originalOriginY_ = 0;
    os::Ref<ZVContactDealerPanel> contactDealerViewController_;
    bool hideSaveButton_ = false;
    bool observing_ = false;
    // The scene's own constraints (outlets above hold them weakly).
    std::vector<os::Ref<os::LayoutConstraint>> sceneConstraints_;
    // The scene's captions and links, which no outlet names.
    os::Ref<os::Object> captions_;
};
