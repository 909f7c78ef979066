/*
 * Shows one vehicle's overview page: photo, names, prices, listing counts, dealers, reviews and
 * links to further screens. buildView makes the views, and syncUI fills them from vehicle_ and
 * starts the requests. Replies with counts, dealers or prices carry the value of pageRun_ or
 * priceRun_ from when they were asked for and are dropped once that counter has moved on.
 * layoutPage stacks what lies below the inventory table from two height constraints, which must be
 * set before it runs. A new ZIP code or search radius repeats syncUI; a new style renews only
 * prices and rows.
 */
#include "app/overview/ZVVehicleOverviewViewController.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/core/ZCInjected.h"
#include "app/core/ZCTextUtil.h"
#include "app/core/NumberFormatterPrice.h"
#include "app/core/ZCJSONUtility.h"
#include "app/core/ZCZipEntryFilter.h"
#include "app/inventory/ZVGroupedInventoryService.h"
#include "app/inventory/ZVUsedInventoryService.h"
#include "app/overview/ZVOverviewDealerTableViewCell.h"
#include "app/core/ZVServices.h"
#include "app/overview/ZVOverviewEditorial.h"
#include "app/overview/ZVOverviewInventoryTableViewCell.h"
#include "app/pricing/ZVPrice.h"
#include "app/pricing/ZVPricingRepository.h"
#include "app/pricing/ZVPricingRepository2.h"
#include "app/selection/ZVStyleSelectionViewController.h"
#include "app/selection/ZVTrackedVehicleAdapter.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicleContentController.h"
#include "app/shell/assembly/ZCComponentFactory.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/selection/ZCImageViewLoading.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "app/vehicles/styles/ZVTrim.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/vehicles/location/ZVZipController.h"
#include "app/vehicles/dealers/ZVDealerHolder.h"
#include "app/vehicles/dealers/ZVDealerRepository.h"
#include "app/widgets/bars/ZCKeyboardBar.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/base/Algorithm.h"
#include "os/base/NotificationCenter.h"
#include "os/gfx/Font.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/BarButtonItem.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/Layer.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Toolbar.h"
#include "os/ui/ViewAnimation.h"

namespace {

// The scroll view's bottom inset while no field edits.
constexpr double kScrollBottomInset = 50;
// Colour components run from 0 to 1. The divisor has to be a floating-point number, because 88 /
// 255 in integers would be 0.
const os::Color kStarGreen = os::Color::withRGBA(88 / 255.0, 162 / 255.0, 0, 1);
const os::Color kGradeBlue = os::Color::withRGBA(29 / 255.0, 170 / 255.0, 252 / 255.0, 1);
const os::Color kPlaceholderGrey = os::Color::withRGBA(209 / 255.0, 209 / 255.0, 209 / 255.0, 1);
const os::Color kOrange = os::Color::withRGBA(252 / 255.0, 102 / 255.0, 52 / 255.0, 1);

// A missing value reads "N/A", while a value that formatPrice cannot turn into text gives an empty
// label.
std::string priceText(std::optional<double> value) {
    if (!value) return "N/A";
    return formatPrice(value).value_or("");
}

// Counts UTF-8 characters instead of bytes by skipping continuation bytes, whose two top bits are
// 10. An "é" is stored as C3 A9: C3 is counted and A9 is not, so it adds 1 where size() would add
// 2.
std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// toupper is undefined for negative arguments, and a plain char may be negative for bytes above
// 127, hence the cast to unsigned char first.
std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// n filled and 5 - n empty stars; ratings outside 0-5 are clamped first.
os::AttributedString stars(double rating, double size, const os::Color& empty) {
    // lround takes halves away from zero: 3.5 gives four filled stars and one empty, 3.4 gives
    // three and two.
    long n = std::lround(std::clamp(rating, 0.0, 5.0));
    os::AttributedString text;
    std::string filled, rest;
    // Both strings use the same glyph; only the colour given below tells a filled star from an
    // empty one.
    for (long i = 0; i < n; ++i) filled += "\u2605";
    for (long i = n; i < 5; ++i) rest += "\u2605";
    auto font = os::Font::fontWithName("HelveticaNeue", size);
    text.append(filled, os::TextAttributes{.font = font, .color = kStarGreen});
    text.append(rest, os::TextAttributes{.font = font, .color = empty});
    return text;
}

// The text may shrink to 70 percent before it is cut. The used panel needs this, as its three
// captions get under 95 points each when inner is 296.
os::Ref<os::Label> caption(const std::string& text, const os::Rect& frame) {
    auto label = os::make<os::Label>(frame);
    label->setText(text);
    label->setFont(os::Font::systemFont(10));
    label->setTextColor(os::Color::fromHex(0x777777));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.7);
    return label;
}

os::Ref<os::Label> value(const os::Rect& frame, double size = 18) {
    auto label = os::make<os::Label>(frame);
    label->setFont(os::Font::boldSystemFont(size));
    label->setTextColor(os::Color::fromHex(0x333333));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.6);
    return label;
}

// A tile is a button, so a tap can be attached to it as a whole, while its picture and texts are
// added as subviews.
os::Ref<os::Button> tile(const os::Rect& frame) {
    auto button = os::Button::buttonWithType(os::ButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(os::Color::fromHex(0xF4F4F4));
    return button;
}

// A tile's centred caption of up to two lines.
os::Ref<os::Label> tileCaption(const std::string& text, const os::Rect& frame, double size) {
    auto label = os::make<os::Label>(frame);
    label->setText(text);
    label->setNumberOfLines(2);
    label->setTextAlignment(os::TextAlignment::Center);
    label->setFont(os::Font::boldSystemFont(size));
    label->setTextColor(os::Color::fromHex(0x555555));
    return label;
}

using RunHandler = void (ZVVehicleOverviewViewController::*)(long);

// A reply that runs `handler` with its run on the main queue, as long as the screen lives.
std::function<void()> onMainForRun(std::weak_ptr<ZVVehicleOverviewViewController> weak, long run, RunHandler handler) {
    return [weak, run, handler] {
        if (weak.expired()) return;  // no lock here: this thread must never hold the last reference
        // The lock is taken only inside the main-queue block, where dropping the last reference
        // does no harm. The screen may go away between the check above and this block, so the
        // pointer is tested again.
        os::DispatchQueue::main()->async([weak, run, handler] {
            if (auto s = weak.lock()) (s.get()->*handler)(run);
        });
    };
}

// The screens the overview links to: segue, scene, the title it gives the destination and the tid
// it sets.
struct Destination {
    // A null title leaves the destination's title alone, and a null tid leaves the tracking id as
    // it was. prepareForSegue supplies the values that depend on what was tapped.
    const char* segue;
    const char* scene;
    const char* title;
    const char* tid;
};

// The table is read twice: registerScenes makes a push segue from each row, and prepareForSegue
// finds the row again by its segue name. Three rows lead to the same inventory scene; their names
// stay distinct because each presets different filters and a different tid.
constexpr Destination kDestinations[] = {
    {"InventorySegue", "VehicleInventoryViewController", "For Sale Nearby", "inventory_widget.see_all_inventory"},
    {"InventoryStyleSegue", "VehicleInventoryViewController", "For Sale Nearby", "inventory_widget.trim_button.1"},
    {"InventoryTrimSegue", "VehicleInventoryViewController", "For Sale Nearby", nullptr},
    {"EditorialReviewSegue", "EditorialReviewController", "Zemvale Review", nullptr},
    {"PhotosAndVideosSegue", "PhotosAndVideosViewController", "Photos & Videos", nullptr},
    {"ConsumerReviewsSegue", "ConsumerReviewsViewController", "Consumer Reviews", nullptr},
    {"FeaturesSegue", "FeaturesViewController", "Features & Specs", nullptr},
    {"DealerDetailsSegue", "DealerDetailViewController", nullptr, nullptr},
    {"SafetyRatingSegue", "SafetyRatingViewController", "Safety Ratings", nullptr},
    {"CostOfOwnershipSegue", "LREViewController", "Cost of Ownership", nullptr},
    {"IncentivesSegue", "IncentiveViewController", "Incentives & Rebates", nullptr},
};

}  // namespace

// Describes the scene to the storyboard: how the controller is made, how its view is built and
// which segues leave it. Style selection is added separately because it is modal, while the rows
// of kDestinations are pushed.
void ZVVehicleOverviewViewController::registerScenes() {
    os::SceneDefinition scene;
    scene.controller = [] { return os::make<ZVVehicleOverviewViewController>(); };
    // The static cast relies on the controller being the one made by the factory on the line
    // above.
    scene.view = [](os::ViewController& c) { static_cast<ZVVehicleOverviewViewController&>(c).buildView(); };
    scene.segues.push_back({.identifier = "StyleSelectionSegue", .kind = os::SegueKind::Modal, .destination = "StyleSelection"});
    for (const auto& d : kDestinations)
        scene.segues.push_back({.identifier = d.segue, .kind = os::SegueKind::Push, .destination = d.scene});
    os::Storyboard::registerScene(kStoryboard, kScene, std::move(scene));
}

// dealers_ starts as a list object and not as null, because the table methods dereference it
// before any reply has come. range_ starts at the present radius, so the first viewWillAppear sees
// no change unless the setting moves in between.
ZVVehicleOverviewViewController::ZVVehicleOverviewViewController()
    : dealers_(ZVDealerList::dealerList()), range_(ZVLocationSettings::sharedInstance()->searchRadius()) {}

os::Ref<ZCTrackingService> ZVVehicleOverviewViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

// Works out the frames from the screen size. Views down to the inventory table get their final
// position here. Those below it start at y 0 and are placed by layoutPage, because their position
// depends on how many rows the tables have. The content height of 1200 is provisional for the same
// reason.
void ZVVehicleOverviewViewController::buildView() {
    auto bounds = os::Device::currentDevice()->screenBounds();
    double W = bounds.size.width, H = bounds.size.height - 64;
    auto root = makeRootView(os::Rect(os::Point{0, 0}, os::Size{W, H}));
    root->setBackgroundColor(os::Color::white());
    scrollView = os::make<os::ScrollView>(root->bounds());
    scrollView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    root->addSubview(scrollView);
    contentView = os::make<os::View>(os::Rect(os::Point{0, 0}, os::Size{W, 1200}));
    scrollView->addSubview(contentView);
    auto add = [this](const os::Ref<os::View>& v) { contentView->addSubview(v); };
    double inner = W - 24;

    vehicleImage = os::make<os::ImageView>(os::Rect(os::Point{0, 0}, os::Size{W, 180}));
    vehicleImage->setContentMode(os::ContentMode::ScaleAspectFit);
    vehicleImage->setBackgroundColor(os::Color::fromHex(0xF4F4F4));
    add(vehicleImage);
    makeLabel = os::make<os::Label>(os::Rect(os::Point{12, 186}, os::Size{inner, 18}));
    makeLabel->setFont(os::Font::boldSystemFont(14));
    makeLabel->setTextColor(os::Color::fromHex(0x666666));
    add(makeLabel);
    yearModelLabel = os::make<os::Label>(os::Rect(os::Point{12, 204}, os::Size{inner, 20}));
    yearModelLabel->setLineBreakMode(os::LineBreakMode::TruncateTail);
    add(yearModelLabel);
    trimNameButton = os::Button::buttonWithType(os::ButtonType::System);
    trimNameButton->setFrame(os::Rect(os::Point{12, 228}, os::Size{inner, 24}));
    trimNameButton->setContentHorizontalAlignment(os::ContentHorizontalAlignment::Left);
    trimNameButton->titleLabel()->setFont(os::Font::boldSystemFont(16));
    trimNameButton->setAccessibilityLabel("Trim Name Button");
    add(trimNameButton);
    styleNameLabel = os::make<os::Label>(os::Rect(os::Point{12, 252}, os::Size{inner, 18}));
    styleNameLabel->setFont(os::Font::systemFont(13));
    styleNameLabel->setTextColor(os::Color::fromHex(0x666666));
    styleNameLabel->setLineBreakMode(os::LineBreakMode::TruncateTail);
    add(styleNameLabel);

    // Four views share this frame and lie on top of each other in the order they are added:
    // estimate, MSRP, used prices and the loading cover. The white backgrounds of the upper ones
    // hide what is beneath, so a different order of the add calls would change which prices are
    // seen.
    os::Rect panel(os::Point{12, 276}, os::Size{inner, 64});
    // Left edge of column i out of n: with inner at 296 and three columns the edges are 0, 98.7
    // and 197.3.
    auto column = [&](double i, double n) { return inner / n * i; };
    estimatePricingView = os::make<os::View>(panel);
    estimatePricingView->addSubview(caption("EST. DEAL ANCHOR PRICE", os::Rect(os::Point{0, 6}, os::Size{inner / 2 - 6, 14})));
    estimatedDealAnchorPriceLabel = value(os::Rect(os::Point{0, 22}, os::Size{inner / 2 - 6, 28}), 22);
    estimatedDealAnchorPriceLabel->setTextColor(os::Color::fromHex(0x0072BC));
    estimatePricingView->addSubview(estimatedDealAnchorPriceLabel);
    estimatePricingView->addSubview(caption("EST. SAVINGS OFF MSRP", os::Rect(os::Point{inner / 2, 6}, os::Size{inner / 2, 14})));
    estimatedSavingsOffMSRPLabel = value(os::Rect(os::Point{inner / 2, 22}, os::Size{inner / 2, 28}), 22);
    estimatedSavingsOffMSRPLabel->setTextColor(kStarGreen);
    estimatePricingView->addSubview(estimatedSavingsOffMSRPLabel);
    add(estimatePricingView);
    msrpPricingView = os::make<os::View>(panel);
    msrpPricingView->setBackgroundColor(os::Color::white());
    msrpPricingView->addSubview(caption("MSRP", os::Rect(os::Point{0, 6}, os::Size{inner / 2 - 6, 14})));
    msrpLabel = value(os::Rect(os::Point{0, 22}, os::Size{inner / 2 - 6, 28}), 22);
    msrpPricingView->addSubview(msrpLabel);
    msrpPricingView->addSubview(caption("AVERAGE PRICE PAID", os::Rect(os::Point{inner / 2, 6}, os::Size{inner / 2, 14})));
    averagePricePaidLabel = value(os::Rect(os::Point{inner / 2, 22}, os::Size{inner / 2, 28}), 22);
    msrpPricingView->addSubview(averagePricePaidLabel);
    add(msrpPricingView);
    usedPricingView = os::make<os::View>(panel);
    usedPricingView->setBackgroundColor(os::Color::white());
    const char* usedCaptions[] = {"TRADE-IN", "PRIVATE PARTY", "DEALER RETAIL"};
    // Pointers to the label members let one loop create and store all three. Their order has to
    // match usedCaptions, or a price would stand under the wrong caption.
    os::Ref<os::Label>* usedLabels[] = {&tradeInPriceLabel, &privatePartyPriceLabel, &dealerRetailPriceLabel};
    for (int i = 0; i < 3; ++i) {
        usedPricingView->addSubview(caption(usedCaptions[i], os::Rect(os::Point{column(i, 3), 6}, os::Size{inner / 3 - 4, 14})));
        *usedLabels[i] = value(os::Rect(os::Point{column(i, 3), 22}, os::Size{inner / 3 - 4, 28}));
        usedPricingView->addSubview(*usedLabels[i]);
    }
    add(usedPricingView);
    priceLoadingView = os::make<os::View>(panel);
    priceLoadingView->setBackgroundColor(os::Color::white());
    priceLoadingIndicator = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    priceLoadingIndicator->setCenter(os::Point{inner / 2, panel.size.height / 2});
    // The indicator is started once. Showing or hiding priceLoadingView around it is what makes it
    // come and go.
    priceLoadingIndicator->startAnimating();
    priceLoadingView->addSubview(priceLoadingIndicator);
    add(priceLoadingView);

    add(caption("CITY MPG", os::Rect(os::Point{12, 346}, os::Size{inner / 2, 14})));
    cityMPGLabel = value(os::Rect(os::Point{12, 360}, os::Size{inner / 2, 22}));
    add(cityMPGLabel);
    add(caption("HWY MPG", os::Rect(os::Point{12 + inner / 2, 346}, os::Size{inner / 2, 14})));
    highwayMPGLabel = value(os::Rect(os::Point{12 + inner / 2, 360}, os::Size{inner / 2, 22}));
    add(highwayMPGLabel);

    auto zipCaption = os::make<os::Label>(os::Rect(os::Point{12, 396}, os::Size{inner - 96, 30}));
    zipCaption->setText("FOR SALE NEAR ZIP");
    zipCaption->setFont(os::Font::boldSystemFont(13));
    zipCaption->setTextColor(os::Color::fromHex(0x333333));
    add(zipCaption);
    zipCodeTextField = os::make<os::TextField>(os::Rect(os::Point{W - 12 - 90, 396}, os::Size{90, 30}));
    zipCodeTextField->setBorderStyle(os::TextBorderStyle::RoundedRect);
    zipCodeTextField->setKeyboardType(os::KeyboardType::NumberPad);
    zipCodeTextField->setTextAlignment(os::TextAlignment::Center);
    zipCodeTextField->setAccessibilityLabel("ZIP Code");
    add(zipCodeTextField);

    // The 142 points are the 92-point header plus the 50-point footer, that is a table without
    // rows. getTableViewHeight adds the same 142, so a new header or footer height has to be
    // changed there, in viewDidLoad and in the constraint below as well.
    inventoryTableView = os::make<os::TableView>(os::Rect(os::Point{12, 436}, os::Size{inner, 142}));
    // The table does not scroll by itself: it is made as tall as its content, and the page's
    // scroll view moves it.
    inventoryTableView->setScrollEnabled(false);
    auto header = os::make<os::View>(os::Rect(os::Point{0, 0}, os::Size{inner, 92}));
    header->setBackgroundColor(os::Color::white());
    auto forSale = os::make<os::Label>(os::Rect(os::Point{10, 10}, os::Size{inner - 20, 20}));
    forSale->setText("FOR SALE NEARBY");
    forSale->setFont(os::Font::boldSystemFont(14));
    forSale->setTextColor(os::Color::fromHex(0x333333));
    header->addSubview(forSale);
    inventoryCountLabel = os::make<os::Label>(os::Rect(os::Point{10, 34}, os::Size{inner - 20, 50}));
    inventoryCountLabel->setNumberOfLines(2);
    inventoryCountLabel->setFont(os::Font::systemFont(14));
    inventoryCountLabel->setTextColor(os::Color::fromHex(0x555555));
    header->addSubview(inventoryCountLabel);
    inventoryTableView->setTableHeaderView(header);
    auto footer = os::make<os::View>(os::Rect(os::Point{0, 0}, os::Size{inner, 50}));
    viewInventoryButton = os::Button::buttonWithType(os::ButtonType::Custom);
    viewInventoryButton->setFrame(os::Rect(os::Point{10, 6}, os::Size{inner - 20, 38}));
    viewInventoryButton->setBackgroundColor(kOrange);
    viewInventoryButton->setTitleForState("SEE ALL FOR SALE", os::ControlStateNormal);
    viewInventoryButton->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    viewInventoryButton->titleLabel()->setFont(os::Font::boldSystemFont(14));
    footer->addSubview(viewInventoryButton);
    inventoryTableView->setTableFooterView(footer);
    for (const char* id : {ZVOverviewInventoryTableViewCell::kSelectedStyleCell, ZVOverviewInventoryTableViewCell::kInventoryCell}) {
        std::string identifier = id;
        bool selected = identifier == ZVOverviewInventoryTableViewCell::kSelectedStyleCell;
        // Each prototype carries its own segue, so a tap on an inventory row needs no code in
        // tableViewDidSelectRowAtIndexPath, which handles dealers only.
        inventoryTableView->registerPrototypeCell(identifier, [identifier, inner, selected] {
            auto cell = ZVOverviewInventoryTableViewCell::prototype(identifier, inner);
            cell->setSelectionSegue(selected ? "InventoryStyleSegue" : "InventoryTrimSegue");
            return cell;
        });
    }
    add(inventoryTableView);

    dealerNameLabel = os::make<os::Label>(os::Rect(os::Point{12, 0}, os::Size{inner, 22}));
    dealerNameLabel->setFont(os::Font::boldSystemFont(14));
    dealerNameLabel->setTextColor(os::Color::fromHex(0x333333));
    dealerNameLabel->setLineBreakMode(os::LineBreakMode::TruncateTail);
    add(dealerNameLabel);
    dealerTableView = os::make<os::TableView>(os::Rect(os::Point{12, 0}, os::Size{inner, 0}));
    dealerTableView->setScrollEnabled(false);
    dealerTableView->registerPrototypeCell(ZVOverviewDealerTableViewCell::kReuseIdentifier,
                                           [inner] { return ZVOverviewDealerTableViewCell::prototype(inner); });
    add(dealerTableView);

    // Two tiles share a row with a 12-point gap: inner at 296 gives 142 each, and the second one
    // starts at 24 + 142 = 166 and ends at 308.
    double half = (inner - 12) / 2;
    zemvaleReviewView = tile(os::Rect(os::Point{12, 0}, os::Size{half, 110}));
    zemvaleReviewView->setAccessibilityLabel("Zemvale Review");
    letterGradeLabel = os::make<os::Label>(os::Rect(os::Point{0, 10}, os::Size{half, 50}));
    letterGradeLabel->setTextAlignment(os::TextAlignment::Center);
    letterGradeLabel->setFont(os::Font::boldSystemFont(40));
    zemvaleReviewView->addSubview(letterGradeLabel);
    zemvaleReviewLabel = tileCaption("ZEMVALE REVIEW", os::Rect(os::Point{6, 62}, os::Size{half - 12, 40}), 11);
    zemvaleReviewView->addSubview(zemvaleReviewLabel);
    add(zemvaleReviewView);
    consumerReviewsView = tile(os::Rect(os::Point{24 + half, 0}, os::Size{half, 110}));
    consumerReviewsView->setAccessibilityLabel("Consumer Reviews");
    consumerRatingLabel = os::make<os::Label>(os::Rect(os::Point{0, 20}, os::Size{half, 30}));
    consumerRatingLabel->setTextAlignment(os::TextAlignment::Center);
    consumerReviewsView->addSubview(consumerRatingLabel);
    // The star picture overlaps the rating label and starts hidden; fillConsumerStars swaps the
    // two when there is no rating.
    noConsumerReviewsImage = os::make<os::ImageView>(os::Rect(os::Point{half / 2 - 22, 12}, os::Size{44, 44}));
    noConsumerReviewsImage->setImage(os::ImageRegistry::imageNamed("Star-empty"));
    noConsumerReviewsImage->setContentMode(os::ContentMode::ScaleAspectFit);
    noConsumerReviewsImage->setHidden(true);
    consumerReviewsView->addSubview(noConsumerReviewsImage);
    consumerReviewsLabel = tileCaption("CONSUMER REVIEWS", os::Rect(os::Point{6, 62}, os::Size{half - 12, 40}), 11);
    consumerReviewsView->addSubview(consumerReviewsLabel);
    add(consumerReviewsView);
    featuresAndSpecsView = tile(os::Rect(os::Point{12, 0}, os::Size{half, 90}));
    featuresAndSpecsView->setAccessibilityLabel("Features & Specs");
    // A picture over its caption, as the tile beside it has.
    auto featuresImage = os::make<os::ImageView>(os::Rect(os::Point{half / 2 - 20, 10}, os::Size{40, 34}));
    featuresImage->setContentMode(os::ContentMode::ScaleAspectFit);
    featuresImage->setImage(os::ImageRegistry::imageNamed("FeaturesAndSpecsVO"));
    featuresAndSpecsView->addSubview(featuresImage);
    featuresAndSpecsView->addSubview(tileCaption("FEATURES & SPECS", os::Rect(os::Point{6, 48}, os::Size{half - 12, 34}), 12));
    add(featuresAndSpecsView);
    buildWithOptionsView = tile(os::Rect(os::Point{24 + half, 0}, os::Size{half, 90}));
    buildWithOptionsImage = os::make<os::ImageView>(os::Rect(os::Point{half / 2 - 20, 10}, os::Size{40, 34}));
    buildWithOptionsImage->setContentMode(os::ContentMode::ScaleAspectFit);
    buildWithOptionsView->addSubview(buildWithOptionsImage);
    // Its text follows the vehicle.
    buildWithOptionsLabel = tileCaption("", os::Rect(os::Point{6, 48}, os::Size{half - 12, 34}), 12);
    buildWithOptionsView->addSubview(buildWithOptionsLabel);
    add(buildWithOptionsView);

    // The controls keep their actions and the screen keeps the controls, so a strong reference in
    // an action would form a cycle and the screen would not be freed.
    std::weak_ptr<ZVVehicleOverviewViewController> weak = self();
    auto segueOn = [this, weak](const os::Ref<os::Control>& control, const char* segue) {
        std::string identifier = segue;
        control->addTarget(this, [weak, identifier](const os::Ref<os::Control>& sender, const os::Event*) {
            if (auto s = weak.lock()) s->performSegueWithIdentifier(identifier, os::SegueSender(sender));
        }, os::ControlEventTouchUpInside);
    };
    segueOn(trimNameButton, "StyleSelectionSegue");
    // This button has two jobs: after a failed count it asks again, otherwise it opens the
    // listings. The flag is read at the tap, so the action is attached only once and follows the
    // latest reply.
    viewInventoryButton->addTarget(this, [weak](const os::Ref<os::Control>& sender, const os::Event*) {
        auto s = weak.lock();
        if (!s) return;
        if (s->inventoryCountFailed_) s->loadInventoryCounts();
        else s->performSegueWithIdentifier("InventorySegue", os::SegueSender(sender));
    }, os::ControlEventTouchUpInside);
    // The tiles are held as plain views. The static casts are valid because tile() made each of
    // them as a button.
    segueOn(std::static_pointer_cast<os::Control>(zemvaleReviewView), "EditorialReviewSegue");
    segueOn(std::static_pointer_cast<os::Control>(consumerReviewsView), "ConsumerReviewsSegue");
    segueOn(std::static_pointer_cast<os::Control>(featuresAndSpecsView), "FeaturesSegue");
    std::static_pointer_cast<os::Control>(buildWithOptionsView)->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->buildWithOptionsTapped();
    }, os::ControlEventTouchUpInside);
    // layoutPage stacks these buttons in the order they enter linkButtons, so the order of this
    // list is the order on the page.
    struct Link { const char* title; const char* segue; };
    for (auto link : {Link{"Photos & Videos", "PhotosAndVideosSegue"}, Link{"Safety Ratings", "SafetyRatingSegue"},
                      Link{"Cost of Ownership", "CostOfOwnershipSegue"}, Link{"Incentives & Rebates", "IncentivesSegue"}}) {
        auto button = os::Button::buttonWithType(os::ButtonType::Custom);
        button->setFrame(os::Rect(os::Point{12, 0}, os::Size{inner, 44}));
        button->setTitleForState(link.title, os::ControlStateNormal);
        button->setTitleColorForState(os::Color::fromHex(0x0072BC), os::ControlStateNormal);
        button->setContentHorizontalAlignment(os::ContentHorizontalAlignment::Left);
        button->titleLabel()->setFont(os::Font::boldSystemFont(15));
        button->setContentEdgeInsets(os::EdgeInsets{0, 12, 0, 12});
        button->layer()->setBorderWidth(0.5);
        button->layer()->setBorderColor(os::Color::fromHex(0xDDDDDD));
        segueOn(button, link.segue);
        add(button);
        linkButtons.push_back(button);
    }

    // The two constraints serve as the stored table heights: layoutPage reads their constants and
    // sets the frames from them by hand.
    inventoryTableViewHeightConstraint = os::LayoutConstraint::constraintWithItem(
        inventoryTableView, os::LayoutAttribute::Height, os::LayoutRelation::Equal, nullptr,
        os::LayoutAttribute::NotAnAttribute, 1, 142);
    dealerTableViewHeightConstraint = os::LayoutConstraint::constraintWithItem(
        dealerTableView, os::LayoutAttribute::Height, os::LayoutRelation::Equal, nullptr,
        os::LayoutAttribute::NotAnAttribute, 1, 0);
    auto me = self();
    // Both tables report to this one object, which is why the table methods below compare the
    // address of the table they are given.
    for (const auto& table : {inventoryTableView, dealerTableView}) {
        table->setDataSource(me);
        table->setDelegate(me);
    }
    scrollView->setDelegate(me);
    zipCodeTextField->setDelegate(me);
    setView(root);
}

// Walks down from the inventory table's y, adding each block's height and a gap. The table's own y
// is the only earlier position it builds on and it stays unchanged, so repeated calls with the
// same heights give the same layout.
void ZVVehicleOverviewViewController::layoutPage() {
    if (!contentView) return;
    double y = inventoryTableView->frame().origin.y;
    // Only the y and, where given, the height change; x and width stay as buildView set them.
    auto place = [](const os::Ref<os::View>& v, double top, std::optional<double> height = std::nullopt) {
        auto f = v->frame();
        f.origin.y = top;
        if (height) f.size.height = *height;
        v->setFrame(f);
    };
    place(inventoryTableView, y, inventoryTableViewHeightConstraint->constant());
    y += inventoryTableViewHeightConstraint->constant() + 16;
    place(dealerNameLabel, y);
    y += 28;
    place(dealerTableView, y, dealerTableViewHeightConstraint->constant());
    y += dealerTableViewHeightConstraint->constant() + 12;
    place(zemvaleReviewView, y);
    place(consumerReviewsView, y);
    // The step is the 110-point tile plus a 12-point gap. The 102 further down is likewise 90 plus
    // 12, so a new tile height has to be carried over to here.
    y += 122;
    place(featuresAndSpecsView, y);
    place(buildWithOptionsView, y);
    y += 102;
    for (const auto& b : linkButtons) {
        place(b, y);
        y += 44;
    }
    auto size = contentView->frame().size;
    // The frame and the scroll view's content size must agree, or the end of the page could not be
    // scrolled to or tapped. With both tables empty, 436 + 142 + 16 + 28 + 12 + 122 + 102 + 4 * 44
    // gives y = 1034, and the page is 1046 high.
    contentView->setFrame(os::Rect(os::Point{0, 0}, os::Size{size.width, y + 12}));
    scrollView->setContentSize(os::Size{size.width, y + 12});
}

// Sets both tables to their heights without rows, then fills the page. syncUI returns at once
// while there is no vehicle, so the page stays unfilled until syncUI is called with one.
void ZVVehicleOverviewViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    scrollView->setAccessibilityLabel("Vehicle Overview Scrollview");
    scrollView->setAccessibilityIdentifier("Vehicle Overview Scrollview");
    scrollView->setContentInset(os::EdgeInsets{0, 0, kScrollBottomInset, 0});
    inventoryTableViewHeightConstraint->setConstant(142);
    dealerTableViewHeightConstraint->setConstant(0);
    view()->setAccessibilityLabel("VehicleOverview");
    // The research screens pushed from here show a short back button.
    navigationItem()->setBackBarButtonItem(os::make<os::BarButtonItem>("Back", os::BarButtonItemStyle::Plain));
    trimNameButton->setTintColor(os::Color::withRGBA(0.113725, 0.666667, 0.988235, 1));
    syncUI();
    setupKeyboardAccessoryView();
}

// A layout pass may come at any time, so the hand-made frames are applied again here. The corner
// and border values are the same each time, and repeating them changes nothing.
void ZVVehicleOverviewViewController::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    layoutPage();
    inventoryTableView->layer()->setCornerRadius(5);
    inventoryTableView->layer()->setBorderWidth(1);
    inventoryTableView->layer()->setBorderColor(os::Color::withRGBA(0.898039, 0.898039, 0.898039, 1));
    for (const auto& v : {std::static_pointer_cast<os::View>(viewInventoryButton), zemvaleReviewView, featuresAndSpecsView,
                          consumerReviewsView, buildWithOptionsView})
        v->layer()->setCornerRadius(5);
}

void ZVVehicleOverviewViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    trackScreen();
    // range_ holds the radius the last syncUI worked with. If the setting was changed on another
    // screen meanwhile, the counts on the page belong to the old radius and the whole page is
    // filled again; otherwise coming back reloads nothing.
    if (range_ != ZVLocationSettings::sharedInstance()->searchRadius()) syncUI();
}

// Prefers the city text, takes the ZIP code when the city is missing or empty, and gives an empty
// string without a location. The callers put the result into a sentence.
std::string ZVVehicleOverviewViewController::cityOrZip() const {
    auto location = ZVLocationService::sharedInstance()->userLocation();
    if (!location) return "";
    if (auto city = location->cityStateCode(); city && !city->empty()) return *city;
    return location->zipCode().value_or("");
}

void ZVVehicleOverviewViewController::syncUI() {
    if (!vehicle_) return;
    // Raised before any load starts, because the loads copy this number. Counts and dealers still
    // on their way for an earlier ZIP code or radius then no longer match and are dropped.
    ++pageRun_;
    loadPhoto();
    makeLabel->setText(vehicle_->make().value_or(""));
    os::AttributedString name;
    name.append(vehicle_->year().value_or(""), os::TextAttributes{.font = os::Font::fontWithName("HelveticaNeue", 12)});
    // submodelName is preferred and the plain submodel is the fallback. The year stands before
    // this in the regular font, while this part is bold.
    name.append(" " + vehicle_->model().value_or("") + " " + vehicle_->submodelName().value_or(vehicle_->submodel().value_or("")),
                os::TextAttributes{.font = os::Font::fontWithName("HelveticaNeue-Bold", 12)});
    yearModelLabel->setAttributedText(name);
    inventoryCountLabel->setText("Finding vehicles near " + cityOrZip() + "...");
    // Prices have a counter of their own, raised in here. A change of style can thus outdate the
    // prices without losing counts or dealers that are still being loaded.
    syncStyleAndPrices();
    loadInventoryCounts();
    auto location = ZVLocationService::sharedInstance()->userLocation();
    zipCodeTextField->setText(location ? location->zipCode().value_or("") : std::string());
    range_ = ZVLocationSettings::sharedInstance()->searchRadius();
    fillConsumerStars();
    // State 0 is treated as a new vehicle, here and in the price, inventory and tracking code;
    // every other state counts as used.
    bool isNew = vehicle_->publicationState() == 0;
    buildWithOptionsLabel->setText(isNew ? "BUILD WITH OPTIONS" : "PRICE & APPRAISE");
    buildWithOptionsView->setAccessibilityLabel(isNew ? "Build with Options Tile" : "Price and Appraise Tile");
    buildWithOptionsImage->setImage(os::ImageRegistry::imageNamed(isNew ? "BuildWithOptionsVO" : "PriceAndAppraisalVO"));
    loadEditorialReview();
    // The heading is set before the request goes out, because dealersArrived changes it only when
    // the list failed or is empty.
    dealerNameLabel->setText(upper(vehicle_->make().value_or("")) + " DEALERS");
    loadNearestDealers();
}

// Passes the screen itself as the key that ties the image request to it. Without a photo the
// loader is still called, with an empty path.
void ZVVehicleOverviewViewController::loadPhoto() {
    auto path = vehicle_->photo() ? vehicle_->photo()->mediumPath() : std::nullopt;
    ZCImageViewLoading::showImageInView(*ZCImageRepository::sharedInstance(), path, vehicleImage, self());
}

// Shows the style's names, covers the price panel and starts the one price request that fits the
// vehicle. The cover stays until fadeOutPriceLoadingView is called, so a price path added here has
// to reach that method as well.
void ZVVehicleOverviewViewController::syncStyleAndPrices() {
    ++priceRun_;
    long run = priceRun_;
    auto selected = vehicle_->selectedStyle();
    auto current = vehicle_->currentStyle();
    auto trimTitle = [](const os::Ref<ZVStyle>& style) {
        auto trim = style->trim();
        return (trim ? trim->name().value_or("") : std::string()) + "  >";
    };
    // The names prefer the style the user selected and fall back to the current one. The prices
    // and mileage below go by the current style.
    if (selected) {
        trimNameButton->setTitleForState(trimTitle(selected), os::ControlStateNormal);
        trimNameButton->setTitleColorForState(kOrange, os::ControlStateNormal);
        styleNameLabel->setText(selected->name().value_or(""));
    } else if (current) {
        trimNameButton->setTitleForState(trimTitle(current), os::ControlStateNormal);
        styleNameLabel->setText(current->name().value_or(""));
    } else {
        trimNameButton->setTitleForState(std::nullopt, os::ControlStateNormal);
        styleNameLabel->setText("");
    }
    // An earlier fade ends with the cover hidden and its alpha at 0, so both have to be reset to
    // bring it back.
    priceLoadingView->setHidden(false);
    priceLoadingView->setAlpha(1);
    if (vehicle_->publicationState() != 0) {
        msrpPricingView->setHidden(true);
        usedPricingView->setHidden(false);
        if (current)
            ZVPricingRepository::sharedInstance()->calculateGRPWithCallbackAndCancellationKey(
                current, onMainForRun(self(), run, &ZVVehicleOverviewViewController::usedPriceReply), self());
    } else {
        // With both upper panels hidden, the estimate panel at the bottom of the stack is what
        // appears once the cover goes. estimateReply brings the MSRP panel back if no estimate
        // came.
        msrpPricingView->setHidden(true);
        usedPricingView->setHidden(true);
        // A fresh repository for each request.
        if (current)
            ZVPricingRepository2::newInstance()->loadEstimatedDealAnchorPriceFromStyleCallback(
                current, onMainForRun(self(), run, &ZVVehicleOverviewViewController::estimateReply));
    }
    if (!current) {
        // Nothing to price: every price reads "N/A" and the cover goes.
        for (const auto& l : {estimatedDealAnchorPriceLabel, estimatedSavingsOffMSRPLabel, tradeInPriceLabel,
                              privatePartyPriceLabel, dealerRetailPriceLabel})
            l->setText("N/A");
        // No request was sent in this case, so no reply will remove the cover and it has to be
        // done here.
        fadeOutPriceLoadingView();
    }
    // Values below 1 count as unknown: 0 reads "N/A", 27 reads "27".
    auto mpg = [](std::int64_t v) { return v >= 1 ? std::to_string(v) : std::string("N/A"); };
    cityMPGLabel->setText(current ? mpg(current->cityMPG()) : "N/A");
    highwayMPGLabel->setText(current ? mpg(current->highwayMPG()) : "N/A");
}

// The callback brings no value, so the figures are read from the current style's price record. The
// run check comes first: a reply asked for under an earlier style must not uncover the panel while
// the newer request is still out.
void ZVVehicleOverviewViewController::usedPriceReply(long run) {
    if (run != priceRun_) return;
    auto style = vehicle_->currentStyle();
    auto price = style ? style->price() : nullptr;
    // Takes a pointer to one of ZVPrice's getters and calls it only if there is a price record.
    // Without one it gives an empty value, which priceText turns into "N/A".
    auto get = [&](std::optional<double> (ZVPrice::*f)() const) { return price ? (price.get()->*f)() : std::nullopt; };
    tradeInPriceLabel->setText(priceText(get(&ZVPrice::tradeIn)));
    bool cpo = style && style->isCPO();
    privatePartyPriceLabel->setText(priceText(cpo ? get(&ZVPrice::cpo) : get(&ZVPrice::usedGRPPrivate)));
    dealerRetailPriceLabel->setText(priceText(get(&ZVPrice::usedGRPRetail)));
    fadeOutPriceLoadingView();
}

// First step of pricing a new vehicle. With an estimate the bottom panel is filled and the work
// ends here. Without one the MSRP panel is laid over it and a second request asks for the average
// price paid, under the same run number, so a change of style in between outdates the whole chain.
void ZVVehicleOverviewViewController::estimateReply(long run) {
    if (run != priceRun_) return;
    auto style = vehicle_->currentStyle();
    auto price = style ? style->price() : nullptr;
    auto estimate = price ? price->estimatedDealAnchorPrice() : std::nullopt;
    if (estimate) {
        estimatedDealAnchorPriceLabel->setText(priceText(estimate));
        // A missing savings value reads "N/A", never another style's figure.
        estimatedSavingsOffMSRPLabel->setText(priceText(price->estimatedDealAnchorSavings()));
        fadeOutPriceLoadingView();
        return;
    }
    // The panel is made visible under the cover, which stays until grpFallbackReply, so MSRP and
    // average price appear together.
    msrpPricingView->setHidden(false);
    // An MSRP below 1 counts as missing and reads "N/A".
    msrpLabel->setText(style && style->msrp() >= 1 ? priceText(static_cast<double>(style->msrp())) : "N/A");
    if (!style) return;
    ZVPricingRepository::sharedInstance()->calculateGRPWithCallbackAndCancellationKey(
        style, onMainForRun(self(), run, &ZVVehicleOverviewViewController::grpFallbackReply), self());
}

// Last step for a new vehicle without an estimate. A price record without a market price reads
// "N/A", and the cover goes all the same.
void ZVVehicleOverviewViewController::grpFallbackReply(long run) {
    if (run != priceRun_) return;
    auto style = vehicle_->currentStyle();
    auto price = style ? style->price() : nullptr;
    averagePricePaidLabel->setText(priceText(price ? price->grp() : std::nullopt));
    fadeOutPriceLoadingView();
}

void ZVVehicleOverviewViewController::fadeOutPriceLoadingView() {
    // The blocks hold the cover view itself and not the screen, so a running fade does not keep
    // the screen alive.
    auto cover = priceLoadingView;
    os::ViewAnimation::animateWithDuration(0.5, [cover] { cover->setAlpha(0); }, [cover](bool) { cover->setHidden(true); });
}

// The counts need no new request, since those for the trims and for the style ids are already
// held. Reloading the table applies them to the new selection, and only the prices are asked for
// again.
void ZVVehicleOverviewViewController::styleChanged() {
    reloadInventoryTable();
    syncStyleAndPrices();
    trackSelection();
}

// The table's height constraint must have its new constant before this is called. Running
// layoutPage inside the animation moves the table and everything below it in one motion.
void ZVVehicleOverviewViewController::animateTableResize(const os::Ref<os::TableView>& table) {
    auto me = self();
    os::ViewAnimation::animateWithDuration(0.5, [table, me] {
        table->layoutIfNeeded();
        me->layoutPage();
    });
}

void ZVVehicleOverviewViewController::reloadInventoryTable() {
    // The reload comes first because getTableViewHeight asks the table for its row counts, which
    // should be those of the new data.
    inventoryTableView->reloadData();
    inventoryTableViewHeightConstraint->setConstant(getTableViewHeight());
    animateTableResize(inventoryTableView);
}

// Needs a vehicle, which is dereferenced without a check. syncUI tests for one first, and the
// retry button is offered only after an earlier load. The query's state picks the service: grouped
// inventory for 0, used inventory for the rest.
void ZVVehicleOverviewViewController::loadInventoryCounts() {
    auto query = os::make<ZVInventoryQuery>(*vehicle_);
    std::shared_ptr<ZVInventoryService> service;
    if (query->publicationState != 0) service = ZVUsedInventoryService::sharedInstance();
    else service = ZVGroupedInventoryService::groupedInventoryServiceShared();
    std::weak_ptr<ZVVehicleOverviewViewController> weak = self();
    // Copied now, so the reply carries the number of the fill that asked for it. A retry does not
    // raise pageRun_ and belongs to the same fill.
    long run = pageRun_;
    service->getFacetsForVehicle(query, [weak, run](bool success, std::optional<ZVFacetDictionary> facets, std::int64_t total) {
        if (weak.expired()) return;  // no lock here: this thread must never hold the last reference
        // The facets are moved into the block because the reply's own parameters are gone by the
        // time it runs.
        os::DispatchQueue::main()->async([weak, run, success, facets = std::move(facets), total] {
            if (auto s = weak.lock()) s->inventoryCountsArrived(run, success, facets, total);
        });
    });
}

// The flag, the title and the colour change together here, so that what the button says agrees
// with what its tap does.
void ZVVehicleOverviewViewController::showInventoryCountFailed(bool failed) {
    inventoryCountFailed_ = failed;
    viewInventoryButton->setTitleForState(failed ? "TRY AGAIN" : "SEE ALL FOR SALE", os::ControlStateNormal);
    viewInventoryButton->setBackgroundColor(failed ? os::Color::fromHex(0x999999) : kOrange);
}

// Takes the trim facet for the rows and the styleId facet for the selected style's row. Without a
// trim facet the earlier rows stay. If facets came but styleId is not among them, the counts by
// style are emptied and the selected row reads 0.
void ZVVehicleOverviewViewController::inventoryCountsArrived(long run, bool success, std::optional<ZVFacetDictionary> facets,
                                                             std::int64_t total) {
    if (run != pageRun_) return;
    // A failed count states no number: the line says so, the rows keep what they showed.
    if (!success) {
        inventoryCountLabel->setText("Vehicles for sale near " + cityOrZip() + " could not be loaded.");
        showInventoryCountFailed(true);
        return;
    }
    showInventoryCountFailed(false);
    if (facets) {
        if (auto trims = facets->find("trim"); trims != facets->end()) {
            // A trim without a name makes no row (its cars stay in the total).
            inventoryCountsByTrim_.clear();
            // A name made only of spaces and tabs counts as no name.
            for (const auto& facet : trims->second)
                if (facet && facet->name().find_first_not_of(" \t") != std::string::npos) inventoryCountsByTrim_.push_back(facet);
            // Largest count first. Only the first two or three trims are shown, so this order
            // decides which ones are seen. The sort is stable: counts of 4, 9 and 9 become 9, 9
            // and 4, with the two nines in the order they arrived.
            os::stableSort(inventoryCountsByTrim_.begin(), inventoryCountsByTrim_.end(),
                           [](const os::Ref<ZVInventoryFacet>& a, const os::Ref<ZVInventoryFacet>& b) { return a->count() > b->count(); });
        }
        std::map<std::string, std::int64_t> byStyle;
        // Keyed by the facet's name, which the selected row later looks up with the style's
        // styleIdString().
        if (auto styles = facets->find("styleId"); styles != facets->end())
            for (const auto& f : styles->second) byStyle[f->name()] = f->count();
        inventoryCountsByStyle_ = std::move(byStyle);
    }
    inventoryCountLabel->setText(ZCTextUtil::countText(total, "vehicle", "vehicles") + " within " +
                                 std::to_string(ZVLocationSettings::sharedInstance()->searchRadius()) + " mi of " + cityOrZip());
    reloadInventoryTable();
}

void ZVVehicleOverviewViewController::loadNearestDealers() {
    std::weak_ptr<ZVVehicleOverviewViewController> weak = self();
    long run = pageRun_;
    // The success flag is left unnamed and unused: dealersArrived takes a missing list as the sign
    // of failure.
    ZVDealerRepository::sharedInstance()->loadNearestDealersForVehicleCallbackAndCancellationKey(
        vehicle_, [weak, run](bool, os::Ref<ZVDealerList> list) {
            if (auto s = weak.lock()) s->dealersArrived(run, list);
        }, self());
}

// After a failure dealers_ and the rows stay as they were and only the heading changes. dealers_
// is not set to null here, as the table methods dereference it without a check.
void ZVVehicleOverviewViewController::dealersArrived(long run, os::Ref<ZVDealerList> list) {
    if (run != pageRun_) return;
    // Without a list the request failed: the heading says so rather than claiming none.
    if (!list) {
        dealerNameLabel->setText("DEALERS COULD NOT BE LOADED");
        return;
    }
    // The list has to be in place before reloadData, because the row count and the cells are read
    // from it.
    dealers_ = list;
    if (list->totalCount() == 0) dealerNameLabel->setText("NO " + upper(vehicle_->make().value_or("")) + " DEALERS NEARBY");
    dealerTableView->reloadData();
    // The dealer table has no header or footer, so its height is just rows times row height, and
    // an empty list folds it to 0.
    dealerTableViewHeightConstraint->setConstant(static_cast<double>(list->dealers().size()) * ZVOverviewDealerTableViewCell::kHeight);
    animateTableResize(dealerTableView);
}

void ZVVehicleOverviewViewController::fillConsumerStars() {
    auto rating = vehicle_->averageRating();
    // Ratings below 1 count as none, so a 0.9, which stars() would round up to one star, shows the
    // empty state. The isfinite test is needed as well, because a NaN compares false with < 1 and
    // would pass.
    if (!rating || !std::isfinite(*rating) || *rating < 1) {
        consumerRatingLabel->setHidden(true);
        noConsumerReviewsImage->setHidden(false);
        consumerReviewsLabel->setText("SLOW DRIVERS, NO REVIEWS YET");
        consumerReviewsView->setUserInteractionEnabled(false);
        return;
    }
    consumerRatingLabel->setAttributedText(stars(*rating, 20, os::Color::withRGBA(0.6, 0.6, 0.6, 1)));
}

// One block shows all outcomes: a failed request, a review, and no review. It serves both the
// reply and the case where no editorial service is there. The tile is made tappable only when
// there is a review to open.
void ZVVehicleOverviewViewController::loadEditorialReview() {
    std::weak_ptr<ZVVehicleOverviewViewController> weak = self();
    auto show = [weak](ZVOverviewEditorial::Result result) {
        auto s = weak.lock();
        if (!s) return;
        if (result.failed) {
            // No grade to show: an empty letter, not a placeholder that reads as one.
            s->letterGradeLabel->setText("");
            s->zemvaleReviewLabel->setText("REVIEW COULD NOT BE LOADED");
            s->zemvaleReviewView->setUserInteractionEnabled(false);
        } else if (result.hasEditorial) {
            // A grade that did not come (a failed or cut-off grade reply) shows no letter.
            s->letterGradeLabel->setText(result.editorialGrade.value_or(""));
            s->letterGradeLabel->setTextColor(kGradeBlue);
            s->zemvaleReviewView->setUserInteractionEnabled(true);
        } else {
            s->letterGradeLabel->setText("A");
            s->letterGradeLabel->setTextColor(kPlaceholderGrey);
            s->zemvaleReviewLabel->setText("OUT DOING DONUTS, REVIEW TO COME");
            s->zemvaleReviewView->setUserInteractionEnabled(false);
        }
    };
    // Without the reviews subsystem the section reads as having no review.
    if (auto editorial = zvService<ZVOverviewEditorial>())
        editorial->loadEditorialReviewForVehicleWithCallbackAndCancellationKey(vehicle_, show, self());
    else
        show({});
}

// Adds 22 for the heading of section 1 if it has rows, 80 for each row and 142 for the table's
// header and footer. One selected style and two trims give 22 + 240 + 142 = 404. The 22 and the 80
// have to match the heights the delegate methods return, or the table, which does not scroll,
// would cut off its end.
double ZVVehicleOverviewViewController::getTableViewHeight() {
    long r0 = inventoryTableView->numberOfRowsInSection(0);
    long r1 = inventoryTableView->numberOfRowsInSection(1);
    return (r1 > 0 ? 22.0 : 0.0) + static_cast<double>(r0 + r1) * 80 + 142;
}

// In the inventory table section 0 holds the selected style and section 1 the trims; the dealer
// table has a single section.
long ZVVehicleOverviewViewController::numberOfSectionsInTableView(os::TableView& table) {
    return &table == inventoryTableView.get() ? 2 : 1;
}

long ZVVehicleOverviewViewController::tableViewNumberOfRowsInSection(os::TableView& table, long section) {
    if (&table != inventoryTableView.get()) return static_cast<long>(dealers_->dealers().size());
    bool selected = vehicle_ && vehicle_->selectedStyle();
    // The row of its own exists only for a new vehicle with a selected style; a used vehicle has
    // none even if a style is selected.
    if (section == 0) return selected && vehicle_->publicationState() == 0 ? 1 : 0;
    long trims = static_cast<long>(inventoryCountsByTrim_.size());
    // Keeps the table to three rows at most. With five trims a selection leaves room for two of
    // them, and without one three are shown.
    return std::min(trims, selected ? 2L : 3L);
}

std::optional<std::string> ZVVehicleOverviewViewController::tableViewTitleForHeaderInSection(os::TableView& table, long section) {
    // The heading depends on the same trim list as the rows of section 1, so the two appear and
    // vanish together.
    if (&table == inventoryTableView.get() && section == 1 && !inventoryCountsByTrim_.empty())
        return std::string(vehicle_ && vehicle_->selectedStyle() ? "OTHER AVAILABLE MODELS" : "MOST POPULAR MODELS");
    return std::string();
}

std::optional<double> ZVVehicleOverviewViewController::tableViewHeightForHeaderInSection(os::TableView& table, long section) {
    if (&table != inventoryTableView.get()) return 0.0;
    // The row count is asked of the data source method, so a section without rows also takes no
    // space for its heading, as getTableViewHeight assumes.
    return section == 1 && tableViewNumberOfRowsInSection(table, 1) > 0 ? 22.0 : 0.0;
}

std::optional<double> ZVVehicleOverviewViewController::tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath&) {
    return &table == inventoryTableView.get() ? ZVOverviewInventoryTableViewCell::kHeight : ZVOverviewDealerTableViewCell::kHeight;
}

void ZVVehicleOverviewViewController::tableViewWillDisplayHeaderViewForSection(os::TableView& table, os::View& view, long) {
    if (&table != inventoryTableView.get()) return;
    if (auto* header = dynamic_cast<os::TableViewHeaderFooterView*>(&view)) {
        header->textLabel()->setFont(os::Font::fontWithName("HelveticaNeue-Bold", 12));
        header->contentView()->setBackgroundColor(os::Color::white());
    }
}

// Reused cells still hold the texts of an earlier row, so a filled row sets each of its labels,
// with empty text for a missing value. If the table hands out no cell of the expected class, a
// plain one is returned instead of null.
os::Ref<os::TableViewCell> ZVVehicleOverviewViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                          const os::IndexPath& path) {
    if (&table == inventoryTableView.get()) {
        if (path.section == 0) {
            auto cell = std::dynamic_pointer_cast<ZVOverviewInventoryTableViewCell>(
                table.dequeueReusableCellWithIdentifier(ZVOverviewInventoryTableViewCell::kSelectedStyleCell));
            auto style = vehicle_->selectedStyle();
            // Without a selected style there is nothing to fill in, so the cell goes back as it
            // is.
            if (!cell || !style) return cell ? cell : os::make<os::TableViewCell>();
            auto trim = style->trim();
            cell->trimLabel()->setText(trim ? trim->name().value_or("") : "");
            cell->styleLabel()->setText(style->name().value_or(""));
            auto it = inventoryCountsByStyle_.find(style->styleIdString());
            // A style that is not among the counts reads "0".
            cell->inventoryCountLabel()->setText(it == inventoryCountsByStyle_.end() ? "0" : std::to_string(it->second));
            cell->setAccessibilityLabel("Selected Style Inventory Cell");
            return cell;
        }
        auto cell = std::dynamic_pointer_cast<ZVOverviewInventoryTableViewCell>(
            table.dequeueReusableCellWithIdentifier(ZVOverviewInventoryTableViewCell::kInventoryCell));
        if (!cell) return os::make<os::TableViewCell>();
        // The row number comes from the table, so it is checked against the list as it is now
        // before it is used as an index.
        if (path.row >= 0 && path.row < static_cast<long>(inventoryCountsByTrim_.size())) {
            const auto& facet = inventoryCountsByTrim_[static_cast<std::size_t>(path.row)];
            cell->trimLabel()->setText(facet->name());
            cell->inventoryCountLabel()->setText(std::to_string(facet->count()));
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ZVOverviewDealerTableViewCell>(
        table.dequeueReusableCellWithIdentifier(ZVOverviewDealerTableViewCell::kReuseIdentifier));
    if (!cell) return os::make<os::TableViewCell>();
    const auto& list = dealers_->dealers();
    if (path.row < 0 || path.row >= static_cast<long>(list.size())) return cell;
    const auto& dealer = list[static_cast<std::size_t>(path.row)];
    cell->dealerNameLabel()->setText(dealer->name().value_or(""));
    auto distance = dealer->formattedDistance();
    cell->distanceLabel()->setText(distance.empty() ? std::string() : distance + " mi");
    // A review count that cannot be turned into an integer is shown as 0 reviews.
    cell->reviewCountLabel()->setText(
        ZCTextUtil::countText(ZCJSONUtility::integerFromDouble(dealer->salesReviewsCount()).value_or(0), "review", "reviews"));
    // The rating is stored as text and its leading number is used. A dealer without one gets 0,
    // which shows as five empty stars.
    double rating = dealer->salesRating() ? os::leadingDouble(*dealer->salesRating()) : 0;
    cell->ratingsLabel()->setAttributedText(stars(rating, 17, os::Color::withRGBA(0.8, 0.8, 0.8, 1)));
    return cell;
}

void ZVVehicleOverviewViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    if (&table != dealerTableView.get()) return;
    const auto& list = dealers_->dealers();
    if (path.row < 0 || path.row >= static_cast<long>(list.size())) return;
    // Has to be stored before the segue starts, because prepareForSegue reads it for both the
    // title and the dealer it hands over.
    selectedDealer_ = list[static_cast<std::size_t>(path.row)];
    performSegueWithIdentifier("DealerDetailsSegue", os::SegueSender(std::static_pointer_cast<os::Object>(self())));
}

// The scroll view passed in is not looked at: a drag in any view that has this screen as its
// scroll delegate posts the notification.
void ZVVehicleOverviewViewController::scrollViewWillBeginDragging(os::ScrollView&) {
    os::NotificationCenter::defaultCenter()->post(kSwipeNotification, self());
}

// A number pad has no return key, so the bar's Done button is what ends the entry. The field keeps
// the bar and the bar keeps the block, hence the weak reference to the screen.
void ZVVehicleOverviewViewController::setupKeyboardAccessoryView() {
    std::weak_ptr<ZVVehicleOverviewViewController> weak = self();
    zipCodeTextField->setInputAccessoryView(ZCKeyboardBar::withDone(view()->frame().size.width, [weak] {
        if (auto s = weak.lock()) s->dismissKeyboard();
    }));
}

// Filters single edits only. The length of five is checked when editing ends, because a ZIP code
// being typed is shorter than that on the way.
bool ZVVehicleOverviewViewController::textFieldShouldChangeCharactersInRange(os::TextField&, os::TextRange range,
                                                                           const std::string& replacement) {
    return ZCZipEntryFilter::accepts(ZCZipEntryFilter::Rule::NonNegativeUpTo18Digits, range, replacement);
}

// The ZIP already there is selected, so that the digits typed replace it.
// It is scrolled up to show above the keyboard and its bar.
void ZVVehicleOverviewViewController::textFieldDidBeginEditing(os::TextField& field) {
    if (&field != zipCodeTextField.get()) return;
    field.setSelectedRange(os::TextRange{0, field.text().size()});
    if (scrollView) ZCKeyboardBar::revealAboveKeyboard(*scrollView, field, kScrollBottomInset);
}

// Takes back what revealing the field above the keyboard changed. With the smaller inset the page
// may be scrolled past its end, so the offset is clamped after the inset is set.
void ZVVehicleOverviewViewController::textFieldDidEndEditing(os::TextField& field) {
    if (&field != zipCodeTextField.get() || !scrollView) return;
    auto insets = scrollView->contentInset();
    insets.bottom = kScrollBottomInset;
    scrollView->setContentInset(insets);
    scrollView->setContentOffset(scrollView->clampedOffset(scrollView->contentOffset()));
}

bool ZVVehicleOverviewViewController::textFieldShouldReturn(os::TextField& field) {
    if (&field == zipCodeTextField.get()) dismissKeyboard();
    return true;
}

// A text that differs from the stored ZIP code, or any text when none is stored, goes through
// validation. An unchanged one is taken as confirmed at once: the page needs no refill, and only
// the use of the current location is switched off.
void ZVVehicleOverviewViewController::dismissKeyboard() {
    auto location = ZVLocationService::sharedInstance()->userLocation();
    auto stored = location ? location->zipCode() : std::nullopt;
    if (!stored || zipCodeTextField->text() != *stored) {
        validateAndUpdateRegion(zipCodeTextField->text());
    } else {
        ZVLocationSettings::sharedInstance()->setUseCurrentLocation(false);
        trackingService()->setTid("done");
    }
    // The field gives up the focus in both cases, even though the validation may still be running.
    zipCodeTextField->resignFirstResponder();
}

// The length is checked here, so that "1234" is refused without a request; whether five characters
// form a real ZIP code is left to ZVZipController. The blocks hold the screen strongly, so it
// lives until the answer has been handled.
void ZVVehicleOverviewViewController::validateAndUpdateRegion(const std::string& text) {
    auto me = self();
    if (characterCount(text) != 5) {
        // Posted and not shown at once, so that dismissKeyboard has taken the focus from the field
        // before the alert comes up.
        os::DispatchQueue::main()->async([me] { me->showInvalidZipAlert(); });
        return;
    }
    ZVZipController::sharedInstance()->validateAndSetZipWithCallback(text, [me](std::optional<os::Error> error) {
        os::DispatchQueue::main()->async([me, error] {
            if (error) {
                me->showInvalidZipAlert();
                return;
            }
            ZVLocationSettings::sharedInstance()->setUseCurrentLocation(false);
            me->trackingService()->setTid("done");
            // The counts, the dealers and the texts naming the place all depend on the ZIP code,
            // so the whole page is filled again, which also outdates the replies for the old one.
            me->syncUI();
        });
    });
}

// The title is more than text: alertViewClickedButtonAtIndex recognises this alert by it, so both
// use the same constant.
void ZVVehicleOverviewViewController::showInvalidZipAlert() {
    auto alert = os::make<os::AlertView>(std::string(kZipAlertTitle), std::string("Please enter a valid 5-digit ZIP code."),
                                         self(), std::string("Cancel"), std::vector<std::string>{"Try Again"});
    alert->show();
}

// The click handler tells alerts apart by title, so this one needs a title other than
// kZipAlertTitle for its button to do nothing further.
void ZVVehicleOverviewViewController::showLocationServiceAccessAlert() {
    auto me = self();
    os::DispatchQueue::main()->async([me] {
        auto alert = os::make<os::AlertView>(
            std::string("Location Service Access"),
            std::string("To use your current location, turn on Location Services for Zemvale in the Settings application."),
            me, std::string("OK"));
        alert->show();
    });
}

// Index 0 is Cancel and 1 is Try Again. Cancel puts the stored ZIP code back into the field. Try
// Again leaves the refused text there and reopens the field, where beginning to edit selects it
// for replacement.
void ZVVehicleOverviewViewController::alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) {
    if (alert.title() != std::optional<std::string>(kZipAlertTitle)) return;
    if (buttonIndex == 1) {
        zipCodeTextField->becomeFirstResponder();
    } else if (buttonIndex == 0) {
        auto location = ZVLocationService::sharedInstance()->userLocation();
        zipCodeTextField->setText(location ? location->zipCode().value_or("") : std::string());
        trackingService()->setTid("cancel");
    }
}

// Gives "model_year_indexnew" or "model_year_indexused"; without a vehicle it counts as new.
std::string ZVVehicleOverviewViewController::pageName() const {
    return std::string("model_year_index") + (vehicle_ && vehicle_->publicationState() != 0 ? "used" : "new");
}

// Called from viewWillAppear, so coming back from a pushed screen counts as another page entry.
// Without a vehicle nothing is sent.
void ZVVehicleOverviewViewController::trackScreen() {
    if (!vehicle_) return;
    auto event = ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), kEventTypePageEnter, ZVTrackedVehicleAdapter::wrap(vehicle_), nullptr, std::nullopt);
    os::Dictionary attributes;
    attributes.set("Make", os::Value(vehicle_->make().value_or("")));
    attributes.set("Model", os::Value(vehicle_->model().value_or("")));
    attributes.set("Year", os::Value(vehicle_->year().value_or("")));
    attributes.set("Submodel", os::Value(vehicle_->submodel().value_or("")));
    attributes.set("isNew", os::Value(vehicle_->publicationState() == 0 ? "yes" : "no"));
    os::kit::CrashReporter::sharedInstance()->logContentView("Vehicle Overview", "Research", "overviewPage_iPhone", attributes);
    trackingService()->trackEvent(event);
}

void ZVVehicleOverviewViewController::trackSelection() {
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), kEventTypeUserSelection, ZVTrackedVehicleAdapter::wrap(vehicle_), nullptr, std::nullopt));
}

// The pricing screen is looked up by a key, so this code does not depend on its class. It gets the
// vehicle and the recent vehicles only if it is a ZVVehicleContentController, and it gets them
// before it is pushed.
void ZVVehicleOverviewViewController::buildWithOptionsTapped() {
    auto factory = ZCComponentFactory::defaultFactory();
    auto pricing = factory ? factory->componentForKey<os::ViewController>("pricingController") : nullptr;
    if (!pricing) return;  // the pricing screen is not installed
    if (auto content = std::dynamic_pointer_cast<ZVVehicleContentController>(pricing)) {
        content->setCurrentVehicle(vehicle_);
        content->setVehicles(ZVVehicleRepository::sharedInstance()->recentVehicles());
    }
    pricing->setTitle(vehicle_ && vehicle_->publicationState() == 0 ? "Build with Options" : "Pricing & Appraisal");
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(pricing, true);
}

// Narrows the listings to what was tapped: the selected style's row filters by style id, a trim
// row by trim name and passes its count along. For any other segue nothing is preset and the full
// list opens.
void ZVVehicleOverviewViewController::prepareInventoryScreen(ZVInventoryPresetHolder& inventory,
                                                             const std::string& segue, const os::SegueSender& sender) {
    if (segue == "InventoryStyleSegue") {
        auto style = vehicle_ ? vehicle_->selectedStyle() : nullptr;
        if (style) inventory.setPreselectedFilters(ZVInventoryPresetHolder::Filters{{"styleId", {style->styleIdString()}}});
    } else if (segue == "InventoryTrimSegue") {
        // The sender is the tapped cell, and its row is the index into inventoryCountsByTrim_. If
        // the cell is no longer in the table or the list has become shorter, the screen opens
        // without a filter.
        auto cell = os::senderAs<os::TableViewCell>(sender);
        auto path = cell ? inventoryTableView->indexPathForCell(cell) : std::nullopt;
        if (!path || path->row < 0 || path->row >= static_cast<long>(inventoryCountsByTrim_.size())) return;
        const auto& facet = inventoryCountsByTrim_[static_cast<std::size_t>(path->row)];
        inventory.setPreselectedCount(static_cast<long>(facet->count()));
        inventory.setPreselectedFilters(ZVInventoryPresetHolder::Filters{{"trim", {facet->name()}}});
    }
}

// Hands each destination what it needs before it appears. Style selection is dealt with first
// because it has no row in kDestinations; the other segues are matched by name against that table,
// and an unknown name changes nothing.
void ZVVehicleOverviewViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) {
    const auto& id = segue.identifier();
    auto destination = segue.destinationViewController();
    if (!destination) return;
    if (id == "StyleSelectionSegue") {
        if (auto styles = std::dynamic_pointer_cast<ZVStyleSelectionViewController>(destination)) {
            styles->vehicle = vehicle_;
            styles->setDelegate(std::dynamic_pointer_cast<ZVStyleSelectionDelegate>(self()));
        }
        return;
    }
    for (const auto& row : kDestinations) {
        if (id != row.segue) continue;
        // Every destination of the vehicle gets it before it loads.
        if (id != "DealerDetailsSegue")
            if (auto holder = std::dynamic_pointer_cast<ZVVehicleHolder>(destination)) holder->setVehicle(vehicle_);
        // The dealer row has no title in the table, so the dealer's name is set on the next line;
        // a dealer without a name leaves the title alone.
        if (row.title) destination->setTitle(row.title);
        if (id == "DealerDetailsSegue" && selectedDealer_ && selectedDealer_->name()) destination->setTitle(*selectedDealer_->name());
        if (id == "DealerDetailsSegue")
            if (auto holder = std::dynamic_pointer_cast<ZVDealerHolder>(destination)) holder->setDealer(selectedDealer_);
        if (row.tid) trackingService()->setTid(row.tid);
        // The tracking id of a trim depends on the tapped row and cannot come from the table.
        // Numbering starts at 1, so row 0 gives "inventory_widget.trim_button.1".
        if (id == "InventoryTrimSegue") {
            auto cell = os::senderAs<os::TableViewCell>(sender);
            auto path = cell ? inventoryTableView->indexPathForCell(cell) : std::nullopt;
            if (path) trackingService()->setTid("inventory_widget.trim_button." + std::to_string(path->row + 1));
        }
        if (auto inventory = std::dynamic_pointer_cast<ZVInventoryPresetHolder>(destination))
            prepareInventoryScreen(*inventory, id, sender);
        return;
    }
}
