/*
 * Lets the user configure a style and see its price: options, mileage, ZIP code and the new/used
 * choice feed one repricing path. updateContent picks the summary and asks for the configuration,
 * didLoadStyleConfig fills the tables and asks for the price, and didUpdatePricing shows it. Later
 * edits mostly go through schedulePricingUpdate, whose timer merges quick changes into one
 * request. The style holds the shared state, so handlers write to it before they refresh or
 * reprice. buildView must run before viewDidLoad, which uses the controllers it creates without
 * checking them.
 */
#include "app/research/pricing/ZHPricingPage.h"

#include <cmath>

#include "app/core/ZCJSONUtility.h"
#include "app/finder/model/ZHStyle.h"
#include "app/pricing/ZVPrice.h"
#include "app/pricing/ZVStyleOption.h"
#include "app/pricing/screens/summary/ZVForecastView.h"
#include "app/pricing/screens/summary/ZVPriceSummaryController.h"
#include "app/pricing/screens/table/ZVMileageCell.h"
#include "app/pricing/screens/table/ZVNewAndUsedTableController.h"
#include "app/pricing/screens/zip/ZVZipView.h"
#include "app/pricing/screens/zip/ZVZipViewController.h"
#include "app/research/pricing/ZHPriceStep.h"
#include "app/research/pricing/ZHSelectedOptionsTableController.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/widgets/bars/ZCKeyboardBar.h"
#include "app/widgets/bars/ZCKeyboardToolbarController.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/base/Log.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/Timer.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Label.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/Toolbar.h"

namespace {

// The columns fit the page width with a margin of 10: the left one spans 10 to 350, the right one
// 366 to 718 of 728.
constexpr double kPricingPageWidth = 728, kPricingPageHeight = 790;
constexpr double kPricingLeftWidth = 340, kPricingRightX = 366, kPricingRightWidth = 352;
constexpr double kPricingZipHeight = 44, kPricingPricesHeight = 60, kPricingForecastHeight = 64;
constexpr double kPricingToggleHeight = 44;

// Rounds before converting, so 12000.6 miles becomes 12001 and not 12000. No mileage stays no
// mileage, which is not the same as zero.
std::optional<long> pricingPageMiles(std::optional<double> mileage) {
    if (!mileage) return std::nullopt;
    return ZCJSONUtility::integerFromDouble<long>(std::round(*mileage));
}

}  // namespace

// The run loop can hold a scheduled timer beyond the page's life, so it is stopped here. Its
// callback has only a weak reference to the page.
ZHPricingPage::~ZHPricingPage() {
    if (priceUpdateTimer_) priceUpdateTimer_->invalidate();
}

void ZHPricingPage::viewDidLoad() {
    ZHStylePageController::viewDidLoad();
    // Both table controllers get the style before updateContent asks for its configuration:
    // didLoadStyleConfig compares the table's style with the page's.
    priceTableController_->setStyle(style());
    selectedOptionsTableController_->setStyle(style());
    if (auto table = selectedOptionsTable()) table->setAccessibilityLabel("SelectedOptionsTable");
    if (auto toolbar = keyboardToolbar()) {
        ZCKeyboardBar::style(*toolbar);
        if (auto zip = zipView()) zip->setKeyboardToolbar(toolbar);
    }
    // Any selected state other than 0 counts as used, as in priceSummaryControllerForCurrentStyle,
    // so toggle and summary agree.
    if (auto toggle = publicationStateToggle(); toggle && style())
        toggle->setSelectedSegmentIndex(style()->selectedPublicationState() == 0 ? 0 : 1);
    // The carousel may show the page before it appears: the ZIP code is shown from the start.
    zipViewController_->viewDidLoad();
    hideShowPublicationStateToggle();
    updateContent();
    selectedOptionsTableController_->refreshOptions();
}

void ZHPricingPage::viewWillAppear(bool animated) {
    ZHStylePageController::viewWillAppear(animated);
    updateSegmentedControl();
    // Runs again at each appearance, after the call in viewDidLoad, so the ZIP controller's method
    // has to bear being repeated.
    zipViewController_->viewDidLoad();
}

void ZHPricingPage::viewDidAppear(bool animated) {
    ZHStylePageController::viewDidAppear(animated);
    trackScreen();
}

void ZHPricingPage::willRotateToInterfaceOrientation(os::InterfaceOrientation o, double duration) {
    ZHStylePageController::willRotateToInterfaceOrientation(o, duration);
    updateSegmentedControl();
}

void ZHPricingPage::didRotateFromInterfaceOrientation(os::InterfaceOrientation from) {
    ZHStylePageController::didRotateFromInterfaceOrientation(from);
    updateSegmentedControl();
    // The cached sizes go before the reload, because the reload asks for row sizes again and the
    // rotation may have changed the table's width.
    priceTableController_->invalidateSizeCache();
    if (auto table = optionsTable()) table->reloadData();
}

// ---- New and used ----

void ZHPricingPage::hideShowPublicationStateToggle() {
    auto container = publicationStateContainer();
    auto table = optionsTable();
    auto holder = optionsView();
    if (!container || !table || !holder) return;
    // The choice is offered only for publication state 3. The table then starts below the toggle:
    // with a container 44 high in a holder of 770, it gets y 44 and height 726. Without the toggle
    // it gets y 0 and the full 770.
    const bool visible = style() && style()->publicationState() == 3;
    container->setHidden(!visible);
    const double y = visible ? container->frame().maxY() : 0;
    auto f = table->frame();
    table->setFrame(os::Rect(f.origin.x, y, f.size.width, holder->frame().size.height - y));
}

void ZHPricingPage::toggledPublicationState() {
    auto s = style();
    auto toggle = publicationStateToggle();
    if (!s || !toggle) return;
    // Stored in the style first: the tracked page name, the choice of summary and the tables below
    // all depend on it.
    s->setSelectedPublicationState(toggle->selectedSegmentIndex() == 0 ? 0 : 1);
    setSwiped(false);
    trackScreen();
    updateSegmentedControl();
    priceTableController_->invalidateSizeCache();
    // The style is the same object with another state selected, so it is taken away and set again
    // to have the table controller start over with it.
    priceTableController_->setStyle(nullptr);
    priceTableController_->setStyle(s);
    if (auto table = optionsTable()) table->reloadData();
    // The chosen options are emptied for now; didLoadStyleConfig hands over the style's options
    // once updateContent's request has answered.
    selectedOptionsTableController_->setOptions(nullptr);
    selectedOptionsTableController_->refreshOptions();
    updateFades();
    updateContent();
}

os::Ref<ZVPriceSummaryController> ZHPricingPage::priceSummaryControllerForCurrentStyle() const {
    // Without a style the answer is the new-car summary. It is not null once buildView has run, as
    // switchSummary requires.
    return style() && style()->selectedPublicationState() != 0 ? usedPriceSummaryController_ : priceNewSummaryController_;
}

// ---- Configuration, then the price ----

void ZHPricingPage::updateContent() {
    auto s = style();
    // The switch comes before the style check, so a summary is current even on a page without a
    // style.
    currentPriceSummaryController_ =
        zhprice::switchSummary(currentPriceSummaryController(), priceSummaryControllerForCurrentStyle(), s);
    if (!s) return;
    // The callback holds the page weakly: an answer that comes after the page has gone does
    // nothing.
    os::Weak<ZHPricingPage> weak = me();
    zhprice::requestStyleConfig(s, me(), [weak] {
        if (auto page = weak.lock()) page->didLoadStyleConfig();
    });
}

void ZHPricingPage::didLoadStyleConfig() {
    auto s = style();
    // The failure flag is set only if the table still shows the page's style. Missing options
    // count as a failed load, and the flag must be in place before the reload below draws the
    // rows.
    if (s && priceTableController_->style() == s) {
        priceTableController_->setOptionsLoadFailed(!s->options());
        priceTableController_->invalidateSizeCache();
    }
    if (auto table = optionsTable()) table->reloadData();
    selectedOptionsTableController_->setOptions(s ? s->options() : nullptr);
    selectedOptionsTableController_->refreshOptions();
    updateFades();
    // The price is requested even if the options failed to load, so the summary still gets its
    // update.
    updatePricing();
}

// ---- Repricing ----

void ZHPricingPage::schedulePricingUpdate() {
    // The spinner starts at once, though the request waits for the delay, so the user sees that
    // the shown price is being replaced.
    if (auto summary = currentPriceSummaryController()) summary->startActivityAnimation();
    // Each change restarts the delay: three options ticked in quick succession lead to one
    // request, kPricingUpdateDelay after the third.
    if (priceUpdateTimer_) priceUpdateTimer_->invalidate();
    os::Weak<ZHPricingPage> weak = me();
    priceUpdateTimer_ = os::Timer::scheduledTimer(kPricingUpdateDelay, false, [weak](os::Timer& timer) {
        if (auto page = weak.lock()) page->pricingTimerFired(timer);
    });
}

void ZHPricingPage::cancelPricingTimer() {
    if (!priceUpdateTimer_) return;
    priceUpdateTimer_->invalidate();
    priceUpdateTimer_.reset();
}

void ZHPricingPage::pricingTimerFired(os::Timer& timer) {
    // Cleared only if the timer that fired is still the current one; a newer timer must stay
    // reachable so that it can be cancelled.
    if (priceUpdateTimer_.get() == &timer) priceUpdateTimer_.reset();
    updatePricing();
}

void ZHPricingPage::updatePricing() {
    auto s = style();
    auto summary = currentPriceSummaryController();
    if (!s) {
        // schedulePricingUpdate may have started the spinner, and with no style no answer will
        // come to stop it.
        if (summary) summary->stopActivityAnimation();
        return;
    }
    if (summary) summary->startActivityAnimation();
    os::Weak<ZHPricingPage> weak = me();
    // The answer goes to whichever summary is current when it arrives, since didUpdatePricing
    // reads the page's state afresh.
    zhprice::requestPrice(s, me(), [weak] {
        if (auto page = weak.lock()) page->didUpdatePricing();
    });
}

void ZHPricingPage::didUpdatePricing() {
    auto forecast = forecastView();
    if (!zhprice::showPrice(currentPriceSummaryController(), forecast, style())) return;
    auto table = selectedOptionsTable();
    auto left = leftView();
    if (!table || !left) return;
    // showPrice has just hidden the forecast, so the chosen options take its place from its top
    // edge down. In the initial layout that is y 120 with 650 of the left column's 770 remaining.
    // The lower bound of 0 prevents a negative height in a short column.
    const double top = forecast->frame().origin.y;
    auto f = table->frame();
    table->setFrame(os::Rect(f.origin.x, top, f.size.width, std::max(0.0, left->frame().size.height - top)));
}

// ---- The new and used table ----

void ZHPricingPage::didSelectGRPCondition() { schedulePricingUpdate(); }

void ZHPricingPage::didSelectOption(const os::Ref<ZVStyleOption>& option) {
    // Only the price waits for the timer; the list of chosen options is refreshed right away. The
    // fade is updated after that, because the list's length may have changed.
    schedulePricingUpdate();
    selectedOptionsTableController_->setOptions(style() ? style()->options() : nullptr);
    selectedOptionsTableController_->refreshOptions();
    if (auto table = selectedOptionsTable()) updateFadedScrollView(*table);
    trackOptionSelect(option);
}

void ZHPricingPage::didSelectUsedOption(const os::Ref<ZVStyleOption>& option) { didSelectOption(option); }

void ZHPricingPage::tableDidScroll(os::ScrollView& scrollView) { updateFadedScrollView(scrollView); }

void ZHPricingPage::updateFades() {
    if (auto table = optionsTable()) updateFadedScrollView(*table);
    if (auto table = selectedOptionsTable()) updateFadedScrollView(*table);
}

// ---- ZIP code and keyboard ----

void ZHPricingPage::didUpdateZipCode() {
    if (auto s = style()) {
        // Incentives and LRE held for the former ZIP code are dropped before the repricing is
        // scheduled, so they do not outlast the change.
        s->clearIncentives();
        s->clearLRE();
    }
    schedulePricingUpdate();
}

void ZHPricingPage::willShowKeyboardWithToolbar(const os::Rect&, const os::Ref<os::Toolbar>&) {
    os::log(os::LogLevel::Debug, "showing keyboard");
}

os::Ref<os::TableViewCell> ZHPricingPage::mileageCell() const {
    auto table = optionsTable();
    // The mileage row has a fixed place, row 1 of section 1. A row that is off screen gives null,
    // and callers also cast, so another kind of cell in that place is ignored.
    return table ? table->cellForRowAtIndexPath(os::IndexPath{1, 1}) : nullptr;
}

void ZHPricingPage::keyboardToolbarDonePressed(const os::Ref<os::Object>&) {
    // One toolbar serves both fields, so the active ZIP field is asked first; otherwise the press
    // is taken to be about the mileage.
    if (auto zip = zipView(); zip && zip->isActive()) {
        zipViewController_->didUpdateZipCode();
        return;
    }
    auto s = style();
    if (!s || !s->isUsed()) return;
    auto cell = os::cast<ZVMileageCell>(mileageCell());
    if (!cell) {
        // The row has left the screen: nothing to read, the editing still ends.
        if (auto table = optionsTable()) table->endEditing(true);
        return;
    }
    if (auto mileage = cell->mileage()) {
        s->setMileage(static_cast<double>(*mileage));
        // Priced now: a repricing still pending would send a second request.
        cancelPricingTimer();
        updatePricing();
    } else {
        // Input that gives no mileage is replaced by the style's stored value, and no price is
        // requested.
        cell->setMileage(pricingPageMiles(s->mileage()));
    }
    cell->resignKeyboard();
}

void ZHPricingPage::keyboardToolbarCancelPressed(const os::Ref<os::Object>&) {
    if (auto zip = zipView(); zip && zip->isActive()) {
        zipViewController_->didCancelZipCode();
        return;
    }
    auto cell = os::cast<ZVMileageCell>(mileageCell());
    if (!cell) {
        if (auto table = optionsTable()) table->endEditing(true);
        return;
    }
    // Puts back the stored mileage, or none without a style. The style is unchanged, so no
    // repricing is needed.
    cell->setMileage(pricingPageMiles(style() ? style()->mileage() : std::nullopt));
    cell->resignKeyboard();
}

// ---- Tracking ----

std::string ZHPricingPage::pageNameForTracking() const {
    // Publication state 1 counts as used even if the selected state is 0. The names come out as
    // "used_model_mydp_grp_appraiser" and "new_model_mydp_pricing_config".
    const bool used = style() && (style()->publicationState() == 1 || style()->selectedPublicationState() == 1);
    return std::string(used ? "used" : "new") + "_model_mydp_" + (used ? "grp_appraiser" : "pricing_config");
}

void ZHPricingPage::trackOptionSelect(const os::Ref<ZVStyleOption>& option) {
    os::Dictionary params;
    // A null option is still tracked, as unchecked and with an empty id.
    params.set("checked_flag", os::Value(std::string(option && option->selected() ? "1" : "0")));
    params.set("option_id", os::Value(option ? option->optionId() : std::string()));
    auto s = style();
    if (auto tracking = trackingService())
        tracking->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
            ZCTrackingName(pageNameForTracking()), kEventTypeCheckUncheck, s ? s->trackedStyle() : nullptr, nullptr,
            params));
}

// ---- View ----

void ZHPricingPage::buildView() {
    auto root = makeRootView(os::Rect(0, 0, kPricingPageWidth, kPricingPageHeight));
    root->setBackgroundColor(os::Color::white());
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    auto page = me();
    // Control callbacks capture this weak reference: the page owns the controls, so a strong
    // capture would form a cycle and keep the page alive.
    os::Weak<ZHPricingPage> weak = page;

    // Left: ZIP code, the price summary and what has been chosen.
    auto left = os::make<os::View>(os::Rect(10, 10, kPricingLeftWidth, kPricingPageHeight - 20));
    left->setAutoresizingMask(os::AutoresizingFlexibleHeight);
    root->addSubview(left);
    leftView_ = left;
    auto zip = ZVZipView::zipView();
    if (!zip) zip = os::make<ZVZipView>(os::Rect(0, 0, kPricingLeftWidth, kPricingZipHeight));
    // Set for both sources, so a ZIP view from the factory gets the same frame as the fallback.
    zip->setFrame(os::Rect(0, 0, kPricingLeftWidth, kPricingZipHeight));
    left->addSubview(zip);
    zipView_ = zip;
    zipViewController_ = os::make<ZVZipViewController>(zip);
    // This pointer shares ownership with the page but points at its delegate base, so the delegate
    // needs no object of its own. The other delegates below are made the same way.
    zipViewController_->setDelegate(std::shared_ptr<ZVZipViewDelegate>(page, static_cast<ZVZipViewDelegate*>(this)));
    priceNewSummaryController_ = os::make<ZVPriceSummaryController>();
    usedPriceSummaryController_ = os::make<ZVPriceSummaryController>();
    static const char* const newCaptions[3] = {"Invoice", "GRP", "MSRP"};
    static const char* const usedCaptions[3] = {"Trade-In", "Private Party", "Dealer Retail"};
    const double pricesY = kPricingZipHeight + 10;
    // Both strips take the same frame, y 54 to 114, and start hidden; switchSummary hides one
    // before it shows the other.
    left->addSubview(zhprice::summaryStrip(*priceNewSummaryController_, newCaptions, os::Rect(0, pricesY, kPricingLeftWidth, kPricingPricesHeight)));
    left->addSubview(zhprice::summaryStrip(*usedPriceSummaryController_, usedCaptions, os::Rect(0, pricesY, kPricingLeftWidth, kPricingPricesHeight)));
    const double forecastY = pricesY + kPricingPricesHeight + 6;
    auto forecast = ZVForecastView::forecastView(os::Rect(0, forecastY, kPricingLeftWidth, kPricingForecastHeight));
    forecast->setHidden(true);
    left->addSubview(forecast);
    forecastView_ = forecast;
    // Starts at the same y as the forecast, 54 + 60 + 6 = 120, and reaches the bottom of the
    // column. The two share this space.
    auto selected = os::make<os::TableView>(os::Rect(0, forecastY, kPricingLeftWidth, left->frame().size.height - forecastY));
    selected->setAutoresizingMask(os::AutoresizingFlexibleHeight);
    selected->setSeparatorStyle(os::TableViewCellSeparatorStyle::None);
    selected->setHidden(true);
    left->addSubview(selected);
    selectedOptionsTable_ = selected;
    selectedOptionsTableController_ = os::make<ZHSelectedOptionsTableController>();
    selectedOptionsTableController_->setTable(selected);
    selectedOptionsTableController_->setDelegate(std::shared_ptr<os::ScrollViewDelegate>(page, static_cast<os::ScrollViewDelegate*>(this)));
    selected->setDataSource(selectedOptionsTableController_);
    selected->setDelegate(selectedOptionsTableController_);

    // Right: the new/used toggle over the options table.
    auto pricing = os::make<os::View>(os::Rect(kPricingRightX, 10, kPricingRightWidth, kPricingPageHeight - 20));
    // The summary keeps its width; the options take what the page has left.
    pricing->setAutoresizingMask(os::AutoresizingFlexibleHeight | os::AutoresizingFlexibleWidth);
    root->addSubview(pricing);
    pricingView_ = pricing;
    auto optionsHolder = os::make<os::View>(pricing->bounds());
    optionsHolder->setAutoresizingMask(os::AutoresizingFlexibleHeight | os::AutoresizingFlexibleWidth);
    pricing->addSubview(optionsHolder);
    optionsView_ = optionsHolder;
    auto toggleContainer = os::make<os::View>(os::Rect(0, 0, kPricingRightWidth, kPricingToggleHeight));
    toggleContainer->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    toggleContainer->setHidden(true);
    optionsHolder->addSubview(toggleContainer);
    publicationStateContainer_ = toggleContainer;
    auto toggle = os::make<os::SegmentedControl>(std::vector<std::string>{"New", "Used"});
    // Centred in the column: (352 - 200) / 2 puts it at x 76, and the flexible side margins keep
    // it centred when the column widens.
    toggle->setFrame(os::Rect((kPricingRightWidth - 200) / 2, 7, 200, 30));
    toggle->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin);
    toggle->setSelectedSegmentIndex(0);
    toggle->setAccessibilityLabel("New or Used");
    toggle->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto p = weak.lock()) p->toggledPublicationState();
    }, os::ControlEventValueChanged);
    toggleContainer->addSubview(toggle);
    publicationStateToggle_ = toggle;
    // Covers the whole holder for now; hideShowPublicationStateToggle moves it down when the
    // toggle is shown.
    auto table = os::make<os::TableView>(os::Rect(0, 0, kPricingRightWidth, optionsHolder->frame().size.height));
    table->setAutoresizingMask(os::AutoresizingFlexibleHeight | os::AutoresizingFlexibleWidth);
    table->setSeparatorStyle(os::TableViewCellSeparatorStyle::None);
    table->setAccessibilityLabel("Pricing Table");
    optionsHolder->addSubview(table);
    optionsTable_ = table;
    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter(os::Point{kPricingRightWidth / 2, 120});
    spinner->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin);
    spinner->setHidesWhenStopped(true);
    spinner->setHidden(true);
    // Added after the table, so the spinner is drawn over the rows.
    optionsHolder->addSubview(spinner);

    // Done and Cancel over the keyboard while the ZIP code or the mileage is edited.
    auto toolbar = os::make<os::Toolbar>(os::Rect(0, 0, kPricingPageWidth, 44));
    auto cancel = os::make<os::BarButtonItem>(os::BarButtonSystemItem::Cancel, [weak](os::BarButtonItem& item) {
        if (auto p = weak.lock()) p->keyboardToolbarCancelPressed(item.self<os::Object>());
    });
    auto done = os::make<os::BarButtonItem>(os::BarButtonSystemItem::Done, [weak](os::BarButtonItem& item) {
        if (auto p = weak.lock()) p->keyboardToolbarDonePressed(item.self<os::Object>());
    });
    // The flexible space pushes Cancel to the left end and Done to the right.
    toolbar->setItems({cancel, os::make<os::BarButtonItem>(os::BarButtonSystemItem::FlexibleSpace), done});
    keyboardToolbar_ = toolbar;
    toolbarHolder_ = toolbar;
    toolbarKeyboardController_ = os::make<ZCKeyboardToolbarController>();
    toolbarKeyboardController_->setDelegate(std::shared_ptr<ZCKeyboardToolbarDelegate>(page, static_cast<ZCKeyboardToolbarDelegate*>(this)));

    priceTableController_ = os::make<ZVNewAndUsedTableController>();
    priceTableController_->setDelegate(std::shared_ptr<ZVNewAndUsedTableDelegate>(page, static_cast<ZVNewAndUsedTableDelegate*>(this)));
    priceTableController_->setTable(table);
    priceTableController_->setController(page);
    priceTableController_->setView(root);
    priceTableController_->setActivityIndicator(spinner);
    priceTableController_->setKeyboardToolbar(toolbar);
    // The table gets its data source only after the controller has its table, view, spinner and
    // toolbar, so the first query meets a controller that is fully set up.
    table->setDataSource(priceTableController_);
    table->setDelegate(priceTableController_);

    setFadedScrollViews({table, selected});
    setTitle(kIdentifier);
    setView(root);
}

void ZHPricingPage::registerScene(const std::string& storyboard) {
    zcscene::registerCodeScene<ZHPricingPage>(
        storyboard, kIdentifier, [](ZHPricingPage& screen, const os::Rect&) { screen.buildView(); });
}
