/*
 * Runs a sortable table of finder styles and turns a tapped row into a pushed vehicle overview.
 * The tap starts a chain of asynchronous steps: the style becomes a vehicle, joins the recents, is
 * loaded if it has no summary, waits for the ZIP check and is then shown. isLoadingVehicle_ blocks
 * further taps during the chain, and the callbacks hold the controller weakly, so the chain ends
 * if the list is gone. Separately, reloading_ empties the table between reloadAnimated(true) and
 * finishReload(). Rows, taps and sorting go through the virtual styles(), so a subclass can supply
 * its own list.
 */
#include "app/selection/ZVStyleListController.h"

#include "app/finder/model/ZHStyle.h"
#include "app/finder/model/ZHStyleToVehicle.h"
#include "app/vehicles/catalogue/ZVVehicleHolder.h"
#include "app/shell/assembly/ZCComponentFactory.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/vehicles/location/ZVZipController.h"
#include "os/base/Algorithm.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/NavigationController.h"
#include "os/ui/NavigationItem.h"

namespace {

// The criteria string goes to tracking, and the type number selects the comparator in
// ZHStyle::comparatorOfType().
struct SortOption {
    const char* title;
    const char* criteria;
    unsigned type;
};
// The order must match the button titles in sortButtonTapped(), because the dismissed button's
// index is used directly here: index 2, "Price", gives "price-asc" and type 4. The types have
// gaps, so the index cannot replace them.
constexpr SortOption kSortOptions[] = {
    {"Name", "name-asc", 0}, {"Year", "year-desc", 2}, {"Price", "price-asc", 4}, {"Miles per Gallon", "mpg-desc", 5}};

}  // namespace

void ZVStyleListController::buildView(ZVStyleListController& c) {
    auto bounds = os::Rect(0, 0, 320, 568);
    auto root = c.makeRootView(bounds);
    root->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    auto table = os::make<os::TableView>(root->bounds(), os::TableViewStyle::Plain);
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setAccessibilityLabel("Styles");
    table->registerPrototypeCell(ZVStyleCell::kReuseIdentifier, [] { return ZVStyleCell::create(); });
    root->addSubview(table);
    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter(os::Point{160, 160});
    spinner->setHidesWhenStopped(true);
    spinner->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin);
    root->addSubview(spinner);
    c.setView(root);
    auto me = c.self<ZVStyleListController>();
    table->setDataSource(me);
    table->setDelegate(me);
    // The controller keeps only weak references to the table and the spinner; as subviews of the
    // root view they stay alive with it.
    c.setTable(table);
    c.setActivitySpinner(spinner);
    // A strong capture would let the button's handler keep the controller alive.
    os::Weak<ZVStyleListController> weak = me;
    c.navigationItem()->setRightBarButtonItem(os::make<os::BarButtonItem>(
        "Sort", os::BarButtonItemStyle::Bordered, [weak](os::BarButtonItem&) {
            if (auto s = weak.lock()) s->sortButtonTapped();
        }));
    c.setZipSelectionController(os::make<ZVZipSelectionController>());
}

void ZVStyleListController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    // The ZIP controller is set up by hand rather than by being shown, so the nib name has to be
    // in place before its viewDidLoad() is called.
    if (zipSelectionController_) {
        zipSelectionController_->setNibName(std::string(ZVZipSelectionController::kNibName));
        zipSelectionController_->viewDidLoad();
    }
}

bool ZVStyleListController::shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation o) const {
    return o == os::InterfaceOrientation::Portrait;
}

// Has to agree with reloadAnimated(), which sets reloading_ and then deletes section 0. Still
// reporting one section at that point would contradict the deletion.
long ZVStyleListController::numberOfSectionsInTableView(os::TableView&) { return reloading_ ? 0 : 1; }

long ZVStyleListController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    return static_cast<long>(styles().size());
}

std::optional<double> ZVStyleListController::tableViewHeightForHeaderInSection(os::TableView&, long) { return 10; }

os::Ref<os::View> ZVStyleListController::tableViewViewForHeaderInSection(os::TableView&, long) {
    return os::make<os::View>(os::Rect(0, 0, view()->bounds().size.width, 10));
}

std::optional<double> ZVStyleListController::tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) {
    return ZVStyleCell::kHeight;
}

os::Ref<os::TableViewCell> ZVStyleListController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                               const os::IndexPath& path) {
    auto cell = os::cast<ZVStyleCell>(table.dequeueReusableCellWithIdentifier(ZVStyleCell::kReuseIdentifier));
    if (!cell) cell = ZVStyleCell::create();
    auto& list = styles();
    // A row outside the list gets the cell back without a style being set, instead of reading past
    // the end of the vector.
    if (path.row < 0 || path.row >= static_cast<long>(list.size())) return cell;
    auto style = list[static_cast<std::size_t>(path.row)];
    cell->setStyle(style);
    auto images = ZCImageRepository::sharedInstance();
    auto imageView = cell->styleImageView();
    os::Size size = imageView ? imageView->bounds().size : os::Size();
    bool hasPhoto = style->photoURLPath() && !style->photoURLPath()->empty();
    if (imageView) imageView->setImage(hasPhoto ? images->placeholderForSize(size) : images->unavailableImageForSize(size, false));
    // The cell itself is the download key. A reused cell may still have a request running for its
    // former row, so that is cancelled even when the new style has no photo; otherwise a late
    // image could replace the "unavailable" picture.
    images->cancelDownloadsForKey(cell);
    if (hasPhoto) {
        os::Weak<ZVStyleCell> weakCell = cell;
        os::Weak<ZHStyle> weakStyle = style;
        images->downloadImageByPathKeySizeCallbackRetina(
            *style->photoURLPath(), cell, size,
            [weakCell, weakStyle, size](os::Ref<os::Image> image, std::optional<os::Error>) {
                // The cell may have been given another style before the image arrives, so the
                // image is applied only if the cell still shows the style it was requested for. A
                // null image falls back to the "unavailable" picture.
                auto c = weakCell.lock();
                auto s = weakStyle.lock();
                if (!c || !s || c->style() != s) return;
                if (auto v = c->styleImageView())
                    v->setImage(image ? image : ZCImageRepository::sharedInstance()->unavailableImageForSize(size, true));
            },
            false);
    }
    return cell;
}

void ZVStyleListController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    // Done before the loading check, so an ignored tap does not leave its row highlighted.
    table.deselectRowAtIndexPath(path, false);
    // One tap prepares one vehicle; taps meanwhile are ignored.
    if (isLoadingVehicle_) return;
    auto& list = styles();
    if (path.row < 0 || path.row >= static_cast<long>(list.size())) return;
    ZCTrackingService::sharedInstance()->setTid("submodel_cell_" + std::to_string(path.row));
    proceedToVehicleCardWithStyle(list[static_cast<std::size_t>(path.row)]);
}

void ZVStyleListController::proceedToVehicleCardWithStyle(const os::Ref<ZHStyle>& style) {
    if (!style) return;
    // Stays set across all the asynchronous steps. It is cleared in didAddVehicle() when no
    // vehicle comes back, or just before the overview is pushed.
    isLoadingVehicle_ = true;
    startActivityIndicator();
    auto vehicle = ZHStyleToVehicle::sharedInstance()->getVehicleEquivalent(*style);
    vehicle->setPublicationState(style->publicationState());
    // A style without an id is passed on as 0.
    vehicle->setDefaultStyleId(style->styleId().value_or(0));
    os::Weak<ZVStyleListController> weak = self<ZVStyleListController>();
    // The result is moved to the main queue before it touches the controller or its views,
    // whichever queue the repository calls back on.
    ZVVehicleRepository::sharedInstance()->addVehicleToRecentsWithCallback(vehicle, [weak](os::Ref<ZVVehicle> v) {
        os::DispatchQueue::main()->async([weak, v] {
            if (auto s = weak.lock()) s->didAddVehicle(v);
        });
    });
}

void ZVStyleListController::didAddVehicle(const os::Ref<ZVVehicle>& vehicle) {
    // The chain ends here, so the flag and the spinner are both reset; the later steps that would
    // normally do so are not reached.
    if (!vehicle) {
        isLoadingVehicle_ = false;
        stopActivityIndicator();
        return;
    }
    if (vehicle->hasSummary()) {
        didLoadVehicleSummaryForVehicle(vehicle);
        return;
    }
    os::Weak<ZVStyleListController> weak = self<ZVStyleListController>();
    // The callback carries neither a vehicle nor an error, so the vehicle is captured strongly and
    // the chain goes on with that same object. The controller serves as the cancellation key.
    ZVVehicleRepository::sharedInstance()->loadVehicleWithCallbackAndCancellationKey(
        vehicle,
        [weak, vehicle] {
            os::DispatchQueue::main()->async([weak, vehicle] {
                if (auto s = weak.lock()) s->didLoadVehicleSummaryForVehicle(vehicle);
            });
        },
        self<ZVStyleListController>());
}

void ZVStyleListController::didLoadVehicleSummaryForVehicle(const os::Ref<ZVVehicle>& vehicle) {
    navigateToVehicleViewControllerWithVehicle(vehicle);
}

// Calls completion at once when a ZIP is available, and hands it to the ZIP prompt when the lookup
// reports an error. If the controller has gone by then, completion is not called.
void ZVStyleListController::validateZipCode(std::function<void()> completion) {
    os::Weak<ZVStyleListController> weak = self<ZVStyleListController>();
    // The spinner of the vehicle's load keeps turning while the position is awaited.
    ZVZipController::sharedInstance()->ensureZipWithCallback(
        [weak, completion](std::optional<std::string>, os::Ref<ZVRegion>, std::optional<os::Error> error) {
            os::DispatchQueue::main()->async([weak, completion, error] {
                auto s = weak.lock();
                if (!s) return;
                s->stopActivityIndicator();
                if (error && s->zipSelectionController_)
                    s->zipSelectionController_->promptForZipIfNeeded(completion);
                else
                    completion();
            });
        });
}

void ZVStyleListController::navigateToVehicleViewControllerWithVehicle(const os::Ref<ZVVehicle>& vehicle) {
    os::Weak<ZVStyleListController> weak = self<ZVStyleListController>();
    validateZipCode([weak, vehicle] {
        // stopActivityIndicator() has already queued its block on the main queue, so when no
        // prompt was needed the spinner stops before the overview is pushed.
        os::DispatchQueue::main()->async([weak, vehicle] {
            auto s = weak.lock();
            if (!s) return;
            // Cleared before the overview is looked up, so the list accepts taps again even if the
            // factory returns nothing.
            s->isLoadingVehicle_ = false;
            auto factory = ZCComponentFactory::defaultFactory();
            auto overview = factory ? factory->componentForKey<os::ViewController>(kOverviewComponent) : nullptr;
            if (!overview) return;
            // The component is looked up by key as a plain view controller, so it takes the
            // vehicle only if it also implements ZVVehicleHolder. The vehicle is set before the
            // push, so it is there when the overview appears.
            if (auto holder = std::dynamic_pointer_cast<ZVVehicleHolder>(overview)) holder->setVehicle(vehicle);
            overview->setTitle("Vehicle Overview");
            if (auto nav = s->navigationController()) nav->pushViewControllerAnimated(overview, true);
        });
    });
}

void ZVStyleListController::reloadAnimated(bool animated) {
    // Without animation nothing changes: the rows stay, and reloading_ is not set.
    if (!animated) return;
    auto t = table();
    if (t && !t->visibleCells().empty()) {
        // Must come before deleteSections(), because the table asks the data source for its
        // section count again during the deletion. The assignment further down covers a table with
        // no visible cells, where there is nothing to delete.
        reloading_ = true;
        t->deleteSections({0}, os::TableViewRowAnimation::Top);
    }
    reloading_ = true;
    if (auto s = activitySpinner()) s->startAnimating();
}

void ZVStyleListController::finishReload() {
    // Cleared before reloadData(), or the table would still be told it has no section.
    reloading_ = false;
    if (auto s = activitySpinner()) s->stopAnimating();
    if (auto t = table()) t->reloadData();
}

void ZVStyleListController::startActivityIndicator() {
    // Only the spinner is captured, and weakly, so the queued block does nothing once the view is
    // gone.
    os::Weak<os::ActivityIndicatorView> weak = activitySpinner_;
    os::DispatchQueue::main()->async([weak] {
        if (auto s = weak.lock()) s->startAnimating();
    });
}

void ZVStyleListController::stopActivityIndicator() {
    os::Weak<os::ActivityIndicatorView> weak = activitySpinner_;
    os::DispatchQueue::main()->async([weak] {
        if (auto s = weak.lock()) s->stopAnimating();
    });
}

void ZVStyleListController::sortButtonTapped() {
    // The titles must keep the order of kSortOptions, as the delegate call receives only an index.
    auto sheet = os::make<os::ActionSheet>(std::string("Sort By"), self<ZVStyleListController>(), std::string("Cancel"),
                                           std::nullopt,
                                           std::vector<std::string>{"Name", "Year", "Price", "Miles per Gallon"});
    sheet->showInView(view());
}

void ZVStyleListController::actionSheetDidDismissWithButtonIndex(os::ActionSheet&, long index) {
    // Only 0 to 3 have a sort option; any other index leaves the list as it is.
    if (index < 0 || index > 3) return;
    if (auto t = table()) t->setContentOffsetAnimated(os::Point{0, 0}, true);
    const auto& option = kSortOptions[index];
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(kSortPageName), kEventTypeSort, nullptr, nullptr, os::Dictionary{{"criteria", option.criteria}}));
    sort(option.type);
}

void ZVStyleListController::sort(unsigned type) {
    // This is a reference, so the list behind styles() is itself reordered, including one supplied
    // by a subclass.
    auto& list = styles();
    if (list.empty()) return;
    auto comparator = ZHStyle::comparatorOfType(type);
    // The comparator returns a signed result, and only a negative one puts a before b. The sort is
    // stable, so equal styles keep their earlier order: sorting by name and then by price leaves
    // equally priced styles in name order.
    os::stableSort(list, [&](const os::Ref<ZHStyle>& a, const os::Ref<ZHStyle>& b) { return comparator(a, b) < 0; });
    if (auto t = table()) t->reloadSections({0}, os::TableViewRowAnimation::Middle);
}
