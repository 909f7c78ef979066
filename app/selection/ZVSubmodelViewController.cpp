/*
 * Lists the submodels of a chosen model year and carries a tapped one through to the vehicle
 * overview screen. Setting the model year starts a repository load, whose callback reloads the
 * table from that same model year object. A tap runs a chain: make sure of a ZIP code, add the
 * vehicle to the recents, load its summary if it has none, then push the overview. The busy
 * overlay is started and stopped along that chain. The submodel and summary loads are keyed by
 * this object, and clear() cancels by that key.
 */
#include "app/selection/ZVSubmodelViewController.h"

#include "app/core/ZCDownloadQueue.h"
#include "app/shell/assembly/ZCComponentFactory.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/selection/ZVZipSelectionController.h"
#include "app/vehicles/location/ZVZipController.h"
#include "os/base/Log.h"
#include "os/gfx/Font.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"

void ZVSubmodelViewController::registerScene() {
    os::SceneDefinition scene;
    scene.controller = [] { return os::make<ZVSubmodelViewController>(); };
    scene.view = [](os::ViewController& c) { static_cast<ZVSubmodelViewController&>(c).buildView(); };
    // The table has to exist before buildView runs, since buildView reads its frame. On a 320 by
    // 568 screen the table is 320 by 504.
    scene.objects = [](os::ViewController& c) {
        auto& s = static_cast<ZVSubmodelViewController&>(c);
        auto bounds = os::Device::currentDevice()->screenBounds();
        s.table = os::make<os::TableView>(os::Rect(os::Point{0, 0}, os::Size{bounds.size.width, bounds.size.height - 64}));
    };
    os::Storyboard::registerScene("iPhone", "Submodel", std::move(scene));
}

// Stacks the views back to front: the table, then the overlay that covers it while busy, then the
// error label above both. Overlay and label start hidden and are created only here, which is why
// the activity methods check that the view is loaded.
void ZVSubmodelViewController::buildView() {
    auto frame = table->frame();
    auto root = makeRootView(frame);
    root->setBackgroundColor(os::Color::white());
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setSeparatorStyle(os::TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(os::Color::white());
    root->addSubview(table);
    auto me = self();
    table->setDataSource(me);
    table->setDelegate(me);
    activityOverlay = os::make<os::View>(frame);
    activityOverlay->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    activityOverlay->setBackgroundColor(os::Color::withWhite(1, 0.85));
    activityOverlay->setHidden(true);
    activityIndicator = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    activityIndicator->setCenter(os::Point{frame.size.width / 2, frame.size.height / 2});
    activityOverlay->addSubview(activityIndicator);
    root->addSubview(activityOverlay);
    errorLabel = os::make<os::Label>(os::Rect(os::Point{20, 40}, os::Size{frame.size.width - 40, 40}));
    errorLabel->setTextAlignment(os::TextAlignment::Center);
    errorLabel->setFont(os::Font::boldSystemFont(15));
    errorLabel->setTextColor(os::Color::fromHex(0x555555));
    errorLabel->setHidden(true);
    root->addSubview(errorLabel);
    setView(root);
}

void ZVSubmodelViewController::awakeFromNib() {
    if (table) table->setAccessibilityLabel("Submodel List");
    locationService = ZVLocationService::sharedInstance();
    // The dialog is prepared by a direct viewDidLoad call, after its nib name is set, so that it
    // is ready when proceedToVehicleCardWithSubmodel hands it a continuation.
    auto dialog = os::make<ZVZipSelectionController>();
    dialog->setNibName(std::string(ZVZipSelectionController::kNibName));
    dialog->viewDidLoad();
    zipSelectionController = dialog;
}

void ZVSubmodelViewController::setSelectedModelYear(const os::Ref<ZVModelYear>& modelYear) {
    // Compares object identity: setting the same object again starts no second load.
    if (modelYear == selectedModelYear_) return;
    selectedModelYear_ = modelYear;
    if (!modelYear) return;
    loadSubmodels(modelYear);
    setTitle(std::to_string(modelYear->year()) + " " + modelYear->makeName().value_or("") + " " +
             modelYear->modelName().value_or(""));
}

// The callback holds the screen weakly and does nothing if the screen has gone. It brings no data:
// the submodels are read from the model year afterwards.
void ZVSubmodelViewController::loadSubmodels(const os::Ref<ZVModelYear>& modelYear) {
    startActivityIndicator();
    std::weak_ptr<ZVSubmodelViewController> weak = self();
    ZVMakeModelYearRepository::sharedInstance()->findSubmodelsForModelYearCallbackCancellationKey(
        modelYear, [weak] {
            if (auto s = weak.lock()) s->loadedSubmodels();
        }, self());
}

void ZVSubmodelViewController::loadedSubmodels() {
    stopActivityIndicator();
    // Called for its side effect of loading the view, because the table reload and displayError
    // need the objects built with it.
    view();
    table->reloadData();
    // No submodels, and no mark that there are none, is treated as a failed load. When the mark is
    // set, the table shows its single not-available row instead of the error.
    if (selectedModelYear_ && !selectedModelYear_->hasSubmodels() && !selectedModelYear_->submodelsNotAvailable())
        displayError();
}

void ZVSubmodelViewController::displayError() {
    errorLabel->setText("Could Not Contact Zemvale.");
    errorLabel->setHidden(false);
}

void ZVSubmodelViewController::clear() {
    errorLabel->setHidden(true);
    errorLabel->setText("");
    cancelAllDownloads();
}

void ZVSubmodelViewController::cancelAllDownloads() { ZCDownloadQueue::cancelAllWithKeyShared(self()); }

// Detaching the delegate stops taps from being handled, while the data source stays attached and
// still supplies rows.
void ZVSubmodelViewController::disable(bool disabled) {
    if (disabled) table->setDelegate(nullptr);
    else table->setDelegate(self());
}

// The work goes to the main queue, where views must be changed, as callers can be repository
// callbacks. Start and stop use the same queue, so they take effect in the order they were called.
// If the view is not loaded when the block runs, the call has no effect.
void ZVSubmodelViewController::startActivityIndicator() {
    std::weak_ptr<ZVSubmodelViewController> weak = self();
    os::DispatchQueue::main()->async([weak] {
        auto s = weak.lock();
        if (!s || !s->isViewLoaded()) return;
        s->activityIndicator->startAnimating();
        s->activityOverlay->setHidden(false);
    });
}

void ZVSubmodelViewController::stopActivityIndicator() {
    std::weak_ptr<ZVSubmodelViewController> weak = self();
    os::DispatchQueue::main()->async([weak] {
        auto s = weak.lock();
        if (!s || !s->isViewLoaded()) return;
        s->activityIndicator->stopAnimating();
        s->activityOverlay->setHidden(true);
    });
}

// Must agree with tableViewCellForRowAtIndexPath: a year marked as having no submodels gets one
// row for the message, and a year still loading has as many rows as its list holds at that moment.
long ZVSubmodelViewController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    if (!selectedModelYear_) return 0;
    if (selectedModelYear_->submodelsNotAvailable()) return 1;
    return static_cast<long>(selectedModelYear_->submodels().size());
}

os::Ref<os::TableViewCell> ZVSubmodelViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                   const os::IndexPath& path) {
    if (selectedModelYear_ && selectedModelYear_->submodelsNotAvailable()) return notAvailableCellForTable(table);
    return tableViewSubmodelCellAtIndexPath(table, path);
}

os::Ref<os::TableViewCell> ZVSubmodelViewController::notAvailableCellForTable(os::TableView& table) {
    auto cell = table.dequeueReusableCellWithIdentifier(kNotAvailableCell);
    if (!cell) {
        cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, kNotAvailableCell);
        cell->textLabel()->setNumberOfLines(3);
        cell->textLabel()->setTextColor(os::Color::white());
        cell->textLabel()->setFont(os::Font::fontWithName("Helvetica", 13));
        cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(os::Color::fromHex(0x555555));
    }
    // Set on each use, because a reused cell may still name an earlier model year.
    cell->textLabel()->setText("No submodels were found for " + (selectedModelYear_ ? selectedModelYear_->fullName() : ""));
    return cell;
}

// Needs selectedModelYear_ to be set; with none the row count is 0. A row outside the list gets
// the cell back unfilled.
os::Ref<os::TableViewCell> ZVSubmodelViewController::tableViewSubmodelCellAtIndexPath(os::TableView& table,
                                                                                     const os::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<ZVSubmodelView>(table.dequeueReusableCellWithIdentifier(ZVSubmodelView::kReuseIdentifier));
    if (!cell) cell = ZVSubmodelView::fromNib(table.frame().size.width);
    const auto& submodels = selectedModelYear_->submodels();
    if (path.row < 0 || path.row >= static_cast<long>(submodels.size())) return cell;
    auto submodel = submodels[static_cast<std::size_t>(path.row)];
    cell->setSubmodel(*submodel);
    cell->setImage(nullptr);
    auto photoPath = submodel->photo() ? submodel->photo()->thumbnailPath() : std::nullopt;
    // Recorded before the download starts, as the callback compares it with the path it asked for.
    // It is written even without a photo, so that a late picture for the cell's former submodel no
    // longer matches.
    cell->setRequestedPath(photoPath.value_or(""));
    if (photoPath) {
        bool retina = os::Device::currentDevice()->screenScale() == 2;
        std::weak_ptr<ZVSubmodelView> weakCell = cell;
        std::string requested = *photoPath;
        ZCImageRepository::sharedInstance()->downloadImageByPathKeySizeCallbackRetina(
            requested, cell, cell->photoView()->bounds().size,
            [weakCell, requested](os::Ref<os::Image> image, std::optional<os::Error>) {
                os::DispatchQueue::main()->async([weakCell, requested, image] {
                    auto c = weakCell.lock();
                    // A reused cell shows another submodel now.
                    if (c && c->requestedPath() == requested) c->setImage(image);
                });
            },
            retina);
    }
    os::log(os::LogLevel::Warn, "Cell label " + cell->accessibilityLabel());
    return cell;
}

void ZVSubmodelViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    // The not-available row has no submodel behind it, so a tap on it ends here.
    if (!selectedModelYear_ || !selectedModelYear_->hasSubmodels() || selectedModelYear_->submodelsNotAvailable()) return;
    const auto& submodels = selectedModelYear_->submodels();
    if (path.row < 0 || path.row >= static_cast<long>(submodels.size())) return;
    // The third row, for example, gives submodel_cell_2, as rows count from 0.
    ZCTrackingService::sharedInstance()->setTid("submodel_cell_" + std::to_string(path.row));
    table.deselectRowAtIndexPath(path, true);
    proceedToVehicleCardWithSubmodel(submodels[static_cast<std::size_t>(path.row)]);
}

void ZVSubmodelViewController::proceedToVehicleCardWithSubmodel(const os::Ref<ZVSubmodel>& submodel) {
    if (!submodel) return;
    auto me = self();
    // The continuation holds the screen until it has run.
    auto proceed = [me, submodel] {
        // Runs at once when a ZIP code is known, or later from the dialog. The indicator is
        // started again because the dialog path has stopped it.
        me->startActivityIndicator();
        auto vehicle = ZVVehicle::vehicleWithSubmodel(*submodel);
        ZVVehicleRepository::sharedInstance()->addVehicleToRecentsWithCallback(vehicle, [me](os::Ref<ZVVehicle> added) {
            os::DispatchQueue::main()->async([me, added] { me->didAddSubmodel(added); });
        });
    };
    // While the position is awaited the screen shows that it is busy.
    startActivityIndicator();
    ZVZipController::sharedInstance()->ensureZipWithCallback(
        [me, proceed](std::optional<std::string>, os::Ref<ZVRegion>, std::optional<os::Error> error) {
            if (!error) {
                proceed();
                return;
            }
            // Stopped so that the screen does not look busy while the user is asked for a ZIP
            // code.
            me->stopActivityIndicator();
            os::DispatchQueue::main()->async([me, proceed] {
                if (me->zipSelectionController) me->zipSelectionController->promptForZipIfNeeded(proceed);
                else os::log(os::LogLevel::Warn, "no ZIP dialog to ask for a ZIP code");
            });
        });
}

// Continues the chain after the recents step. A null vehicle ends it with the indicator stopped; a
// vehicle that already has its summary skips the load.
void ZVSubmodelViewController::didAddSubmodel(const os::Ref<ZVVehicle>& vehicle) {
    if (!vehicle) {
        stopActivityIndicator();
        return;
    }
    if (vehicle->hasSummary()) {
        didLoadVehicleSummaryWithVehicle(vehicle);
        return;
    }
    std::weak_ptr<ZVSubmodelViewController> weak = self();
    // The load callback carries no vehicle, so the object captured here, the one the load was
    // asked for, is passed on.
    ZVVehicleRepository::sharedInstance()->loadVehicleWithCallbackAndCancellationKey(
        vehicle, [weak, vehicle] {
            os::DispatchQueue::main()->async([weak, vehicle] {
                if (auto s = weak.lock()) s->didLoadVehicleSummaryWithVehicle(vehicle);
            });
        }, self());
}

// The vehicle is handed over before the push, so the overview has it when it appears. A missing
// factory or component ends the chain with the indicator stopped and nothing pushed.
void ZVSubmodelViewController::didLoadVehicleSummaryWithVehicle(const os::Ref<ZVVehicle>& vehicle) {
    stopActivityIndicator();
    auto factory = ZCComponentFactory::defaultFactory();
    auto overview = factory ? factory->componentForKey<os::ViewController>("vehicleOverviewViewController") : nullptr;
    if (!overview) return;
    if (auto setter = std::dynamic_pointer_cast<ZVVehicleHolder>(overview)) setter->setVehicle(vehicle);
    overview->setTitle("Vehicle Overview");
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(overview, true);
}

std::string ZVSubmodelViewController::getPageName() const {
    // State 0 gives new_type_model_year_index; any other state, or no model year, gives
    // used_type_model_year_index.
    bool isNew = selectedModelYear_ && selectedModelYear_->publicationState() == 0;
    return std::string(isNew ? "new" : "used") + "_type_model_year_index";
}

void ZVSubmodelViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    trackScreen();
}

void ZVSubmodelViewController::trackScreen() {
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        getPageName(), kEventTypePageEnter, nullptr, nullptr, std::nullopt));
}
