/*
 * Runs the results screen around one query object shared with an embedded list and a filter sheet.
 * The scene code creates the views, the embed segue delivers the list to prepareForSegue, and
 * viewDidLoad then builds the query and passes it on; if the list has not arrived by then, that
 * step is skipped. The list reports counts and available filters back through the delegate
 * methods, and the filters wait here until the sheet opens. A query handed back by the sheet is
 * stamped with the current radius and zip code before the list gets it.
 */
#include "app/listings/ZVVehicleInventoryViewController.h"

#include "app/core/ZCTextUtil.h"
#include "app/listings/ZVInventoryListViewController.h"
#include "app/listings/filter/ZVInventoryFilterViewController.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"
#include "os/ui/TableView.h"

namespace {

constexpr double kHeaderHeight = 64;
// The ad lies over the bottom of the list container, so syncUI insets the table by the ad's
// height.
constexpr double kAdHeight = 50;

// Read afresh on each call and used for both the count line and the query, so the miles shown and
// the miles asked for come from the same setting. Without settings the default radius applies.
long currentSearchRadius() {
    auto settings = ZVLocationService::sharedInstance()->locationSettings();
    return settings ? settings->searchRadius() : ZVLocationSettings::kDefaultSearchRadius;
}

}  // namespace

void ZVVehicleInventoryViewController::registerScene() {
    os::SegueTemplate embed;
    embed.identifier = kListSegue;
    embed.kind = os::SegueKind::Embed;
    embed.makeDestination = []() -> os::Ref<os::ViewController> { return os::make<ZVInventoryListViewController>(); };
    // Finds the list's container by its accessibility identifier among the root's direct subviews.
    // Renaming the identifier in one place would embed the list in the whole root view instead,
    // over the header's area.
    embed.container = [](os::ViewController& source) -> os::Ref<os::View> {
        auto& screen = static_cast<ZVVehicleInventoryViewController&>(source);
        for (const auto& sub : screen.view()->subviews())
            if (sub->accessibilityIdentifier() == "InventoryListContainer") return sub;
        return screen.view();
    };
    os::Storyboard::registerScene(
        kStoryboard, kSceneIdentifier,
        {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVVehicleInventoryViewController>(); },
         .view =
             [](os::ViewController& c) {
                 // The cast holds because the controller factory of this same registration makes
                 // this type.
                 auto& screen = static_cast<ZVVehicleInventoryViewController&>(c);
                 // The frames below are worked out for this starting size; the autoresizing masks
                 // carry them to the real one. Here the container covers y 64 to 504 and the ad y
                 // 454 to 504.
                 auto root = screen.makeRootView(os::Rect(0, 0, 320, 504));
                 root->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
                 double width = root->bounds().size.width, height = root->bounds().size.height;
                 auto container = os::make<os::View>(os::Rect(0, kHeaderHeight, width, height - kHeaderHeight));
                 container->setAccessibilityIdentifier("InventoryListContainer");
                 container->setClipsToBounds(true);
                 container->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
                 root->addSubview(container);

                 auto header = os::make<os::View>(os::Rect(0, 0, width, kHeaderHeight));
                 header->setAutoresizingMask(os::AutoresizingFlexibleWidth);
                 header->setBackgroundColor(os::Color::white());
                 // Ends at x 222, which leaves 10 points before the filter button at 232.
                 auto search = os::make<os::Label>(os::Rect(12, 10, width - 110, 22));
                 search->setFont(os::Font::boldSystemFont(16));
                 search->setTextColor(os::Color::fromRGB255(51, 51, 51));
                 auto count = os::make<os::Label>(os::Rect(12, 34, width - 110, 18));
                 count->setFont(os::Font::systemFont(13));
                 count->setTextColor(os::Color::fromRGB255(102, 102, 102));
                 // Stays hidden until updateResultCountLabel has a number to show.
                 count->setHidden(true);
                 auto filter = os::make<os::Button>(os::Rect(width - 88, 16, 76, 32));
                 filter->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
                 filter->setTitleForState(std::string("Filter"), os::ControlStateNormal);
                 filter->setTitleColorForState(os::Color::fromRGB255(255, 102, 51), os::ControlStateNormal);
                 filter->titleLabel()->setFont(os::Font::boldSystemFont(15));
                 header->addSubview(search);
                 header->addSubview(count);
                 header->addSubview(filter);
                 root->addSubview(header);

                 auto ad = os::make<os::View>(os::Rect(0, height - kAdHeight, width, kAdHeight));
                 ad->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
                 ad->setBackgroundColor(os::Color::fromRGB255(250, 250, 250));
                 ad->setAccessibilityLabel("Advertisement");
                 root->addSubview(ad);

                 screen.setView(root);
                 screen.setSearchLabel(search);
                 screen.setResultCountLabel(count);
                 screen.setHeaderView(header);
                 screen.setFilterButton(filter);
                 screen.setAdView(ad);
                 // The button belongs to this screen's views, so its handler holds the screen
                 // weakly to avoid a cycle.
                 os::Weak<ZVVehicleInventoryViewController> weak = screen.self<ZVVehicleInventoryViewController>();
                 filter->addTarget(
                     &screen,
                     [weak](const os::Ref<os::Control>&, const os::Event*) {
                         if (auto s = weak.lock()) s->filterButtonTapped();
                     },
                     os::ControlEventTouchUpInside);
             },
         .segues = {embed},
         .objects = {}});
}

ZVVehicleInventoryViewController::ZVVehicleInventoryViewController() = default;

unsigned ZVVehicleInventoryViewController::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait;
}

// The cast picks out the embed segue by its destination type; for other destinations nothing
// changes. The list is kept by a strong reference and reports back to this screen as its delegate.
void ZVVehicleInventoryViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    auto list = std::dynamic_pointer_cast<ZVInventoryListViewController>(segue.destinationViewController());
    if (!list) return;
    list_ = list;
    list_->setDelegate(std::static_pointer_cast<ZVInventoryDelegate>(self<ZVVehicleInventoryViewController>()));
}

// The query has to exist before setupInventoryTableViewController passes it to the list.
void ZVVehicleInventoryViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    syncUI();
    setupInventoryQuery();
    setupInventoryTableViewController();
}

void ZVVehicleInventoryViewController::syncUI() {
    if (auto label = searchLabel(); label && vehicle_) {
        std::string text;
        for (const auto& part : {vehicle_->year(), vehicle_->publicationStateName(), vehicle_->make(), vehicle_->model()}) {
            if (!text.empty()) text += " ";
            text += part.value_or("");
        }
        label->setText(text);
    }
    // The rest concerns the embedded table and is skipped while there is no list.
    auto table = list_ ? list_->tableView() : nullptr;
    if (!table) return;
    double adHeight = adView() ? adView()->frame().size.height : 0;
    // No top inset: the list rests with its first listing under the count line, also after a
    // pull past the top.
    table->setContentInset(os::EdgeInsets{0, 0, adHeight, 0});
    // The same inset as the content, so the scroll bar also ends above the ad.
    table->setScrollIndicatorInsets(os::EdgeInsets{0, 0, adHeight, 0});
}

// Starts from the vehicle when there is one, otherwise from an empty query. Preset filters replace
// the query's whole filter set rather than being merged into it, so they must be set before the
// view loads.
void ZVVehicleInventoryViewController::setupInventoryQuery() {
    inventoryQuery_ = vehicle_ ? os::make<ZVInventoryQuery>(*vehicle_) : os::make<ZVInventoryQuery>();
    inventoryQuery_->sortOrder = 0;
    if (preselectedFilters_) inventoryQuery_->inventoryFilters = *preselectedFilters_;
}

void ZVVehicleInventoryViewController::setupInventoryTableViewController() {
    if (!list_) return;
    list_->setVehicle(vehicle_);
    list_->setInventoryQuery(inventoryQuery_);
}

// May run many times; it sets fixed values, so repeating it does no harm.
void ZVVehicleInventoryViewController::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    auto button = filterButton();
    if (!button) return;
    auto layer = button->layer();
    layer->setCornerRadius(2);
    layer->setBorderWidth(1);
    // The same orange as the button's title, 255, 102, 51 written as fractions.
    layer->setBorderColor(os::Color::withRGBA(1.0, 0.4, 0.2, 1.0));
    layer->setMasksToBounds(true);
}

// A preset count of 0 or more wins over the count the list reports: with a preset of 12 and a
// report of 40 the line says 12. The value -1 means there is no preset, and
// applyFiltersWithInventoryQuery sets it.
void ZVVehicleInventoryViewController::updateResultCountLabel(long count) {
    auto label = resultCountLabel();
    if (!label) return;
    label->setHidden(false);
    long radius = currentSearchRadius();
    long shown = preselectedCount_ >= 0 ? preselectedCount_ : count;
    label->setText(ZCTextUtil::countText(shown, "vehicle", "vehicles") + " within " +
                   ZCTextUtil::countText(radius, "mile", "miles"));
}

void ZVVehicleInventoryViewController::filterButtonTapped() {
    auto storyboard = os::Storyboard::named(kStoryboard);
    if (!storyboard) return;
    // Without a vehicle the sheet for used cars opens.
    bool isNew = vehicle_ && vehicle_->isNew();
    auto sheet = storyboard->instantiateViewControllerWithIdentifier(isNew ? "NewFilterNavigationController"
                                                                           : "UsedFilterNavigationController");
    if (!sheet) return;
    auto nav = std::dynamic_pointer_cast<os::NavigationController>(sheet);
    // The filter screen sits inside a navigation controller. If it is not found there, the sheet
    // is still presented, but without query, filters or delegate.
    if (auto filter = nav ? std::dynamic_pointer_cast<ZVInventoryFilterViewController>(nav->topViewController()) : nullptr) {
        filter->setInventoryQuery(inventoryQuery_);
        filter->setAvailableFilters(availableFilters_);
        filter->setDelegate(std::static_pointer_cast<ZVInventoryFilterDelegate>(self<ZVVehicleInventoryViewController>()));
    }
    presentViewController(sheet, true);
}

void ZVVehicleInventoryViewController::applyFiltersWithInventoryQuery(const os::Ref<ZVInventoryQuery>& query) {
    if (!query) return;
    // The preset count belonged to the earlier filters, so from here on the list's own count is
    // shown.
    preselectedCount_ = -1;
    // A changed set of filters starts again from the first page.
    query->pageNum = 1;
    std::int64_t radius = currentSearchRadius();
    auto location = ZVLocationService::sharedInstance()->userLocation();
    auto zip = location ? location->zipCode() : std::nullopt;
    // Compared before the new values are written below, otherwise no change could be seen. A
    // missing range counts as 0, so a query without one is marked as changed for any other radius.
    bool changed = query->range.value_or(0) != radius;
    if (!changed) changed = query->zipcode != zip;
    query->isLocationChanged = changed;
    query->range = radius;
    query->zipcode = zip;
    inventoryQuery_ = query;
    // Comes last, so the list receives the query with page, range and zip code already in place.
    if (list_) list_->setInventoryQuery(query);
}

// Drops the presets, so that a later setupInventoryQuery would not apply them, and hands the list
// the query already held here.
void ZVVehicleInventoryViewController::clearFilters() {
    preselectedFilters_.reset();
    setupInventoryTableViewController();
}
