/*
 * Shows one listing in a scrolling page built and placed in code. buildView creates the views,
 * updateDetails writes the listing into them, and layoutContent works out the frames from the
 * resulting text heights, so it has to run after a change of text. Two constraints serve as stores
 * for numbers: the pinned offset of the contact panel, written while scrolling, and the height of
 * the comments. The listing object is shared with other screens, so its saved flag is read again
 * on appearing and on save notifications. User actions also end in tracking calls, which share one
 * event builder.
 */
#include "app/listings/detail/ZVInventoryDetailViewController.h"

#include <cmath>
#include <cstdlib>

#include "app/core/NumberFormatterPrice.h"
#include "app/core/ZCInjected.h"
#include "app/listings/ZVListingTrackedInventory.h"
#include "app/listings/detail/ZVInventoryFeaturesViewController.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVDealerHolder.h"
#include "app/vehicles/dealers/ZVDealerRepository.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/media/ZVMediaGalleryHolder.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/views/ZCDropBanner.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Pasteboard.h"
#include "os/gfx/Font.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"
#include "os/ui/TextView.h"

namespace {

// The side inset of the content; at a width of 320 it leaves 296 points inside.
constexpr double kMargin = 12;
// Serves both as the panel's height and as the space layoutContent keeps free for it under the
// price row.
constexpr double kContactPanelHeight = 80;
const os::Color kCaptionColor = os::Color::fromRGB255(119, 119, 119);
const os::Color kTextColor = os::Color::fromRGB255(51, 51, 51);
const os::Color kLinkColor = os::Color::fromRGB255(0, 114, 188);

// Turns a missing value into an empty string, so that a label is cleared rather than left with its
// earlier text.
std::string text(const std::optional<std::string>& t) { return t.value_or(""); }

// The 10 by 10 frame is a placeholder until layoutContent sets the real one; the same goes for the
// button and text view helpers below.
os::Ref<os::Label> makeLabel(double size, bool bold, const os::Color& color, long lines = 1) {
    auto label = zclabel::make(os::Rect(0, 0, 10, 10), size, bold, color);
    label->setNumberOfLines(lines);
    return label;
}

os::Ref<os::Label> caption(const std::string& t) {
    auto label = makeLabel(12, false, kCaptionColor);
    label->setText(t);
    return label;
}

os::Ref<os::Button> linkButton(const std::string& title) {
    auto button = os::make<os::Button>(os::Rect(0, 0, 10, 10));
    button->setTitleForState(title, os::ControlStateNormal);
    button->setTitleColorForState(kLinkColor, os::ControlStateNormal);
    button->titleLabel()->setFont(os::Font::boldSystemFont(14));
    button->setContentHorizontalAlignment(os::ContentHorizontalAlignment::Left);
    return button;
}

os::Ref<os::TextView> makeTextView() {
    auto view = os::make<os::TextView>(os::Rect(0, 0, 10, 10));
    view->setEditable(false);
    // The text view does not scroll by itself: layoutContent gives it the full height of its text
    // and the page scrolls as a whole.
    view->setScrollEnabled(false);
    view->setFont(os::Font::systemFont(13));
    view->setTextColor(kTextColor);
    view->setBackgroundColor(os::Color::clear());
    return view;
}

// The views of the scene that carry no outlet but take part in the layout.
struct Captions : os::Object {
    std::string className() const override { return "ZVInventoryDetailCaptions"; }
    // Kept together in one object that the screen stores in captions_ and layoutContent casts back
    // to this type.
    os::Ref<os::Label> msrp, invoice, vehicleHeading, drive, exterior, interior, vin, stock, dealerHeading,
        commentsHeading, optionsHeading;
    os::Ref<os::Button> features, dealer;
    os::Ref<os::View> priceRule;
};

}  // namespace

// ---- Scene ----

void ZVInventoryDetailViewController::registerScene() {
    // Embeds the dealer panel. The container is an outlet set in buildView, so the scene's view
    // has to be built before this is asked for; without it the panel goes into the root view.
    os::SegueTemplate contact;
    contact.identifier = "ContactDealerSegue";
    contact.kind = os::SegueKind::Embed;
    contact.destination = kContactDealerScene;
    contact.container = [](os::ViewController& source) -> os::Ref<os::View> {
        auto container = static_cast<ZVInventoryDetailViewController&>(source).contactDealerContainerView();
        return container ? container : source.view();
    };
    os::SegueTemplate gallery;
    gallery.identifier = "MediaGallerySegue";
    gallery.kind = os::SegueKind::Modal;
    // Leads to a navigation controller, not to the gallery itself, which is why prepareForSegue
    // looks at its top controller.
    gallery.destination = "MediaGalleryNavigationController";
    os::SegueTemplate features;
    features.identifier = "FeatureDetailSegue";
    features.destination = ZVInventoryFeaturesViewController::kSceneIdentifier;
    os::SegueTemplate dealer;
    dealer.identifier = "DealerDetailsSegue";
    dealer.destination = "DealerDetailViewController";
    zcscene::registerCodeScene<ZVInventoryDetailViewController>(
        kStoryboard, kSceneIdentifier,
        [](ZVInventoryDetailViewController& screen, const os::Rect&) { screen.buildView(); },
        {contact, gallery, features, dealer});
    // Registered along with this scene because the features segue above names it as its
    // destination.
    ZVInventoryFeaturesViewController::registerScene();
}

// Creates the views, connects the outlets, attaches the handlers and lays everything out once. The
// order at the end matters: layoutContent returns early unless the scroll view and captions_ are
// set.
void ZVInventoryDetailViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 504));
    root->setBackgroundColor(os::Color::white());
    auto scroll = os::make<os::ScrollView>(root->bounds());
    scroll->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    scroll->setBackgroundColor(os::Color::white());
    scroll->setAccessibilityIdentifier("InventoryDetailScrollView");
    scroll->setAccessibilityLabel("Listing Details");
    root->addSubview(scroll);

    auto image = os::make<os::ImageView>(os::Rect(0, 0, 320, 180));
    image->setContentMode(os::ContentMode::ScaleAspectFill);
    image->setClipsToBounds(true);
    image->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
    image->setAccessibilityLabel("Vehicle Photo");
    scroll->addSubview(image);

    auto save = os::make<os::Button>(os::Rect(0, 0, 80, 30));
    save->setTitleForState(std::string("\u2606 Save"), os::ControlStateNormal);
    // The title follows the selected state, so the other methods only call setSelected to switch
    // between the two texts.
    save->setTitleForState(std::string("\u2605 Saved"), os::ControlStateSelected);
    save->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    save->titleLabel()->setFont(os::Font::boldSystemFont(13));
    save->setBackgroundColor(os::Color::withRGBA(0, 0, 0, 0.55));
    save->layer()->setCornerRadius(4);
    scroll->addSubview(save);

    auto title = makeLabel(17, true, kTextColor, 2);
    auto trim = makeLabel(14, false, kCaptionColor);
    // The caption for new cars; updatePrices replaces it for the other listing types.
    auto leftCaption = caption("Market Price");
    auto leftPrice = makeLabel(22, true, os::Color::withRGBA(1.0, 0.4, 0.2, 1.0));
    auto msrp = makeLabel(15, true, kTextColor);
    auto invoice = makeLabel(15, true, kTextColor);
    for (const auto& v : {title, trim, leftCaption, leftPrice, msrp, invoice}) scroll->addSubview(v);

    auto caps = os::make<Captions>();
    caps->msrp = caption("MSRP");
    caps->invoice = caption("Invoice");
    caps->priceRule = os::make<os::View>(os::Rect(0, 0, 10, 1));
    caps->priceRule->setBackgroundColor(os::Color::fromRGB255(229, 229, 229));
    caps->vehicleHeading = makeLabel(15, true, kTextColor);
    caps->vehicleHeading->setText("Vehicle Details");
    caps->drive = caption("Drivetrain");
    caps->exterior = caption("Exterior");
    caps->interior = caption("Interior");
    caps->vin = caption("VIN");
    caps->stock = caption("Stock #");
    caps->dealerHeading = makeLabel(15, true, kTextColor);
    caps->dealerHeading->setText("Dealer");
    caps->commentsHeading = makeLabel(15, true, kTextColor);
    caps->commentsHeading->setText("Seller's Comments");
    caps->optionsHeading = makeLabel(15, true, kTextColor);
    caps->optionsHeading->setText("Installed Options");
    caps->features = linkButton("Standard Features \u203A");
    caps->dealer = linkButton("Dealer Info \u203A");
    for (const auto& v : {caps->msrp, caps->invoice, caps->vehicleHeading, caps->drive, caps->exterior, caps->interior,
                          caps->vin, caps->stock, caps->dealerHeading, caps->commentsHeading, caps->optionsHeading})
        scroll->addSubview(v);
    scroll->addSubview(caps->priceRule);
    scroll->addSubview(caps->features);
    scroll->addSubview(caps->dealer);

    auto drive = makeLabel(13, false, kTextColor);
    auto mileageCaption = caption("MPG");
    auto mileage = makeLabel(13, false, kTextColor);
    auto exterior = makeLabel(13, false, kTextColor);
    auto interior = makeLabel(13, false, kTextColor);
    auto exteriorChip = os::make<os::View>(os::Rect(0, 0, 14, 14));
    auto interiorChip = os::make<os::View>(os::Rect(0, 0, 14, 14));
    auto vin = makeLabel(13, false, kTextColor);
    auto stock = makeLabel(13, false, kTextColor);
    auto copy = os::make<os::Button>(os::Rect(0, 0, 96, 30));
    copy->setTitleForState(std::string("Copy VIN"), os::ControlStateNormal);
    copy->setTitleColorForState(os::Color::fromRGB255(29, 170, 252), os::ControlStateNormal);
    copy->titleLabel()->setFont(os::Font::boldSystemFont(13));
    // The element type is spelled out because the list mixes labels, plain views and a button,
    // from which the compiler could not deduce one type.
    for (const auto& v : std::vector<os::Ref<os::View>>{drive, mileageCaption, mileage, exterior, interior, exteriorChip,
                                                        interiorChip, vin, stock, copy})
        scroll->addSubview(v);

    auto dealerName = makeLabel(15, true, kTextColor);
    auto distance = makeLabel(13, false, kCaptionColor);
    auto address = makeLabel(13, false, kTextColor, 2);
    auto phone = makeLabel(13, false, kLinkColor);
    auto stars = makeLabel(16, false, os::Color::withRGBA(1.0, 0.4, 0.2, 1.0));
    // Five empty stars stand here until a rating arrives, and they stay if none does.
    stars->setText("\u2606\u2606\u2606\u2606\u2606");
    auto reviews = makeLabel(12, false, kCaptionColor);
    auto comments = makeTextView();
    auto options = makeTextView();
    for (const auto& v : std::vector<os::Ref<os::View>>{dealerName, distance, address, phone, stars, reviews, comments,
                                                        options})
        scroll->addSubview(v);

    // Added last so that, pinned, it stands over the content scrolling beneath it.
    auto container = os::make<os::View>(os::Rect(0, 0, 320, kContactPanelHeight));
    container->setBackgroundColor(os::Color::white());
    container->setAccessibilityIdentifier("ContactDealerContainer");
    container->setClipsToBounds(true);
    scroll->addSubview(container);

    // Added to the root and not to the scroll view, because viewDidLoad hides the scroll view
    // while the spinner turns.
    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    spinner->setHidesWhenStopped(true);
    spinner->setCenter(os::Point{root->bounds().size.width / 2, root->bounds().size.height / 2});
    spinner->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin |
                                 os::AutoresizingFlexibleTopMargin | os::AutoresizingFlexibleBottomMargin);
    root->addSubview(spinner);

    // Its constant holds how far the panel has moved down from its resting place, 0 at first.
    // scrollViewDidScroll writes it and layoutContent reads it.
    auto top = os::LayoutConstraint::constraintWithItem(container, os::LayoutAttribute::Top, os::LayoutRelation::Equal,
                                                        nullptr, os::LayoutAttribute::NotAnAttribute, 1, 0);
    // Its constant is the height layoutContent gives the comments; 60 stands in until
    // updateSellersComments has measured the text.
    auto commentsHeight = os::LayoutConstraint::constraintWithItem(
        comments, os::LayoutAttribute::Height, os::LayoutRelation::Equal, nullptr, os::LayoutAttribute::NotAnAttribute,
        1, 60);
    // Keeps the two constraints referenced by the screen itself, since they are not added to a
    // view here.
    sceneConstraints_ = {top, commentsHeight};

    setView(root);
    setScrollView(scroll);
    setActivityIndicator(spinner);
    setVehicleImageView(image);
    setLeftPriceTextLabel(leftCaption);
    setLeftPriceLabel(leftPrice);
    setMsrpPriceLabel(msrp);
    setInvoicePriceLabel(invoice);
    setContactDealerContainerView(container);
    setCopyVINButton(copy);
    setContainerViewTopConstraint(top);
    setSaveButton(save);
    setYearMakeModelLabel(title);
    setTrimLabel(trim);
    setDriveTrainLabel(drive);
    setMileageTextLabel(mileageCaption);
    setMileageLabel(mileage);
    setExteriorColorLabel(exterior);
    setExteriorColorChip(exteriorChip);
    setInteriorColorLabel(interior);
    setInteriorColorChip(interiorChip);
    setVinLabel(vin);
    setStockNumberLabel(stock);
    setDealerNameLabel(dealerName);
    setDealerDistanceLabel(distance);
    setDealerAddressLabel(address);
    setDealerPhoneNumberLabel(phone);
    setDealerStarRatingLabel(stars);
    setDealerReviewCountLabel(reviews);
    setSellersCommentsTextView(comments);
    setSellersCommentsHeightConstraint(commentsHeight);
    setInstalledOptionsTextView(options);

    auto me = self<ZVInventoryDetailViewController>();
    scroll->setDelegate(std::static_pointer_cast<os::ScrollViewDelegate>(me));
    // The screen owns the views and the views own these handlers, so they hold the screen weakly
    // to avoid a cycle.
    os::Weak<ZVInventoryDetailViewController> weak = me;
    save->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto s = weak.lock()) s->saveButtonTapped(); },
        os::ControlEventTouchUpInside);
    copy->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto s = weak.lock()) s->copyVin(); },
        os::ControlEventTouchUpInside);
    caps->features->addTarget(
        this,
        [weak](const os::Ref<os::Control>& c, const os::Event*) {
            if (auto s = weak.lock()) s->performSegueWithIdentifier("FeatureDetailSegue", os::SegueSender(c));
        },
        os::ControlEventTouchUpInside);
    caps->dealer->addTarget(
        this,
        [weak](const os::Ref<os::Control>& c, const os::Event*) {
            if (auto s = weak.lock()) s->performSegueWithIdentifier("DealerDetailsSegue", os::SegueSender(c));
        },
        os::ControlEventTouchUpInside);
    // Taps on the photo stay off until updateDetails finds that there are photos for the gallery.
    image->setUserInteractionEnabled(false);
    image->addGestureRecognizer(os::make<os::TapGestureRecognizer>([weak](const os::Ref<os::GestureRecognizer>&) {
        if (auto s = weak.lock()) s->performSegueWithIdentifier("MediaGallerySegue");
    }));
    // Must be set before layoutContent, which does nothing without the captions.
    captions_ = caps;
    layoutContent();
}

// Recomputes the frames from the current width and texts with a running y. It runs at the end of
// buildView and updateDetails and after each layout pass, so code that changes a title, comment or
// option text elsewhere has to call it as well.
void ZVInventoryDetailViewController::layoutContent() {
    auto scroll = scrollView();
    if (!scroll) return;
    auto caps = std::static_pointer_cast<Captions>(captions_);
    if (!caps) return;
    double W = scroll->bounds().size.width;
    double inner = W - 2 * kMargin;
    double y = 0;
    // Accepts missing views, so an unset outlet costs its place on the page but no crash.
    auto place = [&](const os::Ref<os::View>& v, double x, double top, double w, double h) {
        if (v) v->setFrame(os::Rect(x, top, w, h));
    };
    // Measures the height needed at a given width, with 10000 as a practically unlimited height.
    // The result is rounded up so that the last line is not cut, and never falls below the
    // minimum; a missing view gets the minimum.
    auto fitHeight = [](const os::Ref<os::View>& v, double w, double min) {
        return v ? std::max(min, std::ceil(v->sizeThatFits(os::Size{w, 10000}).height)) : min;
    };
    // A 16:9 photo: 320 points wide gives 180 high.
    double photoHeight = std::round(W * 0.5625);
    place(vehicleImageView(), 0, 0, W, photoHeight);
    place(saveButton(), W - kMargin - 84, kMargin, 84, 30);
    y = photoHeight + 10;
    // A title that wraps to two lines pushes down everything below it, including the resting place
    // of the contact panel.
    double titleHeight = fitHeight(yearMakeModelLabel(), inner, 22);
    place(yearMakeModelLabel(), kMargin, y, inner, titleHeight);
    y += titleHeight;
    place(trimLabel(), kMargin, y, inner, 18);
    y += 26;
    // Three price columns, the first 20 points wider than a third. With inner at 296 they start at
    // about 12, 131 and 219, and the last ends at 308, the right margin.
    double col = inner / 3;
    place(leftPriceTextLabel(), kMargin, y, col + 20, 16);
    place(caps->msrp, kMargin + col + 20, y, col - 10, 16);
    place(caps->invoice, kMargin + 2 * col + 10, y, col - 10, 16);
    y += 16;
    place(leftPriceLabel(), kMargin, y, col + 20, 28);
    place(msrpPriceLabel(), kMargin + col + 20, y + 6, col - 10, 20);
    place(invoicePriceLabel(), kMargin + 2 * col + 10, y + 6, col - 10, 20);
    y += 36;
    // The panel rests under the price row wherever a two-line title puts that row.
    originalOriginY_ = static_cast<float>(y);
    // Adds the offset the scrolling has set. Without it a layout pass in the middle of a scroll
    // would throw the pinned panel back to its resting place.
    double pinned = containerViewTopConstraint() ? containerViewTopConstraint()->constant() : 0;
    place(contactDealerContainerView(), 0, originalOriginY_ + pinned, W, kContactPanelHeight);
    // Counted from the resting place and not from the pinned one, so the content below does not
    // shift while the panel moves.
    y = originalOriginY_ + kContactPanelHeight + 8;
    // Runs through the middle of the 8-point gap below the panel.
    place(caps->priceRule, kMargin, y - 4, inner, 1);

    place(caps->vehicleHeading, kMargin, y, inner - 110, 22);
    place(copyVINButton(), W - kMargin - 96, y - 4, 96, 30);
    y += 30;
    double half = inner / 2;
    // Places two captioned values side by side and moves y on by 40. A 14-point swatch shifts its
    // text by 20, leaving a gap of 6; without a swatch the text starts at the column's edge.
    auto row = [&](const os::Ref<os::View>& leftCaption, const os::Ref<os::View>& left, const os::Ref<os::View>& rightCaption,
                   const os::Ref<os::View>& right, const os::Ref<os::View>& leftChip = nullptr,
                   const os::Ref<os::View>& rightChip = nullptr) {
        place(leftCaption, kMargin, y, half - 8, 14);
        place(rightCaption, kMargin + half, y, half, 14);
        double lx = leftChip ? 20 : 0, rx = rightChip ? 20 : 0;
        place(leftChip, kMargin, y + 17, 14, 14);
        place(rightChip, kMargin + half, y + 17, 14, 14);
        place(left, kMargin + lx, y + 15, half - 8 - lx, 18);
        place(right, kMargin + half + rx, y + 15, half - rx, 18);
        y += 40;
    };
    row(mileageTextLabel(), mileageLabel(), caps->stock, stockNumberLabel());
    row(caps->exterior, exteriorColorLabel(), caps->interior, interiorColorLabel(), exteriorColorChip(),
        interiorColorChip());
    // The VIN and the drive train take the whole width.
    place(caps->vin, kMargin, y, inner, 14);
    place(vinLabel(), kMargin, y + 15, inner, 18);
    y += 40;
    place(caps->drive, kMargin, y, inner, 14);
    place(driveTrainLabel(), kMargin, y + 15, inner, 18);
    y += 40;
    place(caps->features, kMargin, y, inner, 32);
    y += 40;

    place(caps->dealerHeading, kMargin, y, inner - 110, 22);
    place(caps->dealer, W - kMargin - 110, y - 4, 110, 30);
    y += 26;
    place(dealerNameLabel(), kMargin, y, inner, 20);
    y += 20;
    place(dealerDistanceLabel(), kMargin, y, inner, 18);
    y += 20;
    place(dealerAddressLabel(), kMargin, y, inner, 36);
    y += 38;
    place(dealerPhoneNumberLabel(), kMargin, y, inner, 18);
    y += 22;
    place(dealerStarRatingLabel(), kMargin, y, 96, 20);
    place(dealerReviewCountLabel(), kMargin + 100, y + 2, inner - 100, 18);
    y += 30;

    // Taken from the constraint's constant, not measured here, so updateSellersComments must have
    // run for it to match the text. At 0 the heading is hidden and its space closes up.
    double commentsHeight = sellersCommentsHeightConstraint() ? sellersCommentsHeightConstraint()->constant() : 0;
    place(caps->commentsHeading, kMargin, y, inner, commentsHeight > 0 ? 22 : 0);
    caps->commentsHeading->setHidden(commentsHeight <= 0);
    if (commentsHeight > 0) y += 24;
    place(sellersCommentsTextView(), kMargin, y, inner, commentsHeight);
    if (commentsHeight > 0) y += commentsHeight + 8;
    place(caps->optionsHeading, kMargin, y, inner, 22);
    y += 24;
    double optionsHeight = fitHeight(installedOptionsTextView(), inner, 24);
    place(installedOptionsTextView(), kMargin, y, inner, optionsHeight);
    y += optionsHeight + 16;
    // The final y becomes the page's height; a block added above has to move y on, or the end of
    // the page could not be scrolled into view.
    scroll->setContentSize(os::Size{W, y});
}

// ---- Lifecycle ----

ZVInventoryDetailViewController::ZVInventoryDetailViewController() = default;

// The flag is set in observeSavedChanges, which viewDidLoad calls, so a screen that never loaded
// its view has nothing to remove.
ZVInventoryDetailViewController::~ZVInventoryDetailViewController() {
    if (observing_) os::NotificationCenter::defaultCenter()->removeObserver(this);
}

void ZVInventoryDetailViewController::observeSavedChanges() {
    // A save or removal the account refused is undone by the repository; the button follows.
    os::Weak<ZVInventoryDetailViewController> weak = self<ZVInventoryDetailViewController>();
    // One handler serves both notifications, since it reads the listing's saved flag and not the
    // message. A notification about another listing therefore just sets the button to the value it
    // should already have. The views are touched on the main queue, and the screen may be gone by
    // then.
    auto follow = [weak](const os::Notification&) {
        os::DispatchQueue::main()->async([weak] {
            auto screen = weak.lock();
            if (!screen || !screen->inventory_) return;
            if (auto button = screen->saveButton()) button->setSelected(screen->inventory_->saved);
        });
    };
    auto center = os::NotificationCenter::defaultCenter();
    // Registered under this object, the same key the destructor removes.
    center->addObserver(this, follow, ZVInventoryRepository::kInventorySavedNotification);
    center->addObserver(this, follow, ZVInventoryRepository::kInventoryUnSavedNotification);
    observing_ = true;
}

unsigned ZVInventoryDetailViewController::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait;
}

os::Ref<ZVInventoryRepository> ZVInventoryDetailViewController::inventoryRepository() {
    return zcinject::orShared(inventoryRepository_);
}

os::Ref<ZCImageRepository> ZVInventoryDetailViewController::imageRepository() {
    return zcinject::orShared(imageRepository_);
}

os::Ref<ZVDealerRepository> ZVInventoryDetailViewController::dealerRepository() {
    return zcinject::orShared(dealerRepository_);
}

os::Ref<ZCTrackingService> ZVInventoryDetailViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

// Fills the page at once when the listing already has its details. Otherwise the content is hidden
// behind a spinner until the repository answers. Without a listing the empty page stays as built.
void ZVInventoryDetailViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    observeSavedChanges();
    if (auto container = contactDealerContainerView()) originalOriginY_ = static_cast<float>(container->frame().origin.y);
    if (!inventory_) return;
    if (inventory_->hasDetails) {
        requestDealerRating();
        updateDetails();
        return;
    }
    if (auto spinner = activityIndicator()) spinner->startAnimating();
    if (auto scroll = scrollView()) scroll->setHidden(true);
    // Remembered before the request and put back after the reply, so that the reply does not
    // decide whether the listing is shown as saved.
    bool wasSaved = inventory_->saved;
    os::Weak<ZVInventoryDetailViewController> weak = self<ZVInventoryDetailViewController>();
    // The listing is shared with the list and other screens: everything it and the views get
    // from the reply is applied on the main queue.
    inventoryRepository()->updateInventoryDetailsCallback(inventory_, [weak, wasSaved](bool) {
        // The success flag is ignored: after a failure the page is still shown, with whatever the
        // listing already holds, so the spinner does not turn forever.
        os::DispatchQueue::main()->async([weak, wasSaved] {
            auto screen = weak.lock();
            if (!screen) return;
            if (screen->inventory_) screen->inventory_->saved = wasSaved;
            screen->requestDealerRating();
            screen->updateDetails();
            if (auto spinner = screen->activityIndicator()) spinner->stopAnimating();
            if (auto scroll = screen->scrollView()) scroll->setHidden(false);
        });
    });
}

void ZVInventoryDetailViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    // The listing may have been saved or removed on another screen while this one was covered.
    if (auto button = saveButton(); button && inventory_) button->setSelected(inventory_->saved);
    // Runs on each appearance, so coming back from the gallery or the dealer page counts as
    // another page view.
    trackScreen();
}

void ZVInventoryDetailViewController::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    // Here the scroll view has its real width, while buildView laid the page out for 320 points.
    layoutContent();
    // The border keeps a white or transparent swatch visible on the white page.
    for (const auto& chip : {interiorColorChip(), exteriorColorChip()}) {
        if (!chip) continue;
        chip->layer()->setBorderWidth(1);
        chip->layer()->setBorderColor(os::Color::withRGBA(229 / 255.0, 229 / 255.0, 229 / 255.0, 1));
    }
    if (auto copy = copyVINButton()) {
        // Half of the button's 30-point height, which makes its ends round.
        copy->layer()->setCornerRadius(15);
        copy->layer()->setBorderColor(os::Color::withRGBA(29 / 255.0, 170 / 255.0, 252 / 255.0, 1));
        copy->layer()->setBorderWidth(1);
    }
}

// Asks for the dealer's rating and passes this screen as the cancellation key. The result flag is
// ignored because updateDealerRating itself checks whether the dealer now has a rating.
void ZVInventoryDetailViewController::requestDealerRating() {
    auto dealer = inventory_ ? inventory_->dealer() : nullptr;
    if (!dealer) return;
    os::Weak<ZVInventoryDetailViewController> weak = self<ZVInventoryDetailViewController>();
    dealerRepository()->loadDealerRatingsForForDealerCallbackAndCancellationKey(
        dealer,
        [weak](bool) {
            if (auto screen = weak.lock()) screen->updateDealerRating();
        },
        self<os::Object>());
}

// ---- Filling ----

void ZVInventoryDetailViewController::updateDetails() {
    // The filling methods called below use inventory_ without testing it, apart from
    // layoutContent, so this check covers them.
    if (!inventory_) return;
    // The panel is there only if the embed segue delivered a controller of the expected type.
    if (contactDealerViewController_) contactDealerViewController_->setInventory(inventory_);
    if (auto image = vehicleImageView()) {
        // Passed into the download callback by value, so the picture shown after a failure has the
        // size that was asked for.
        os::Size size = image->bounds().size;
        if (inventory_->enlargedUrl && !inventory_->enlargedUrl->empty()) {
            // Shown while the download runs; the callback replaces it in either case, with the
            // photo or with the picture for a failure.
            image->setImage(imageRepository()->placeholderForSize(size));
            os::Weak<ZVInventoryDetailViewController> weak = self<ZVInventoryDetailViewController>();
            imageRepository()->downloadImageByPathKeySizeCallbackRetina(
                *inventory_->enlargedUrl, self<os::Object>(), size,
                [weak, size](os::Ref<os::Image> downloaded, std::optional<os::Error>) {
                    auto screen = weak.lock();
                    if (!screen) return;
                    // A failed download says so in place of the loading picture.
                    if (auto view = screen->vehicleImageView())
                        view->setImage(downloaded ? downloaded : screen->imageRepository()->unavailableImageForSize(size, true));
                },
                false);
        } else {
            // A listing without photos says so, as its row in the list does.
            image->setImage(imageRepository()->unavailableImageForSize(size, false));
        }
        // The gallery needs the photo roll, which is separate from the large picture's address, so
        // a listing can show a photo here and still not react to a tap.
        bool hasPhotos = inventory_->photos && !inventory_->photos->photoRoll().empty();
        image->setUserInteractionEnabled(hasPhotos);
    }
    if (auto button = saveButton()) {
        button->setSelected(inventory_->saved);
        button->setHidden(hideSaveButton_);
    }
    updatePrices();
    updateVehicleInfo();
    updateDealerInfo();
    updateSellersComments();
    updateInstalledOptions();
    // The texts written above may have changed the heights of the title, comments and options.
    layoutContent();
}

// Type 0 shows the grp value under the caption set in buildView; the other types show the actual
// price as \"Sale Price\". A price that cannot be formatted reads \"N/A\".
void ZVInventoryDetailViewController::updatePrices() {
    bool isNew = inventory_->type() == 0;
    auto price = [](std::optional<double> v) { return formatPrice(v).value_or("N/A"); };
    if (auto l = msrpPriceLabel()) l->setText(price(inventory_->msrp()));
    if (auto l = invoicePriceLabel()) l->setText(price(inventory_->invoice()));
    if (!isNew)
        if (auto l = leftPriceTextLabel()) l->setText("Sale Price");
    if (auto l = leftPriceLabel()) l->setText(price(isNew ? inventory_->grp() : inventory_->actualPrice()));
}

void ZVInventoryDetailViewController::updateVehicleInfo() {
    const auto& l = *inventory_;
    bool isNew = l.type() == 0;
    std::string title;
    // Skips missing and empty parts, so year and model without a make are still joined by a single
    // space.
    for (const auto& part : {l.year, l.make, l.model}) {
        if (!part || part->empty()) continue;
        if (!title.empty()) title += " ";
        title += *part;
    }
    if (l.type() == 2) title = "Certified Pre-Owned " + title;
    if (auto v = yearMakeModelLabel()) v->setText(title);
    if (auto v = driveTrainLabel()) v->setText(text(l.getDrivetrainInfo()));
    if (auto v = trimLabel()) v->setText(text(l.trim));
    // Caption and value change together: fuel economy for new cars, the mileage for the others.
    if (auto v = mileageTextLabel()) v->setText(isNew ? "MPG" : "Mileage");
    if (auto v = mileageLabel()) v->setText(text(isNew ? l.mpgInfo : l.mileageNumber()));
    if (auto v = exteriorColorLabel()) v->setText(text(l.exteriorColorName()));
    // An unknown colour gives a transparent swatch, of which just the border is seen.
    if (auto v = exteriorColorChip()) v->setBackgroundColor(l.exteriorColor().value_or(os::Color::clear()));
    if (auto v = interiorColorLabel()) v->setText(text(l.interiorColorName()));
    if (auto v = interiorColorChip()) v->setBackgroundColor(l.interiorColor().value_or(os::Color::clear()));
    if (auto v = vinLabel()) v->setText(text(l.vin));
    if (auto v = stockNumberLabel()) v->setText(text(l.stockNumber));
}

// Writes each label even without a dealer, so that no details of an earlier filling remain.
void ZVInventoryDetailViewController::updateDealerInfo() {
    auto dealer = inventory_->dealer();
    if (auto v = dealerNameLabel()) v->setText(dealer ? text(dealer->name()) : std::string());
    if (auto v = dealerDistanceLabel())
        v->setText(dealer && dealer->distance() ? "(" + dealer->formattedDistance() + " mi away)" : std::string());
    if (auto v = dealerAddressLabel()) {
        std::string address;
        if (dealer) {
            std::string city = text(dealer->city()), state = text(dealer->stateCode());
            // The comma appears only between two known parts: a city and a state give \"city,
            // state\", a state alone stands without a comma. The street takes the first of the
            // label's two lines.
            address = text(dealer->street()) + "\n" + city + (!city.empty() && !state.empty() ? ", " : "") + state;
        }
        v->setText(address);
    }
    if (auto v = dealerPhoneNumberLabel()) {
        auto phone = dealer ? dealer->phoneNumber() : std::nullopt;
        // Three forms of a missing number are treated alike: no value, an empty string and the
        // literal \"N/A\".
        bool none = !phone || phone->empty() || *phone == "N/A";
        v->setText(none ? std::string("Phone number not available") : *phone);
    }
}

// Sets the text and records its height in the constraint. It does not move the views itself; the
// layoutContent call at the end of updateDetails does that.
void ZVInventoryDetailViewController::updateSellersComments() {
    auto view = sellersCommentsTextView();
    if (!view) return;
    const auto& comments = inventory_->dealerComments;
    if (comments && !comments->empty()) {
        view->setText(*comments);
        // Until the first layout the view still has its placeholder width of 10, at which the text
        // would measure far too tall. The fallback 296 is a 320-point page less both margins.
        double width = view->bounds().size.width > 10 ? view->bounds().size.width : 296;
        double height = std::ceil(view->sizeThatFits(os::Size{width, 10000}).height);
        if (auto c = sellersCommentsHeightConstraint()) c->setConstant(std::max(24.0, height));
        return;
    }
    view->setText(std::string());
    auto zero = os::LayoutConstraint::constraintWithItem(view, os::LayoutAttribute::Height, os::LayoutRelation::Equal,
                                                         nullptr, os::LayoutAttribute::NotAnAttribute, 1, 0);
    view->addConstraint(zero);
    // The value layoutContent reads to hide the heading and close the gap.
    if (auto c = sellersCommentsHeightConstraint()) c->setConstant(0);
}

void ZVInventoryDetailViewController::updateInstalledOptions() {
    std::string options;
    // One entry that is not text is enough to drop the whole list, and the view then reads \"Not
    // Available\". An empty list ends the same way, since it yields no text.
    bool allTexts = inventory_->options.has_value();
    if (allTexts)
        for (const auto& option : *inventory_->options) allTexts = allTexts && option.isText();
    if (allTexts)
        for (const auto& option : *inventory_->options) options += option.stringValue() + ", ";
    // Takes off the separator left after the last option: \"A, B, \" becomes \"A, B\". The size
    // check keeps the position from wrapping round on an empty string.
    if (options.size() >= 2 && options.compare(options.size() - 2, 2, ", ") == 0) options.resize(options.size() - 2);
    if (auto v = installedOptionsTextView()) v->setText(options.empty() ? std::string("Not Available") : options);
}

// Turns a rating text into five star characters. \"4.4\" gives four full stars and one empty,
// \"4.5\" gives five because halves are rounded up, and a text that does not start with a number
// gives none.
std::string ZVInventoryDetailViewController::starText(const std::string& salesRating) {
    const char* begin = salesRating.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    // strtod leaves end at the start when it reads no number, and it also accepts words such as
    // \"nan\" and \"inf\"; both cases count as 0.
    if (end == begin || !std::isfinite(value)) value = 0;
    long n = std::lround(value);
    // Keeps ratings outside the scale within it: \"7\" shows five full stars and \"-1\" none.
    n = std::clamp(n, 0L, 5L);
    std::string stars;
    for (long i = 0; i < 5; ++i) stars += i < n ? "\u2605" : "\u2606";
    return stars;
}

void ZVInventoryDetailViewController::updateDealerRating() {
    auto dealer = inventory_ ? inventory_->dealer() : nullptr;
    // Without a rating the empty stars from buildView stay and the panel is not told anything.
    if (!dealer || !dealer->salesRating()) return;
    std::string stars = starText(*dealer->salesRating());
    if (auto v = dealerStarRatingLabel()) v->setText(stars);
    // Stays 0 when the number of reviews is unknown. The panel then receives 0, while the label on
    // this page is left as it was.
    long count = 0;
    if (auto reviews = dealer->salesReviewsCount(); reviews && std::isfinite(*reviews)) {
        count = static_cast<long>(*reviews);
        if (auto v = dealerReviewCountLabel()) v->setText("(" + std::to_string(count) + " reviews)");
    }
    if (contactDealerViewController_) contactDealerViewController_->setupDealerReviewsWithRatingCount(stars, count);
}

// ---- Scrolling, saving, copying ----

void ZVInventoryDetailViewController::scrollViewDidScroll(os::ScrollView& scroll) {
    auto top = containerViewTopConstraint();
    if (!top) return;
    double offset = scroll.contentOffset().y;
    // The panel scrolls with the page until its resting place reaches the top edge, then stays
    // there. With a resting place of 290, an offset of 100 gives 0 and an offset of 400 gives 110,
    // which puts the panel at 400, the top of the visible part.
    top->setConstant(std::max(offset, static_cast<double>(originalOriginY_)) - originalOriginY_);
    // Moves the frame at once so that the panel keeps up with the finger; layoutContent later
    // arrives at the same position from the constant.
    if (auto container = contactDealerContainerView()) {
        auto frame = container->frame();
        frame.origin.y = originalOriginY_ + top->constant();
        container->setFrame(frame);
    }
}

// Saving happens at once, while removing a saved listing asks first and is carried out in
// alertViewClickedButtonAtIndex.
void ZVInventoryDetailViewController::saveButtonTapped() {
    if (!inventory_) return;
    if (inventory_->saved) {
        auto alert = os::make<os::AlertView>(std::string(kRemoveTitle), std::string(),
                                             std::static_pointer_cast<os::AlertViewDelegate>(
                                                 self<ZVInventoryDetailViewController>()),
                                             std::string("Cancel"), std::vector<std::string>{"Yes"});
        alert->show();
        trackInventorySaved(false);
        return;
    }
    saveToYardMate();
}

void ZVInventoryDetailViewController::alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) {
    // Acts only on the removal alert, recognised by its title, and only on index 1, the \"Yes\"
    // that follows \"Cancel\" at 0.
    if (alert.title() != std::optional<std::string>(kRemoveTitle) || buttonIndex != 1 || !inventory_) return;
    ZVInventoryRepository::sharedInstance()->unsaveRemoteInventory(inventory_);
    if (auto button = saveButton()) button->setSelected(inventory_->saved);
}

// Shows the new state and the banner without waiting for the account. If the saving is refused
// later, the handler from observeSavedChanges corrects the button.
void ZVInventoryDetailViewController::saveToYardMate() {
    if (!inventory_) return;
    ZVInventoryRepository::sharedInstance()->addToRemoteSavedInventory(inventory_);
    if (auto button = saveButton()) button->setSelected(inventory_->saved);
    showBanner(kSavedBannerText, os::Color::withRGBA(1.0, 0.4, 0.2, 1.0));
    trackInventorySaved(true);
}

void ZVInventoryDetailViewController::copyVin() {
    // Without a VIN nothing is copied and no banner appears, so the clipboard keeps its content.
    if (!inventory_ || !inventory_->vin || inventory_->vin->empty()) return;
    // Copies both numbers as one line of text; a missing stock number leaves its place empty.
    os::Pasteboard::generalPasteboard()->setString("VIN: " + *inventory_->vin + ", Stock #: " +
                                                   text(inventory_->stockNumber));
    showBanner(kCopiedBannerText, os::Color::withRGBA(85 / 255.0, 85 / 255.0, 85 / 255.0, 1));
}

void ZVInventoryDetailViewController::showBanner(const std::string& bannerText, const os::Color& background) {
    // Shown on the root view and not inside the scroll view, so the banner does not depend on how
    // far the page is scrolled.
    auto root = view();
    ZCDropBanner::show(*root, root->bounds().size.width, bannerText, 0.3, background);
}

// ---- Segues ----

long ZVInventoryDetailViewController::startingIndexForInventory(const ZVVehicleInventory& inventory) {
    // Finds the photo shown on this page in the roll, so the gallery opens on it. Without photos,
    // a large picture or a match the gallery starts at the first photo.
    if (!inventory.photos || !inventory.enlargedUrl) return 0;
    const std::string& url = *inventory.enlargedUrl;
    static const std::string kSuffix = "_500.jpg";
    // The same photo can be listed under another size. An address such as \"x/car_500.jpg\" is cut
    // to \"x/car\" and then matches a path such as \"x/car_800.jpg\"; an address without this
    // ending has to match exactly.
    bool sized = url.size() >= kSuffix.size() && url.compare(url.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
    std::string key = url;
    if (sized)
        for (auto at = key.find(kSuffix); at != std::string::npos; at = key.find(kSuffix, at)) key.erase(at, kSuffix.size());
    const auto& roll = inventory.photos->photoRoll();
    for (std::size_t i = 0; i < roll.size(); ++i) {
        auto path = roll[i] ? roll[i]->enlargedPath() : std::nullopt;
        if (!path) continue;
        // Searching backwards from position 0 tests whether the path starts with the key. The
        // first match wins.
        if (sized ? path->rfind(key, 0) == 0 : *path == url) return static_cast<long>(i);
    }
    return 0;
}

// Hands each destination what it needs, chosen by the segue's identifier. The casts to the
// expected type give null for any other controller, which is then left without data.
void ZVInventoryDetailViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    const std::string& id = segue.identifier();
    auto destination = segue.destinationViewController();
    if (id == "ContactDealerSegue") {
        // Kept for later: the listing follows in updateDetails and the stars in
        // updateDealerRating, since neither need be known when the panel is embedded.
        contactDealerViewController_ = std::dynamic_pointer_cast<ZVContactDealerPanel>(destination);
        if (contactDealerViewController_)
            contactDealerViewController_->setInventoryDetailViewController(self<ZVInventoryDetailViewController>());
    } else if (id == "FeatureDetailSegue") {
        if (auto features = std::dynamic_pointer_cast<ZVInventoryFeaturesViewController>(destination))
            features->setInventory(inventory_);
        if (destination) destination->setTitle("Standard Features");
    } else if (id == "DealerDetailsSegue") {
        auto dealer = inventory_ ? inventory_->dealer() : nullptr;
        if (auto holder = std::dynamic_pointer_cast<ZVDealerHolder>(destination)) holder->setDealer(dealer);
        if (destination && dealer && dealer->name()) destination->setTitle(*dealer->name());
    } else if (id == "MediaGallerySegue") {
        auto nav = std::dynamic_pointer_cast<os::NavigationController>(destination);
        // Accepts the gallery inside a navigation controller as well as on its own.
        auto top = nav ? nav->topViewController() : destination;
        if (auto gallery = std::dynamic_pointer_cast<ZVMediaGalleryHolder>(top); gallery && inventory_) {
            if (inventory_->photos) {
                gallery->setMediaList(inventory_->photos->photoRoll());
                // The index counts positions in the photo roll, so it fits only the list set on
                // the line before.
                gallery->setStartingIndex(startingIndexForInventory(*inventory_));
            } else {
                os::log(os::LogLevel::Warn, "Transitioning to photos for vehicle without photos: " + inventory_->description());
            }
        }
        trackImageTap();
    }
}

// ---- Tracking ----

std::string ZVInventoryDetailViewController::pageName() const {
    // A missing listing counts as type 0. Types 0 and 3 give the \"new\" page name, the others the
    // \"used\" one.
    std::int32_t type = inventory_ ? inventory_->type() : 0;
    return std::string("mobile_app_") + (type == 0 || type == 3 ? "new" : "used") + "_model_car_inventory_vin_detail";
}

os::Dictionary ZVInventoryDetailViewController::trackingEventData() const {
    os::Dictionary data;
    // The flag is sent as the text \"1\" or \"0\", and as \"0\" without a listing.
    data["is_da"] = os::Value(std::string(inventory_ && inventory_->isPriceGuaranteed() ? "1" : "0"));
    return data;
}

// Reports the page view twice, to the tracking service and to the crash reporter. The page event
// goes out without the extra data that trackFamilyEvent adds.
void ZVInventoryDetailViewController::trackScreen() {
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), kEventTypePageEnter, nullptr, ZVListingTrackedInventory::from(inventory_), std::nullopt));
    os::Dictionary attributes;
    if (inventory_) {
        // Leaves out unknown values instead of sending them empty.
        auto put = [&](const char* key, const std::optional<std::string>& value) {
            if (value) attributes[key] = os::Value(*value);
        };
        put("Make", inventory_->make);
        put("Model", inventory_->model);
        put("Year", inventory_->year);
        put("Submodel", inventory_->submodel);
        attributes["isNew"] = os::Value(std::string(inventory_->isNew() ? "yes" : "no"));
    }
    os::kit::CrashReporter::sharedInstance()->logContentView(std::string("VIN Detail"), std::string("Shopping"),
                                                            std::string("vinDetail_iPhone"), attributes);
}

// The common builder for the events below: it starts from trackingEventData and lays the given
// entries over it. An entry with the same key replaces the earlier value, and among the entries
// the later one wins.
void ZVInventoryDetailViewController::trackFamilyEvent(const ZCTrackingName& eventType,
                                                       std::vector<std::pair<std::string, std::string>> entries) {
    auto data = trackingEventData();
    for (auto& [key, value] : entries) data[key] = os::Value(value);
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), eventType, nullptr, ZVListingTrackedInventory::from(inventory_), data));
}

void ZVInventoryDetailViewController::trackButtonEvent(const ZCTrackingName& eventType, const char* name) {
    trackFamilyEvent(eventType, {{"name", name}, {"widget", "button"}});
}

void ZVInventoryDetailViewController::trackInventorySaved(bool saved) {
    trackFamilyEvent(saved ? kEventTypeSave : kEventTypeUnsave, {});
}

// Sets an id on the tracking service instead of building an event; prepareForSegue calls it on the
// way to the gallery.
void ZVInventoryDetailViewController::trackImageTap() { trackingService()->setTid("vin_detail_photo"); }

void ZVInventoryDetailViewController::trackViewCertificate() {
    std::vector<std::pair<std::string, std::string>> entries{{"name", "view_certificate"}};
    auto dealer = inventory_ ? inventory_->dealer() : nullptr;
    // Added only when the dealer and its id are known, so the event can go out without it.
    if (dealer && dealer->dealerId()) entries.emplace_back("dealer_id", dealer->dealerId()->text());
    trackFamilyEvent(kEventTypeUserSelection, std::move(entries));
}

void ZVInventoryDetailViewController::trackTalkrowImpression() {
    trackButtonEvent(kEventTypeLinkImpression, "talkrow_btn_impression");
}

void ZVInventoryDetailViewController::trackTalkrowClick() {
    trackButtonEvent(kEventTypeLinkClick, "talkrow_btn_click");
}

// Sending and cancelling carry the same name as the click, so the event type is what tells the
// three apart. The email events below work the same way.
void ZVInventoryDetailViewController::trackTalkrowMessageSent() {
    trackButtonEvent(kEventTypeTextMessageSubmit, "talkrow_btn_click");
}

void ZVInventoryDetailViewController::trackTalkrowMessageCancel() {
    trackButtonEvent(kEventTypeTextMessageCancel, "talkrow_btn_click");
}

void ZVInventoryDetailViewController::trackEmailClick() { trackButtonEvent(kEventTypeLinkClick, "email_btn_click"); }

void ZVInventoryDetailViewController::trackEmailSent() { trackButtonEvent(kEventTypeEmailSent, "email_btn_click"); }

void ZVInventoryDetailViewController::trackEmailCancel() { trackButtonEvent(kEventTypeEmailCancel, "email_btn_click"); }

void ZVInventoryDetailViewController::trackCallDealer() {
    std::vector<std::pair<std::string, std::string>> entries;
    auto dealer = inventory_ ? inventory_->dealer() : nullptr;
    if (dealer)
        for (const auto& [key, value] : dealer->toTrackingParams())
            if (value.isText()) entries.emplace_back(key, value.stringValue());
    // Added last, so it replaces a \"position\" that may come from the dealer's values.
    entries.emplace_back("position", "0");
    trackFamilyEvent(kEventTypeDial, std::move(entries));
}

// Picks the id by the same price guarantee that trackingEventData reports; without a listing it is
// the quote id.
void ZVInventoryDetailViewController::trackUnlockOrPriceQuoteTap() {
    trackingService()->setTid(inventory_ && inventory_->isPriceGuaranteed() ? "unlockPrice" : "get_quote");
}

void ZVInventoryDetailViewController::trackUnlockPrice() { trackFamilyEvent(kEventTypeUserSelection, {{"name", "unlock_da"}}); }

void ZVInventoryDetailViewController::trackLeadForm() {
    trackFamilyEvent(kEventTypeUserSelection, {{"name", "show_lead_form"}});
}
