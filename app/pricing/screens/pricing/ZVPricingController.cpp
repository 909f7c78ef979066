/*
 * Runs the phone pricing screen: a table with a vehicle carousel on top and a header of style and
 * prices that pins while scrolling. buildNib makes the views and helper controllers and connects
 * them, and viewDidLoad lays the header, ZIP strip and shadow over the table. A new vehicle or
 * style goes through updateContent, which swaps the price strip and the table's source, loads the
 * style's options and then calls updatePricing. Edits that need new prices go through
 * schedulePricingUpdate, which merges quick changes into one request. Callbacks move to the main
 * queue and read the current vehicle and strip again, since both may have changed.
 */
#include "app/pricing/screens/pricing/ZVPricingController.h"

#include <algorithm>
#include <cmath>

#include "app/core/ZCDownloadQueue.h"
#include "app/core/ZCInjected.h"
#include "app/core/ZCJSONUtility.h"
#include "app/pricing/ZVPricingRepository.h"
#include "app/pricing/ZVStyleOption.h"
#include "app/pricing/screens/cells/ZVCPOTableController.h"
#include "app/pricing/screens/summary/ZVPriceSummaryController.h"
#include "app/pricing/screens/summary/ZVPriceView.h"
#include "app/pricing/screens/table/ZVMileageCell.h"
#include "app/pricing/screens/table/ZVNewAndUsedTableController.h"
#include "app/pricing/screens/tooltip/ZVToolTipController.h"
#include "app/selection/ZVStylePickerController.h"
#include "app/selection/ZVStyleView.h"
#include "app/selection/ZVTrackedVehicleAdapter.h"
#include "app/selection/ZVVehicleCarouselController.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/pricing/screens/zip/ZVZipView.h"
#include "app/pricing/screens/zip/ZVZipViewController.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/bars/ZCKeyboardToolbarController.h"
#include "app/widgets/scrolling/ZCScrollViewUtil.h"
#include "os/device/Device.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/Timer.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/TableView.h"
#include "os/ui/Toolbar.h"

namespace {

// The carousel, style bar, prices and ZIP strip stack to 112 + 44 + 60 + 44 = 260, the height
// buildNib gives the table's header view. Changing one moves the first table row with it.
constexpr double kCarouselHeight = 112;
constexpr double kStyleBarHeight = 44;
constexpr double kPricesHeight = 60;
constexpr double kZipHeight = 44;
constexpr double kToolbarHeight = 44;
const os::Color kBackground = os::Color::withWhite(0.93);
const os::Color kCaption = os::Color::withWhite(0.4);
const os::Color kDivider = os::Color::withWhite(0.85);

using Action = void (ZVPricingController::*)(const os::Ref<os::Object>&);

// An aggregate, so a list can give just a caption, or nothing at all, and leave the rest null.
// infoLabel is read only when info is set.
struct Slot {
    const char* caption = nullptr;  // none: the slot is left out
    Action info = nullptr;
    const char* infoLabel = nullptr;
};

// One header variant: a white strip of up to three prices, each under its caption, with the
// busy spinner over the centre price.
struct Variant {
    os::Ref<os::View> container;
    os::Ref<ZVPriceSummaryController> controller = os::make<ZVPriceSummaryController>();
    // In left-to-right order; empty when no slot of the variant has an explanation.
    std::vector<os::Ref<os::Button>> buttons;
};

// Taking the array by reference fixes its length at three when compiled. The strip comes back
// hidden, and updateContent shows the one that fits the vehicle.
Variant makeVariant(ZVPricingController& screen, double width, const Slot (&slots)[3]) {
    Variant variant;
    variant.container = os::make<os::View>(os::Rect(0, kStyleBarHeight, width, kPricesHeight));
    variant.container->setBackgroundColor(os::Color::white());
    variant.container->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleBottomMargin);
    variant.container->setHidden(true);
    // Whole units keep the edges sharp, and the last slot takes what is left: a width of 320 gives
    // 106, 106 and 108.
    const double slotWidth = std::floor(width / 3);
    os::Ref<ZVPriceView> prices[3];
    os::Weak<ZVPricingController> weak = screen.self<ZVPricingController>();
    for (int i = 0; i < 3; ++i) {
        if (!slots[i].caption) continue;
        const double x = i * slotWidth;
        const double w = i == 2 ? width - x : slotWidth;
        // The caption and its info button, centred together over the price.
        constexpr double kInfoSide = 20, kGap = 3;
        // The most a caption may take: in a slot of 106 that is 98, or 75 when the button and its
        // gap need 23.
        const double room = w - 8 - (slots[i].info ? kInfoSide + kGap : 0);
        auto caption = os::make<os::Label>(os::Rect(0, 7, room, 16));
        caption->setText(slots[i].caption);
        caption->setFont(os::Font::systemFont(11));
        caption->setTextColor(kCaption);
        caption->setTextAlignment(os::TextAlignment::Center);
        caption->setLineBreakMode(os::LineBreakMode::TruncateTail);
        // Rounded up so that a fraction does not cut the last letter, and capped so that a long
        // caption is truncated rather than running into its neighbour. In a slot of 106, a text
        // measuring 40.3 becomes 41; with its button the group is 64 wide and starts 21 in.
        const double captionWidth = std::min(room, std::ceil(caption->sizeThatFits({room, 16}).width));
        const double group = captionWidth + (slots[i].info ? kGap + kInfoSide : 0);
        const double left = x + (w - group) / 2;
        caption->setFrame(os::Rect(left, 7, captionWidth, 16));
        variant.container->addSubview(caption);
        if (slots[i].info) {
            auto info = os::Button::buttonWithType(os::ButtonType::InfoDark);
            info->setFrame(os::Rect(left + captionWidth + kGap, 5, kInfoSide, kInfoSide));
            info->setAccessibilityLabel(slots[i].infoLabel);
            // Copied out because slots refers to the caller's local array, which is gone by the
            // time the button is tapped.
            Action action = slots[i].info;
            info->addTarget(&screen, [weak, action](const os::Ref<os::Control>& sender, const os::Event*) {
                if (auto s = weak.lock()) (s.get()->*action)(sender);
            }, os::ControlEventTouchUpInside);
            variant.container->addSubview(info);
            variant.buttons.push_back(info);
        }
        prices[i] = ZVPriceView::priceView(os::Rect(x + 4, 25, w - 8, 28));
        variant.container->addSubview(prices[i]);
        // Drawn only between two filled neighbours, so a strip with a single price gets no
        // divider.
        if (i > 0 && slots[i - 1].caption) {
            auto divider = os::make<os::View>(os::Rect(x, 8, 1, kPricesHeight - 16));
            divider->setBackgroundColor(kDivider);
            variant.container->addSubview(divider);
        }
    }
    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    // 39 is the middle of the price row, which starts at 25 and is 28 high.
    spinner->setCenter(os::Point{width / 2, 39});
    spinner->setHidesWhenStopped(true);
    spinner->setHidden(true);
    variant.container->addSubview(spinner);
    // Slots left out are passed as null, as the first and third are in the certified variant.
    variant.controller->setOutlets(prices[0], prices[1], prices[2], variant.container, spinner);
    return variant;
}

// Rounds to the nearest mile before converting, so 41999.6 becomes 42000 instead of losing its
// fraction. No mileage stays no mileage.
std::optional<long> wholeMiles(std::optional<double> mileage) {
    if (!mileage) return std::nullopt;
    return ZCJSONUtility::integerFromDouble<long>(std::round(*mileage));
}

}  // namespace

// Registers the interface here so that loadView can find it. It is filed under kNibName whatever
// name was passed, so another name has to be registered elsewhere.
ZVPricingController::ZVPricingController(std::string nibName) : nibName_(std::move(nibName)) { registerNib(); }

// The offset observer holds a bare this, so it has to be removed in case the table outlives the
// controller. The flag keeps this from removing an observer that was never added, as when the view
// never loaded.
ZVPricingController::~ZVPricingController() {
    if (observingTable_ && table_) table_->removeObserver(this, "contentOffset");
    if (priceUpdateTimer_) priceUpdateTimer_->invalidate();
}

void ZVPricingController::registerNib() {
    // Each new controller comes through here, and the test keeps the builder registered just once.
    if (!os::Nib::hasNib(kNibName)) os::Nib::registerNib(kNibName, buildNib);
}

const os::Ref<ZCTrackingService>& ZVPricingController::trackingService() {
    return zcinject::orShared(trackingService_);
}

// Builds the whole view tree and the helper controllers for the given owner. An owner of another
// class gets an empty list and is left untouched.
std::vector<os::Ref<os::Object>> ZVPricingController::buildNib(const os::Ref<os::Object>& owner) {
    auto screenRef = os::cast<ZVPricingController>(owner);
    if (!screenRef) return {};
    auto& screen = *screenRef;
    // The button and toolbar closures below live in views that the screen owns, so they must not
    // own the screen in return.
    os::Weak<ZVPricingController> weak = screenRef;
    const os::Rect bounds = os::Device::currentDevice()->screenBounds();
    const double width = bounds.size.width;

    auto root = screen.makeRootView(bounds);
    root->setBackgroundColor(kBackground);

    // The table: its header room holds the carousel; the pinned header, the ZIP strip and the
    // shadow are laid over it when the view loads.
    auto table = os::make<os::TableView>(bounds, os::TableViewStyle::Plain);
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setBackgroundColor(kBackground);
    // Reserves the full 260 though only the carousel and its index label sit in it. The blank
    // lower part is where the header and ZIP strip are laid, so they do not cover the first row.
    auto top = os::make<os::View>(os::Rect(0, 0, width, kCarouselHeight + kStyleBarHeight + kPricesHeight + kZipHeight));
    top->setBackgroundColor(os::Color::white());
    auto carousel = os::make<ZCCarouselView>(os::Rect(0, 0, width, kCarouselHeight));
    carousel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    carousel->setBackgroundColor(os::Color::white());
    top->addSubview(carousel);
    auto indexLabel = os::make<os::Label>(os::Rect(width - 52, kCarouselHeight - 20, 44, 16));
    indexLabel->setFont(os::Font::systemFont(11));
    indexLabel->setTextColor(kCaption);
    indexLabel->setTextAlignment(os::TextAlignment::Right);
    indexLabel->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    top->addSubview(indexLabel);
    table->setTableHeaderView(top);
    root->addSubview(table);

    // The header: the style bar over the price strip of the variant in force; the picker's list
    // opens below the bar and covers the prices.
    auto header = os::make<os::View>(os::Rect(0, 0, width, kStyleBarHeight + kPricesHeight));
    header->setBackgroundColor(os::Color::white());
    header->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto bar = os::make<ZVStyleView>(os::Rect(0, 0, width, kStyleBarHeight));
    bar->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto trim = os::make<os::Label>(os::Rect(12, 4, width - 24, 16));
    trim->setFont(os::Font::systemFont(12));
    trim->setLineBreakMode(os::LineBreakMode::TruncateTail);
    auto name = os::make<os::Label>(os::Rect(12, 21, width - 24, 19));
    name->setFont(os::Font::boldSystemFont(15));
    name->setLineBreakMode(os::LineBreakMode::TruncateTail);
    bar->addSubview(trim);
    bar->addSubview(name);
    bar->setTrimLabel(trim);
    bar->setStyleLabel(name);
    header->addSubview(bar);

    using C = ZVPricingController;
    const Slot newSlots[3] = {{"Invoice"}, {"GRP", &C::grpToolTipPressed, "GRP info"}, {"MSRP"}};
    const Slot usedSlots[3] = {{"Trade-In", &C::tradeInToolTipPressed, "Trade-In info"},
                               {"Private Party", &C::privatePartyToolTipPressed, "Private Party info"},
                               {"Dealer Retail", &C::dealerRetailToolTipPressed, "Dealer Retail info"}};
    // Empty outer slots keep the one price in the middle third, right under the spinner.
    const Slot cpoSlots[3] = {{}, {"Certified Price"}, {}};
    auto newVariant = makeVariant(screen, width, newSlots);
    auto usedVariant = makeVariant(screen, width, usedSlots);
    auto cpoVariant = makeVariant(screen, width, cpoSlots);
    // The three strips share one frame and are all hidden at first, so just one of them may be
    // shown at a time.
    for (auto* v : {&newVariant, &usedVariant, &cpoVariant}) {
        header->addSubview(v->container);
        for (auto& b : v->buttons) screen.infoButtons_.push_back(b);
    }
    // Starts with no height and is added after the price strips, so a list that opens in it lies
    // over the prices.
    auto holder = os::make<os::View>(os::Rect(0, kStyleBarHeight, width, 0));
    holder->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    header->addSubview(holder);

    auto zip = ZVZipView::zipView();
    zip->setFrame(os::Rect(0, 0, width, kZipHeight));
    zip->setAutoresizingMask(os::AutoresizingFlexibleWidth);

    auto shadow = os::make<os::ImageView>(os::ImageRegistry::imageNamed("StyleBarShadow.png"));
    // Keeps the image's own height and stretches just the width.
    auto shadowFrame = shadow->frame();
    shadowFrame.size.width = width;
    shadow->setFrame(shadowFrame);
    shadow->setAutoresizingMask(os::AutoresizingFlexibleWidth);

    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    // The header room ends at 260, so the spinner is centred at 300, over the first rows.
    spinner->setCenter(os::Point{width / 2, top->frame().maxY() + 40});
    spinner->setHidesWhenStopped(true);
    spinner->setHidden(true);
    spinner->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin);
    // Added to the root, not the table, so it does not move with scrolling.
    root->addSubview(spinner);

    // Done and Cancel, moved up with the keyboard.
    auto toolbar = os::make<os::Toolbar>(os::Rect(0, bounds.size.height - kToolbarHeight, width, kToolbarHeight));
    toolbar->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    toolbar->setTranslucent(false);
    toolbar->setHidden(true);
    auto cancel = os::make<os::BarButtonItem>(os::BarButtonSystemItem::Cancel, [weak](os::BarButtonItem& item) {
        if (auto s = weak.lock()) s->keyboardToolbarCancelPressed(item.self<os::Object>());
    });
    auto done = os::make<os::BarButtonItem>(os::BarButtonSystemItem::Done, [weak](os::BarButtonItem& item) {
        if (auto s = weak.lock()) s->keyboardToolbarDonePressed(item.self<os::Object>());
    });
    toolbar->setItems({cancel, os::make<os::BarButtonItem>(os::BarButtonSystemItem::FlexibleSpace), done});
    root->addSubview(toolbar);

    // The controller objects and their connections.
    auto carouselController = ZVVehicleCarouselController::create();
    carouselController->setVehicleCarousel(carousel);
    carouselController->setVehicleIndexLabel(indexLabel);
    carouselController->setDelegate(screenRef);
    // No interface file wakes this object, so it is done by hand, after its views and delegate
    // have been set.
    carouselController->awakeFromNib();

    auto picker = os::make<ZVStylePickerController>();
    picker->setExpandedView(header);
    picker->setScrollView(table);
    picker->setStyleView(bar);
    picker->setStayingInPlaceView(carousel);
    picker->setContainerView(table);
    picker->setHolderView(holder);
    // The same spinner also goes to the used-and-new table controller and to the screen, so
    // stopping it in one place stops it for all three.
    picker->setActivityIndicator(spinner);
    picker->setDelegate(screenRef);

    auto toolTips = os::make<ZVToolTipController>();
    auto cpoTable = os::make<ZVCPOTableController>();
    auto usedAndNew = os::make<ZVNewAndUsedTableController>();
    usedAndNew->setDelegate(screenRef);
    usedAndNew->setTable(table);
    usedAndNew->setController(screenRef);
    usedAndNew->setActivityIndicator(spinner);
    usedAndNew->setHeaderView(header);
    usedAndNew->setView(root);
    usedAndNew->setToolTipController(toolTips);

    auto keyboard = os::make<ZCKeyboardToolbarController>();
    keyboard->setKeyboardToolbar(toolbar);
    keyboard->setDelegate(screenRef);

    auto zipController = os::make<ZVZipViewController>(zip);
    zipController->setDelegate(screenRef);

    // This is what makes isViewLoaded true, which loadView tests once the builder has run.
    screen.setView(root);
    screen.activityIndicator_ = spinner;
    screen.vehicleCarousel_ = carousel;
    screen.headerView_ = header;
    screen.table_ = table;
    screen.zipView_ = zip;
    screen.styleView_ = bar;
    screen.styleShadow_ = shadow;
    screen.keyboardToolbar_ = toolbar;
    screen.vehicleCarouselController_ = carouselController;
    screen.stylePickerController_ = picker;
    screen.priceNewSummaryController_ = newVariant.controller;
    screen.usedPriceSummaryController_ = usedVariant.controller;
    screen.cpoPriceSummaryController_ = cpoVariant.controller;
    screen.cpoTableController_ = cpoTable;
    screen.usedAndNewTableController_ = usedAndNew;
    screen.keyboardToolbarController_ = keyboard;
    screen.zipController_ = zipController;
    screen.toolTipController_ = toolTips;
    // The header, the strip and the shadow are top-level views, placed in the table by viewDidLoad.
    return {root,     header,     zip,      shadow,        carouselController,
            picker,   newVariant.controller, usedVariant.controller, cpoVariant.controller, cpoTable,
            usedAndNew, keyboard, zipController, toolTips};
}

// Falls back to the plain view when no interface is found or its builder set no view. table_ is
// then null, and viewDidLoad stops early.
void ZVPricingController::loadView() {
    if (auto nib = os::Nib::nibWithName(nibName_)) nib->instantiateWithOwner(self<ZVPricingController>());
    if (!isViewLoaded()) os::ViewController::loadView();
}

unsigned ZVPricingController::supportedInterfaceOrientations() const { return os::InterfaceOrientationMaskPortrait; }

// Null both without a vehicle and with a vehicle whose style has not been chosen; callers treat
// the two alike.
os::Ref<ZVStyle> ZVPricingController::selectedStyle() const {
    return currentVehicle_ ? currentVehicle_->selectedStyle() : nullptr;
}

void ZVPricingController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    if (!table_) return;
    // The table's delegate is one of two helper controllers, or none, so scrolling is followed
    // through the offset instead. The initial flag runs the closure at once, which puts the header
    // in its place before any scrolling.
    table_->addObserver(this, "contentOffset", {.initial = true}, [this](const std::string&, os::Object&) {
        scrollViewDidScroll(*table_);
    });
    observingTable_ = true;
    table_->setAccessibilityLabel("Pricing Table");
    ZCScrollViewUtil::setScrollsToTopExclusiveRootView(table_, view());

    // The carousel starts at the top of the table's content, so its bottom, 112, can be used
    // directly as a position in the table.
    const double carouselBottom = vehicleCarousel_ ? vehicleCarousel_->frame().maxY() : 0;
    if (headerView_) {
        auto frame = headerView_->frame();
        frame.origin.y = carouselBottom;
        headerView_->setFrame(frame);
    }
    if (zipView_ && headerView_) {
        auto frame = zipView_->frame();
        // The header is 104 high, so the strip goes from 216 to 260, where the reserved room ends.
        frame.origin.y = headerView_->frame().maxY();
        zipView_->setFrame(frame);
    }
    // Added before the header, so that the pinned header slides over the ZIP strip and not under
    // it.
    if (zipView_) table_->addSubview(zipView_);
    if (headerView_) table_->addSubview(headerView_);
    if (styleShadow_) {
        auto frame = styleShadow_->frame();
        frame.origin.x = 0;
        // The shadow's lower edge meets the header's top edge.
        frame.origin.y = (headerView_ ? headerView_->frame().origin.y : 0) - frame.size.height;
        styleShadow_->setFrame(frame);
        table_->addSubview(styleShadow_);
    }

    if (vehicleCarouselController_) {
        vehicleCarouselController_->setVehicles(vehicles_);
        vehicleCarouselController_->setCurrentVehicle(currentVehicle_);
    }
    updateContent();
    // The picker is a helper and not the screen on display, so the event is passed on by hand,
    // after the content has been set.
    if (stylePickerController_) stylePickerController_->viewDidLoad();
}

// The prompt waits until the screen is on display, and the picker gets its vehicle first because
// the prompt is about that vehicle.
void ZVPricingController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    if (!stylePickerController_) return;
    stylePickerController_->setVehicle(currentVehicle_);
    stylePickerController_->promptForStyleIfRequired();
}

void ZVPricingController::viewWillDisappear(bool animated) {
    os::ViewController::viewWillDisappear(animated);
    // Both repository calls pass this controller as their cancellation key, so this drops the
    // downloads that the screen started.
    ZCDownloadQueue::cancelAllWithKeyShared(self<os::Object>());
}

// Picks the strip by state: 0 new, 1 used, 2 certified. No vehicle or another state gives null,
// and the screen then shows no strip.
os::Ref<ZVPriceSummaryController> ZVPricingController::priceSummaryControllerForCurrentVehicle() const {
    if (!currentVehicle_) return nullptr;
    switch (currentVehicle_->publicationState()) {
        case 0: return priceNewSummaryController_;
        case 1: return usedPriceSummaryController_;
        case 2: return cpoPriceSummaryController_;
        default: return nullptr;
    }
}

// Brings the strip, table and ZIP field in line with the current vehicle and style, then starts
// the option load. Without a style it empties the table and stops there, so nothing is loaded and
// no page event is sent.
void ZVPricingController::updateContent() {
    auto style = selectedStyle();
    if (zipController_) {
        zipController_->viewDidLoad();
        zipController_->setZipFieldEnabled(style != nullptr);
    }
    if (currentPriceSummaryController_) {
        // Pricing answers touch only the strip that is current when they arrive, so the outgoing
        // one must have its spinner stopped here or it would go on turning.
        currentPriceSummaryController_->stopActivityAnimation();
        currentPriceSummaryController_->hide();
    }
    currentPriceSummaryController_ = priceSummaryControllerForCurrentVehicle();
    if (currentPriceSummaryController_) {
        currentPriceSummaryController_->stopActivityAnimation();
        currentPriceSummaryController_->show();
        currentPriceSummaryController_->setStyle(style);
    }
    if (!table_) return;
    if (!style) {
        // Source and delegate are cleared before the reload, so the table asks nobody and drops
        // the rows of the former style.
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
        table_->reloadData();
        return;
    }
    startActivityIndicator();
    if (style->isCPO()) {
        // The style is set before the table gets its source, so the first question about rows
        // already meets the new style.
        cpoTableController_->setStyle(style);
        table_->setDataSource(cpoTableController_);
        table_->setDelegate(cpoTableController_);
    } else {
        usedAndNewTableController_->setStyle(style);
        table_->setDataSource(usedAndNewTableController_);
        table_->setDelegate(usedAndNewTableController_);
    }
    os::Weak<ZVPricingController> weak = self<ZVPricingController>();
    // Weak, so a pending load does not keep alive a style the screen has dropped.
    os::Weak<ZVStyle> weakStyle = style;
    ZVPricingRepository::sharedInstance()->loadStyleConfigWithCallbackAndCancellationKey(
        style,
        [weak, weakStyle] {
            os::DispatchQueue::main()->async([weak, weakStyle] {
                auto s = weak.lock();
                if (!s) return;
                s->stopActivityIndicator();
                if (auto table = s->usedAndNewTableController_) {
                    auto loaded = weakStyle.lock();
                    // The flag is changed only if the table still shows the style that was loaded.
                    // After a quick switch the late answer belongs to another style and must not
                    // mark this one. Options still null after the load count as a failed load.
                    if (loaded && table->style() == loaded) table->setOptionsLoadFailed(!loaded->options());
                    // Loaded options change the rows, so sizes worked out before them no longer
                    // hold and must go before the reload.
                    table->invalidateSizeCache();
                }
                if (s->table_) s->table_->reloadData();
                // Prices the style selected now, which need not be the one whose options have just
                // arrived.
                s->updatePricing();
            });
        },
        self<os::Object>());
    trackScreen();
}

// The answer carries no prices: the callback tells the strip to update itself from its style.
// Starting the spinner first shows the old figures as pending.
void ZVPricingController::updatePricing() {
    auto style = selectedStyle();
    if (!style) {
        // Nothing to price: the repository would not call back.
        if (currentPriceSummaryController_) currentPriceSummaryController_->stopActivityAnimation();
        return;
    }
    if (currentPriceSummaryController_) currentPriceSummaryController_->startActivityAnimation();
    os::Weak<ZVPricingController> weak = self<ZVPricingController>();
    ZVPricingRepository::sharedInstance()->calculateGRPWithCallbackAndCancellationKey(
        style,
        [weak] {
            os::DispatchQueue::main()->async([weak] {
                auto s = weak.lock();
                // Looked up on arrival rather than captured, since another vehicle may have
                // brought in another strip, or none.
                if (!s || !s->currentPriceSummaryController_) return;
                s->currentPriceSummaryController_->stopActivityAnimation();
                s->currentPriceSummaryController_->update();
            });
        },
        self<os::Object>());
}

// Waits for a pause in the edits. Each call cancels the pending timer and starts a new one, so
// three quick taps lead to one request, kPricingUpdateDelay after the last. The spinner starts at
// once, so the wait is visible.
void ZVPricingController::schedulePricingUpdate() {
    if (currentPriceSummaryController_) currentPriceSummaryController_->startActivityAnimation();
    if (priceUpdateTimer_) priceUpdateTimer_->invalidate();
    os::Weak<ZVPricingController> weak = self<ZVPricingController>();
    priceUpdateTimer_ = os::Timer::scheduledTimer(kPricingUpdateDelay, false, [weak](os::Timer& timer) {
        if (auto s = weak.lock()) s->pricingTimerFired(timer);
    });
}

void ZVPricingController::pricingTimerFired(os::Timer& timer) {
    // Clears the field only if it still holds this timer; a newer one must stay there so that it
    // can be cancelled.
    if (priceUpdateTimer_.get() == &timer) priceUpdateTimer_.reset();
    updatePricing();
}

void ZVPricingController::startActivityIndicator() {
    if (!activityIndicator_) return;
    // Made visible explicitly, because the spinner is created hidden and stopActivityIndicator
    // hides it again.
    activityIndicator_->setHidden(false);
    activityIndicator_->startAnimating();
}

void ZVPricingController::stopActivityIndicator() {
    if (!activityIndicator_) return;
    activityIndicator_->stopAnimating();
    activityIndicator_->setHidden(true);
}

// Rows the table adds later can end up above the strips, so edits that may redraw rows call this.
void ZVPricingController::ensureHeaderIsVisible() {
    if (!table_) return;
    // The order matters: the header comes after the ZIP strip and so stays above it, with the
    // shadow on top. A view that is not in the table at the moment is skipped.
    for (const os::Ref<os::View>& v : {os::Ref<os::View>(zipView_), headerView_, os::Ref<os::View>(styleShadow_)})
        if (v && v->superview().get() == table_.get()) table_->bringSubviewToFront(v);
}

void ZVPricingController::scrollViewDidScroll(os::ScrollView& scrollView) {
    if (!headerView_ || !vehicleCarousel_) return;
    auto frame = headerView_->frame();
    // Takes the lower of the two places: at an offset of 50 the header stays at 112 under the
    // carousel, and at 300 it moves to 300, the top of the visible part. A bounce to -30 leaves it
    // at 112.
    frame.origin.y = std::max(vehicleCarousel_->frame().maxY(), scrollView.contentOffset().y);
    headerView_->setFrame(frame);
}

// ---- Changes ----

void ZVPricingController::didChangeVehicle(const os::Ref<ZVVehicle>& vehicle) {
    // Sent before currentVehicle_ changes, so the event carries the vehicle being swiped away.
    trackSwipe();
    currentVehicle_ = vehicle;
    updateContent();
    if (!stylePickerController_) return;
    stylePickerController_->setVehicle(vehicle);
    stylePickerController_->promptForStyleIfRequired();
}

// The picker shares this spinner, so a load still running must not leave it turning as the list
// opens.
void ZVPricingController::willShowPicker() { stopActivityIndicator(); }

// Empties the table first, so no row of the former style is drawn during the switch. The argument
// goes to tracking only; the content comes from selectedStyle(), so the pick must already be
// stored on the vehicle when this is called.
void ZVPricingController::didPickStyle(const os::Ref<ZVStyle>& style) {
    if (table_) {
        table_->setDelegate(nullptr);
        table_->setDataSource(nullptr);
        table_->reloadData();
    }
    if (vehicleCarouselController_) vehicleCarouselController_->didChangeStyle();
    updateContent();
    trackStyleSelected(style);
}

void ZVPricingController::didSelectGRPCondition() {
    schedulePricingUpdate();
    ensureHeaderIsVisible();
}

// Updates the strip directly, without a request or a delay, unlike a used option, which needs new
// prices.
void ZVPricingController::didSelectOption(const os::Ref<ZVStyleOption>& option) {
    if (currentPriceSummaryController_) currentPriceSummaryController_->update();
    ensureHeaderIsVisible();
    trackOptionSelect(option);
}

void ZVPricingController::didSelectUsedOption(const os::Ref<ZVStyleOption>& option) {
    schedulePricingUpdate();
    ensureHeaderIsVisible();
    trackOptionSelect(option);
}

void ZVPricingController::didTapInfoCell() { ensureHeaderIsVisible(); }

void ZVPricingController::didUpdateZipCode() {
    // Content tied to the old ZIP goes before the repricing is scheduled, so the new prices are
    // not mixed with it.
    ZVVehicleRepository::sharedInstance()->clearZipRelatedContent();
    schedulePricingUpdate();
}

// ---- Keyboard ----

os::Ref<os::TableViewCell> ZVPricingController::mileageCell() const {
    // Row 1 of section 1 by fixed position. Null when that row is off screen, and callers also
    // cast the result, so a cell of another kind counts as none.
    return table_ ? table_->cellForRowAtIndexPath(os::IndexPath{1, 1}) : nullptr;
}

void ZVPricingController::willShowKeyboardWithToolbar(const os::Rect& keyboard, const os::Ref<os::Toolbar>& toolbar) {
    if (!table_) return;
    const double toolbarHeight = toolbar ? toolbar->frame().size.height : 0;
    auto size = table_->contentSize();
    // Makes the content longer by the covered height, so that the last rows can be scrolled above
    // the keyboard: 216 + 44 adds 260. willHideKeyboardWithToolbar takes the same amount off
    // again, so the two must come in pairs with equal sizes.
    size.height += keyboard.size.height + toolbarHeight;
    table_->setContentSize(size);
    const double carouselBottom = vehicleCarousel_ ? vehicleCarousel_->frame().maxY() : 0;
    if (zipView_ && zipView_->isActive()) {
        // With the carousel ending at 112 the offset is 102, so the header still sits in its own
        // place and the ZIP strip right below it stays in view.
        table_->setContentOffsetAnimated(os::Point{0, carouselBottom - 10}, true);
        return;
    }
    // With no ZIP entry under way, the mileage field is taken to be the one being edited.
    if (auto cell = os::cast<ZVMileageCell>(mileageCell())) cell->didBecomeActive();
    // 112 + 65 = 177, past the point where the header pins, so the carousel is gone and the rows
    // have more room.
    table_->setContentOffsetAnimated(os::Point{0, carouselBottom + 65}, true);
}

void ZVPricingController::willHideKeyboardWithToolbar(const os::Rect& keyboard, const os::Ref<os::Toolbar>& toolbar) {
    if (!table_) return;
    const double toolbarHeight = toolbar ? toolbar->frame().size.height : 0;
    auto size = table_->contentSize();
    size.height -= keyboard.size.height + toolbarHeight;
    table_->setContentSize(size);
}

// One toolbar serves both fields, so an active ZIP entry is dealt with first. Otherwise the
// mileage is taken, which needs a used vehicle with a selected style.
void ZVPricingController::keyboardToolbarDonePressed(const os::Ref<os::Object>&) {
    if (zipView_ && zipView_->isActive()) {
        if (zipController_) zipController_->didUpdateZipCode();
        return;
    }
    auto style = selectedStyle();
    if (!currentVehicle_ || !currentVehicle_->isUsed() || !style) return;
    auto cell = os::cast<ZVMileageCell>(mileageCell());
    if (!cell) {
        // The row has left the screen: nothing to read, the editing still ends.
        if (table_) table_->endEditing(true);
        return;
    }
    if (auto mileage = cell->mileage()) {
        // Stored on the style before pricing, because the request is given the style and not the
        // mileage.
        style->setMileage(static_cast<double>(*mileage));
        // Priced now: a repricing still pending would only send the same request again.
        if (priceUpdateTimer_) {
            priceUpdateTimer_->invalidate();
            priceUpdateTimer_.reset();
        }
        updatePricing();
    } else {
        // Nothing readable was typed, so the field goes back to the mileage the style holds, and
        // no request is sent.
        cell->setMileage(wholeMiles(style->mileage()));
    }
    cell->resignKeyboard();
}

// Checks in the same order as Done, but leaves the style as it is and starts no pricing.
void ZVPricingController::keyboardToolbarCancelPressed(const os::Ref<os::Object>&) {
    if (zipView_ && zipView_->isActive()) {
        if (zipController_) zipController_->didCancelZipCode();
        return;
    }
    auto cell = os::cast<ZVMileageCell>(mileageCell());
    if (!cell) {
        // The cell may have scrolled away while its field was being edited, so the editing is
        // ended through the table.
        if (table_) table_->endEditing(true);
        return;
    }
    cell->setMileage(wholeMiles(currentVehicle_ ? currentVehicle_->mileage() : std::nullopt));
    cell->resignKeyboard();
}

// ---- Price explanations ----

void ZVPricingController::showToolTip(const char* title, const char* body) {
    // Tests that the view is loaded first, since asking for view() would otherwise load it.
    if (toolTipController_ && isViewLoaded()) toolTipController_->presentInViewWithTitleAndBody(view(), title, body);
}

// These handlers share the signature of Action, so buildNib can store them as member pointers in
// its slots.
void ZVPricingController::grpToolTipPressed(const os::Ref<os::Object>&) { showToolTip(kGRPTitle, kGRPBody); }
void ZVPricingController::tradeInToolTipPressed(const os::Ref<os::Object>&) { showToolTip(kTradeInTitle, kTradeInBody); }
void ZVPricingController::privatePartyToolTipPressed(const os::Ref<os::Object>&) {
    showToolTip(kPrivatePartyTitle, kPrivatePartyBody);
}
void ZVPricingController::dealerRetailToolTipPressed(const os::Ref<os::Object>&) {
    showToolTip(kDealerRetailTitle, kDealerRetailBody);
}

// ---- Tracking ----

std::string ZVPricingController::trackingPageName() const {
    // Only state 0 counts as new; a certified vehicle, and also a missing one, reports the used
    // page.
    return std::string(currentVehicle_ && currentVehicle_->publicationState() == 0 ? "new" : "used") +
           "_model_mydp_pricing";
}

// The screen's events all pass through here and take the page name and vehicle at the moment of
// the call, so callers must track before or after changing the vehicle as the event requires.
void ZVPricingController::track(const ZCTrackingName& eventType, std::optional<os::Dictionary> params) {
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        trackingPageName(), eventType, ZVTrackedVehicleAdapter::wrap(currentVehicle_), nullptr, std::move(params)));
}

void ZVPricingController::trackScreen() { track(kEventTypePageEnter); }

void ZVPricingController::trackSwipe() { track(kEventTypeSwipe); }

void ZVPricingController::trackOptionSelect(const os::Ref<ZVStyleOption>& option) {
    os::Dictionary params;
    // Both values are sent as text. A null option is reported as unchecked with an empty id rather
    // than left out.
    params.set("checked_flag", os::Value(std::string(option && option->selected() ? "1" : "0")));
    params.set("option_id", os::Value(option ? option->optionId() : std::string()));
    track(kEventTypeCheckUncheck, std::move(params));
}

// Reports just that a style was picked; the style itself is not put in the parameters.
void ZVPricingController::trackStyleSelected(const os::Ref<ZVStyle>&) {
    track(kEventTypeUserSelection, os::Dictionary{{"name", os::Value(std::string("style_selection"))}});
}
