/*
 * Runs the incentives page of a style: local incentives on the left, price summary and cost to own
 * on the right. buildView creates the views and the controllers that viewDidLoad then uses without
 * checks, so it has to run first. updateContentForceReload starts separate loads for incentives,
 * ownership cost and configuration, and the price follows the configuration. The loads finish in
 * any order, so each didLoad method reads the page's current style and redraws its own part. A new
 * ZIP code clears the style's local data and goes through the same update.
 */
#include "app/research/incentives/ZHIncentivesPage.h"

#include <algorithm>
#include <cmath>

#include "app/core/NumberFormatterPrice.h"
#include "app/finder/model/ZHStyle.h"
#include "app/pricing/ZVIncentiveGroups.h"
#include "app/pricing/ZVIncentivesRepository.h"
#include "app/pricing/ZVPrice.h"
#include "app/pricing/lre/ZVLRERepository.h"
#include "app/pricing/lre/ZVStyleLRE.h"
#include "app/pricing/screens/incentives/ZVIncentivesTableController.h"
#include "app/pricing/screens/summary/ZVForecastView.h"
#include "app/pricing/screens/summary/ZVPriceSummaryController.h"
#include "app/pricing/screens/zip/ZVZipView.h"
#include "app/pricing/screens/zip/ZVZipViewController.h"
#include "app/research/incentives/ZVLREPieChartController.h"
#include "app/research/pricing/ZHPriceStep.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/widgets/bars/ZCKeyboardBar.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "kits/plot/GraphHostingView.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/Toolbar.h"

namespace {

// The left column covers x 10 to 370 and the right one 380 to 718, which leaves a 10-point margin
// on both sides of the 728-point page.
constexpr double kIncPageWidth = 728, kIncPageHeight = 790;
constexpr double kIncLeftWidth = 360, kIncRightX = 380, kIncRightWidth = 338;
constexpr double kIncPricesHeight = 60, kIncForecastHeight = 64, kIncZipWidth = 320;
constexpr const char* kNoIncentivesText = "No incentives are available for this vehicle in your area.";
constexpr const char* kNoZipText = "Enter your ZIP code above to see the incentives in your area.";
constexpr const char* kNoLREText = "The cost to own is not available for this vehicle.";
constexpr const char* kNoZipLREText = "The cost to own is shown once a ZIP code is entered.";

// A missing location, a missing ZIP code and an empty one all count as none. The page uses this to
// choose between asking for a ZIP code and reporting that nothing was found.
bool hasZipCode() {
    auto location = ZVLocationService::sharedInstance()->currentLocation();
    auto zip = location ? location->zipCode() : std::nullopt;
    return zip && !zip->empty();
}

os::Ref<os::Label> incentivesPageLabel(const os::Rect& frame, const std::string& text, const os::Font& font,
                                       os::Color color = os::Color::withWhite(0.25)) {
    auto label = os::make<os::Label>(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    // Zero lines means no limit, so the longer notes wrap within their frames.
    label->setNumberOfLines(0);
    return label;
}

}  // namespace

// Gives a sentence only for a credit of at least one whole unit: 0.75 truncates to 0 and yields
// nullopt, while 1.20 passes. The finite test comes before the cast because converting NaN or
// infinity to an integer is undefined. A price that cannot be formatted also yields nullopt.
std::optional<std::string> ZHIncentivesPage::taxCreditText(std::optional<double> credit) {
    if (!credit || !std::isfinite(*credit) || static_cast<long long>(*credit) <= 0) return std::nullopt;
    auto price = formatPrice(*credit);
    if (!price) return std::nullopt;
    return "A tax credit of " + *price + " was applied.";
}

// The table controller gets its style and the chart its setup before updateContent, so that the
// results have somewhere to go.
void ZHIncentivesPage::viewDidLoad() {
    ZHStylePageController::viewDidLoad();
    incentivesTableController_->setStyle(style());
    if (auto toolbar = keyboardToolbar()) {
        ZCKeyboardBar::style(*toolbar);
        if (auto zip = zipView()) zip->setKeyboardToolbar(toolbar);
    }
    pieChartController_->setupPieChart();
    // The ZIP controller is a plain member here, so the page calls its viewDidLoad itself.
    // viewWillAppear does so again, which means the call must tolerate being repeated.
    zipViewController_->viewDidLoad();
    updateContent();
}

void ZHIncentivesPage::viewDidLayoutSubviews() {
    ZHStylePageController::viewDidLayoutSubviews();
    auto zip = zipView();
    auto table = incentivesTable();
    if (!zip || !table) return;
    auto f = zip->frame();
    // The ZIP view is capped at 320 points but follows a narrower left column: a 360-point table
    // gives 320, a 300-point table gives 300. The base class call comes first so that the table's
    // current width is read.
    zip->setFrame(os::Rect(f.origin.x, f.origin.y, std::min(kIncZipWidth, table->frame().size.width), f.size.height));
}

void ZHIncentivesPage::viewWillAppear(bool animated) {
    ZHStylePageController::viewWillAppear(animated);
    zipViewController_->viewDidLoad();
}

void ZHIncentivesPage::viewDidAppear(bool animated) {
    ZHStylePageController::viewDidAppear(animated);
    trackScreen();
}

void ZHIncentivesPage::didRotateFromInterfaceOrientation(os::InterfaceOrientation from) {
    ZHStylePageController::didRotateFromInterfaceOrientation(from);
    // Cell sizes depend on the table's width, which rotation can change. The cache is cleared
    // before the reload, or the rows would be laid out with the old sizes.
    incentivesTableController_->clearCellSizeCache();
    if (auto table = incentivesTable()) table->reloadData();
}

// Without a style the summary for new vehicles is used, so the result does not depend on one being
// set.
os::Ref<ZVPriceSummaryController> ZHIncentivesPage::priceSummaryControllerForCurrentStyle() const {
    return style() && !style()->isNew() ? usedPriceSummaryController_ : priceNewSummaryController_;
}

// The flag is ignored, so both values do the same work. Without a style nothing is started and the
// page stays as it is.
void ZHIncentivesPage::updateContentForceReload(bool) {
    auto s = style();
    if (!s) return;
    os::Weak<ZHIncentivesPage> weak = me();
    // Incentives: only for a new selection, and only when the style holds none yet.
    if (s->incentives() || !s->hasNewStyle()) {
        // Nothing to fetch, but the handler still has to run: it stops the spinner and chooses
        // between the table and the notes.
        didLoadIncentives();
    } else {
        if (auto spinner = incentivesActivityIndicator()) spinner->startAnimating();
        os::Weak<ZHStyle> weakStyle = s;
        ZVIncentivesRepository::sharedInstance()->loadIncentivesForStyleWithCallbackAndCancellationKey(
            s->styleIdString(),
            [weak, weakStyle](bool success, os::Ref<ZVIncentiveGroups> groups) {
                // The result is handled on the main queue, where the page may be gone or show
                // another style by then. In that case it is dropped without being stored.
                os::DispatchQueue::main()->async([weak, weakStyle, success, groups] {
                    auto page = weak.lock();
                    auto style = weakStyle.lock();
                    if (!page || !style || page->style() != style) return;
                    // A failure stores null, so the next update finds no incentives and asks
                    // again.
                    style->setIncentives(success ? groups : nullptr);
                    page->didLoadIncentives();
                });
            },
            me());
    }
    // Ownership cost.
    lreRepository_ = ZVLRERepository::newInstance();
    // The callback carries no result and needs no style check: didLoadLRE reads the cost from the
    // page's current style, so a late answer for an earlier style just redraws what the current
    // one holds.
    lreRepository_->loadLREForStyleCallback(s, [weak] {
        os::DispatchQueue::main()->async([weak] {
            if (auto page = weak.lock()) page->didLoadLRE();
        });
    });
    // Price summary.
    auto summary = zhprice::switchSummary(currentPriceSummaryController(), priceSummaryControllerForCurrentStyle(), s);
    // The controller in use is remembered, because didLoadPrice fills this one and the next update
    // has to switch away from it.
    currentPriceSummaryController_ = summary;
    summary->startActivityAnimation();
    // Configuration, then the price.
    zhprice::requestStyleConfig(s, me(), [weak] {
        // The price request is started from didLoadStyle, so it is not sent before the
        // configuration request has reported back.
        if (auto page = weak.lock()) page->didLoadStyle();
    });
}

// Chooses what the left column shows. A used selection gets its own note and a hidden table. A new
// one gets the table, with the "not available" note over it when there are no incentives.
void ZHIncentivesPage::didLoadIncentives() {
    incentivesTableController_->clearCellSizeCache();
    if (auto spinner = incentivesActivityIndicator()) spinner->stopAnimating();
    auto s = style();
    bool hasNew = s && s->hasNewStyle();
    if (auto table = incentivesTable()) {
        table->reloadData();
        // A used selection shows its note in place of the incentives the style still holds.
        table->setHidden(!hasNew);
    }
    if (auto used = usedIncentivesNotAvailableView()) used->setHidden(hasNew);
    if (auto none = incentivesNotAvailableView()) {
        // When hasNew is true, s is not null, so the order of this test guards the later
        // dereference. The note is hidden for a used selection or when at least one incentive
        // exists; null incentives and a count of 0 both show it.
        none->setHidden(!hasNew || (s->incentives() && s->incentives()->count() > 0));
        // Without a ZIP code there is nothing to look up: ask for one.
        if (auto label = std::dynamic_pointer_cast<os::Label>(none))
            label->setText(hasZipCode() ? kNoIncentivesText : kNoZipText);
    }
    updateScrollViewContentSize();
}

// The destination charge notes go with the new-vehicle prices, so a used selection or a missing
// style hides them. This comes before the early return, so the notes are right even without a
// style.
void ZHIncentivesPage::didLoadStyle() {
    auto s = style();
    bool hasNew = s && s->hasNewStyle();
    for (const auto& label : {deliveryChargeLabel1(), deliveryChargeLabel2()})
        if (label) label->setHidden(!hasNew);
    if (!s) return;
    os::Weak<ZHIncentivesPage> weak = me();
    zhprice::requestPrice(s, me(), [weak] {
        if (auto page = weak.lock()) page->didLoadPrice();
    });
}

void ZHIncentivesPage::didLoadPrice() {
    auto forecast = forecastView();
    // When showPrice returns true, the ownership block moves up to the top of the forecast, from y
    // 136 to 66 in the layout of buildView. The scroll height depends on that position, so it is
    // recomputed afterwards.
    if (zhprice::showPrice(currentPriceSummaryController(), forecast, style())) {
        if (auto container = lreContainer()) {
            auto f = container->frame();
            container->setFrame(os::Rect(f.origin.x, forecast->frame().origin.y, f.size.width, f.size.height));
        }
    }
    updateScrollViewContentSize();
}

void ZHIncentivesPage::didLoadLRE() {
    auto s = style();
    auto lre = s ? s->lre() : nullptr;
    // An empty list is passed when there is no cost data, so the chart does not keep the slices of
    // the previous style.
    pieChartController_->setPieData(lre ? lre->categoryTotals() : std::vector<ZVStyleLRE::CategoryTotal>{});
    pieChartController_->reload();
    bool valid = lre && lre->isValid();
    // With an invalid cost the labels keep their old texts, which does not show because the
    // summary view that contains them is hidden below.
    if (valid) {
        auto credit = taxCreditText(lre->taxCredit);
        if (auto label = taxCreditLabel()) {
            label->setHidden(!credit);
            label->setText(credit.value_or(""));
        }
        if (auto label = lrePriceLabel()) label->setText(formatPrice(lre->totalLRE).value_or(""));
    }
    if (auto na = lreNotAvailableView()) {
        // This note and the summary view occupy the same place, so their hidden flags are kept
        // opposite.
        na->setHidden(valid);
        if (auto label = std::dynamic_pointer_cast<os::Label>(na))
            label->setText(hasZipCode() ? kNoLREText : kNoZipLREText);
    }
    if (auto summary = lreSummaryView()) summary->setHidden(!valid);
    if (auto host = pieChartController_->hostingView()) host->setHidden(!valid);
    updateScrollViewContentSize();
}

void ZHIncentivesPage::updateScrollViewContentSize() {
    auto scroller = summaryScrollView();
    if (!scroller) return;
    auto s = style();
    bool valid = s && s->lre() && s->lre()->isValid();
    auto container = lreContainer();
    // With a valid cost the content ends at the bottom of the ownership block, for example 136 +
    // 470 = 606. Otherwise it is as tall as the scroll view itself, so there is nothing to scroll
    // to.
    double height = valid && container ? container->frame().maxY() : scroller->frame().size.height;
    scroller->setContentSize({scroller->contentSize().width, height});
    // The fades are updated after the content size is set, since how much lies out of sight
    // depends on it. The table is included because a reload can change its height.
    updateFadedScrollView(*scroller);
    if (auto table = incentivesTable()) updateFadedScrollView(*table);
}

void ZHIncentivesPage::didToggleIncentive(const std::shared_ptr<ZVIncentive>& incentive) {
    if (!incentive) return;
    // Opening an incentive counts as viewing the screen again; closing it does not. isOpen is read
    // as the state after the toggle, as the "expand" and "collapse" values below show.
    if (incentive->isOpen()) trackScreen();
    auto s = style();
    auto groups = s ? s->incentives() : nullptr;
    long index = groups ? groups->flattenedIndexForIncentive(incentive) : -1;
    os::Dictionary params;
    params.set("name", os::Value("full_incentive"));
    params.set("link_type", os::Value("display_toggle"));
    params.set("link_action", os::Value(incentive->isOpen() ? "expand" : "collapse"));
    // The position is sent counting from 1: the first incentive is 1 and a flattened index of 4 is
    // sent as 5. Without groups the index is -1, which makes 0.
    params.set("parent", os::Value(static_cast<std::int64_t>(index + 1)));
    if (auto tracking = trackingService())
        tracking->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
            ZCTrackingName(pageNameForTracking()), ZCTrackingName("link_click"), s ? s->trackedStyle() : nullptr,
            nullptr, params));
}

// Scrolling leaves the content size alone, so updating this view's fade is enough.
void ZHIncentivesPage::tableDidScroll(os::ScrollView& scrollView) { updateFadedScrollView(scrollView); }

void ZHIncentivesPage::didUpdateZipCode() {
    // The local data must be cleared before the update, because updateContentForceReload skips the
    // incentives request while the style still holds some.
    if (auto s = style()) s->clearZipSpecificContent();
    updateContentForceReload(true);
}

// This calls the ZIP controller and not the page's own method of the same name, which just clears
// and reloads.
void ZHIncentivesPage::donePressed() { zipViewController_->didUpdateZipCode(); }
void ZHIncentivesPage::cancelPressed() { zipViewController_->didCancelZipCode(); }

// A publication state other than 0 gives "used_model_mydp_lre_incentives"; state 0 or no style
// gives the "new" form.
std::string ZHIncentivesPage::pageNameForTracking() const {
    return std::string(style() && style()->publicationState() != 0 ? "used" : "new") + "_model_mydp_lre_incentives";
}

// Lays everything out for a 728 by 790 page and leaves other sizes to the autoresizing masks. me()
// is used throughout, so the page must already be owned by a shared pointer.
void ZHIncentivesPage::buildView() {
    auto root = makeRootView(os::Rect(0, 0, kIncPageWidth, kIncPageHeight));
    root->setBackgroundColor(os::Color::white());
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    os::Weak<ZHIncentivesPage> weak = me();

    // Left: ZIP code and the incentives.
    auto zip = ZVZipView::zipView();
    // A plain view of the same class stands in when the ZIP view cannot be created, so the rest of
    // the setup can rely on having one.
    if (!zip) zip = os::make<ZVZipView>(os::Rect(0, 0, kIncLeftWidth, 44));
    zip->setFrame(os::Rect(10, 10, std::min(kIncLeftWidth, kIncZipWidth), 44));
    // Narrowed with the left column (viewDidLayoutSubviews), the city gives up room to the field.
    if (auto label = zip->zipLabel()) label->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    if (auto field = zip->zipTextField()) field->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    root->addSubview(zip);
    zipView_ = zip;
    zipViewController_ = os::make<ZVZipViewController>(zip);
    // This shared pointer shares the page's reference count but points at its delegate base, so no
    // second owner tries to delete the page. The table controller's delegate is built the same
    // way.
    zipViewController_->setDelegate(std::shared_ptr<ZVZipViewDelegate>(me(), static_cast<ZVZipViewDelegate*>(this)));
    auto heading = incentivesPageLabel(os::Rect(10, 64, kIncLeftWidth, 24), "Incentives & Rebates", os::Font::boldSystemFont(18),
                                       os::Color::black());
    heading->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(heading);
    auto table = os::make<os::TableView>(os::Rect(10, 94, kIncLeftWidth, kIncPageHeight - 104));
    // The left column gives up width to the summary column on a narrower page.
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setAccessibilityLabel("Incentives");
    root->addSubview(table);
    incentivesTable_ = table;
    incentivesTableController_ = os::make<ZVIncentivesTableController>();
    incentivesTableController_->setDelegate(
        std::shared_ptr<ZVIncentivesTableControllerDelegate>(me(), static_cast<ZVIncentivesTableControllerDelegate*>(this)));
    table->setDataSource(incentivesTableController_);
    table->setDelegate(incentivesTableController_);
    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter(os::Point{10 + kIncLeftWidth / 2, 140});
    spinner->setHidesWhenStopped(true);
    spinner->setHidden(true);
    spinner->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin);
    root->addSubview(spinner);
    incentivesActivityIndicator_ = spinner;
    // The spinner is also handed to the table controller, while the page starts and stops it
    // around the incentives request.
    incentivesTableController_->setActivity(spinner);
    // Both notes have the same frame over the top of the table and are added after it, so they are
    // drawn above it. Both start hidden until didLoadIncentives picks one or neither.
    auto none = incentivesPageLabel(os::Rect(10, 100, kIncLeftWidth, 60), kNoIncentivesText, os::Font::systemFont(15));
    none->setHidden(true);
    none->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(none);
    incentivesNotAvailableView_ = none;
    auto used = incentivesPageLabel(os::Rect(10, 100, kIncLeftWidth, 60),
                                    "Incentives and rebates are offered on new vehicles only.", os::Font::systemFont(15));
    used->setHidden(true);
    used->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(used);
    usedIncentivesNotAvailableView_ = used;

    // Right: price summary and ownership cost.
    auto scroller = os::make<os::ScrollView>(os::Rect(kIncRightX, 10, kIncRightWidth, kIncPageHeight - 20));
    scroller->setAutoresizingMask(os::AutoresizingFlexibleHeight | os::AutoresizingFlexibleLeftMargin);
    scroller->setAccessibilityLabel("Price Summary");
    root->addSubview(scroller);
    summaryScrollView_ = scroller;
    priceNewSummaryController_ = os::make<ZVPriceSummaryController>();
    usedPriceSummaryController_ = os::make<ZVPriceSummaryController>();
    static const char* const newCaptions[3] = {"Invoice", "GRP", "MSRP"};
    static const char* const usedCaptions[3] = {"Trade-In", "Private Party", "Dealer Retail"};
    // The two strips have the same frame, and updateContentForceReload picks the one that fits the
    // style.
    scroller->addSubview(zhprice::summaryStrip(*priceNewSummaryController_, newCaptions, os::Rect(0, 0, kIncRightWidth, kIncPricesHeight)));
    scroller->addSubview(zhprice::summaryStrip(*usedPriceSummaryController_, usedCaptions, os::Rect(0, 0, kIncRightWidth, kIncPricesHeight)));
    // The forecast covers y 66 to 130 below the 60-point price strip, and the ownership block
    // starts at 136.
    auto forecast = ZVForecastView::forecastView(os::Rect(0, kIncPricesHeight + 6, kIncRightWidth, kIncForecastHeight));
    forecast->setHidden(true);
    scroller->addSubview(forecast);
    forecastView_ = forecast;
    auto container = os::make<os::View>(os::Rect(0, kIncPricesHeight + kIncForecastHeight + 12, kIncRightWidth, 470));
    scroller->addSubview(container);
    lreContainer_ = container;
    container->addSubview(incentivesPageLabel(os::Rect(0, 4, kIncRightWidth, 24), "5-Year Cost to Own",
                                              os::Font::boldSystemFont(18), os::Color::black()));
    auto summaryView = os::make<os::View>(os::Rect(0, 32, kIncRightWidth, 48));
    summaryView->setHidden(true);
    container->addSubview(summaryView);
    lreSummaryView_ = summaryView;
    auto total = incentivesPageLabel(os::Rect(0, 0, kIncRightWidth, 28), "", os::Font::boldSystemFont(24), os::Color::black());
    total->setAccessibilityLabel("Cost to Own");
    summaryView->addSubview(total);
    lrePriceLabel_ = total;
    auto credit = incentivesPageLabel(os::Rect(0, 30, kIncRightWidth, 16), "", os::Font::systemFont(12));
    credit->setHidden(true);
    summaryView->addSubview(credit);
    taxCreditLabel_ = credit;
    // This note starts visible while the summary and the chart start hidden, so the block is not
    // blank before the first cost arrives.
    auto lreNone = incentivesPageLabel(os::Rect(0, 32, kIncRightWidth, 40), kNoLREText, os::Font::systemFont(15));
    container->addSubview(lreNone);
    lreNotAvailableView_ = lreNone;
    // Inside the 470-point block the chart covers y 84 to 384, below the summary that ends at 80
    // and above the notes that start at 392.
    auto host = os::make<os::kit::GraphHostingView>(os::Rect(0, 84, kIncRightWidth, 300));
    host->setHidden(true);
    container->addSubview(host);
    pieChartController_ = os::make<ZVLREPieChartController>();
    pieChartController_->setHostingView(host);
    auto note1 = incentivesPageLabel(os::Rect(0, 392, kIncRightWidth, 32),
                                     "Invoice, GRP and MSRP do not include the destination charge.", os::Font::systemFont(11),
                                     os::Color::withWhite(0.4));
    auto note2 = incentivesPageLabel(os::Rect(0, 428, kIncRightWidth, 32),
                                     "Incentives change often; ask the dealer for the offers in force.",
                                     os::Font::systemFont(11), os::Color::withWhite(0.4));
    for (const auto& n : {note1, note2}) {
        n->setHidden(true);
        container->addSubview(n);
    }
    deliveryChargeLabel1_ = note1;
    deliveryChargeLabel2_ = note2;

    // Done and Cancel over the keyboard while the ZIP code is edited.
    auto toolbar = os::make<os::Toolbar>(os::Rect(0, 0, kIncPageWidth, 44));
    // The buttons hold the page weakly, because the page holds the toolbar and the toolbar holds
    // the buttons. A strong capture would close that circle and keep the page alive.
    auto cancel = os::make<os::BarButtonItem>(os::BarButtonSystemItem::Cancel, [weak](os::BarButtonItem&) {
        if (auto s = weak.lock()) s->cancelPressed();
    });
    auto done = os::make<os::BarButtonItem>(os::BarButtonSystemItem::Done, [weak](os::BarButtonItem&) {
        if (auto s = weak.lock()) s->donePressed();
    });
    toolbar->setItems({cancel, os::make<os::BarButtonItem>(os::BarButtonSystemItem::FlexibleSpace), done});
    keyboardToolbar_ = toolbar;
    // The toolbar is not added to the root view, so no superview keeps it. The page has to hold it
    // until viewDidLoad passes it to the ZIP view.
    toolbarHolder_ = toolbar;

    setFadedScrollViews({table, scroller});
    setTitle(kIdentifier);
    setView(root);
}

// The rectangle offered to the builder is ignored: buildView uses its own fixed size, and the
// masks adapt it later.
void ZHIncentivesPage::registerScene(const std::string& storyboard) {
    zcscene::registerCodeScene<ZHIncentivesPage>(
        storyboard, kIdentifier, [](ZHIncentivesPage& screen, const os::Rect&) { screen.buildView(); });
}
