/*
 * Shows the recently viewed vehicles in a table with thumbnails, deletion and a push to the
 * overview. When the screen appears, the vehicle repository loads the list, which is copied into
 * recentVehicles_ and drives the rows, the empty message and the segue. Deleting changes the
 * repository and this copy by the same row index, so both must stay in the same order. Thumbnails
 * come from photosCache or an asynchronous download that checks whether the cell still wants them.
 */
#include "app/selection/ZVRecentSearchesViewController.h"

#include "app/core/ZCInjected.h"
#include "app/selection/ZVRecentSearchesTableViewCell.h"
#include "app/vehicles/catalogue/ZVVehicleHolder.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "os/gfx/Font.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"

void ZVRecentSearchesViewController::registerScene() {
    os::SceneDefinition scene;
    scene.controller = [] {
        auto controller = os::make<ZVRecentSearchesViewController>();
        controller->setTitle("Recent Searches");
        return controller;
    };
    // The cast relies on the factory above, which makes this very type for the scene.
    scene.view = [](os::ViewController& c) { static_cast<ZVRecentSearchesViewController&>(c).buildView(); };
    scene.segues = {{.identifier = kOverviewSegue, .kind = os::SegueKind::Push, .destination = "VehicleOverviewViewController"}};
    os::Storyboard::registerScene("iPhone_Flexible", "RecentSearches", std::move(scene));
}

// Creates the views that viewDidLoad and the table callbacks use without null checks, so it has to
// run before them.
void ZVRecentSearchesViewController::buildView() {
    auto bounds = os::Device::currentDevice()->screenBounds();
    // 64 points are taken off the screen height, and the lowest 50 of the rest go to adView. On a
    // screen 568 high, H is 504, the table is 454 high and adView starts at 454.
    double W = bounds.size.width, H = bounds.size.height - 64;
    auto root = makeRootView(os::Rect(os::Point{0, 0}, os::Size{W, H}));
    root->setBackgroundColor(os::Color::white());
    tableView = os::make<os::TableView>(os::Rect(os::Point{0, 0}, os::Size{W, H - 50}));
    tableView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    // The selection segue is set on the prototype, so tapping a row leads to prepareForSegue
    // without a selection handler here.
    tableView->registerPrototypeCell(kCellIdentifier, [W] {
        auto cell = ZVRecentSearchesTableViewCell::prototype(W);
        cell->setSelectionSegue(kOverviewSegue);
        return cell;
    });
    root->addSubview(tableView);
    auto me = std::static_pointer_cast<ZVRecentSearchesViewController>(shared_from_this());
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    noContentLabel = os::make<os::Label>(os::Rect(os::Point{20, 60}, os::Size{W - 40, 60}));
    noContentLabel->setText("You have not viewed any vehicles yet.");
    noContentLabel->setNumberOfLines(2);
    noContentLabel->setTextAlignment(os::TextAlignment::Center);
    noContentLabel->setFont(os::Font::systemFont(15));
    noContentLabel->setTextColor(os::Color::fromHex(0x777777));
    root->addSubview(noContentLabel);
    activityIndicator = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    activityIndicator->setCenter(os::Point{W / 2, 40});
    root->addSubview(activityIndicator);
    adView = os::make<os::View>(os::Rect(os::Point{0, H - 50}, os::Size{W, 50}));
    adView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    adView->setBackgroundColor(os::Color::fromHex(0xF2F2F2));
    root->addSubview(adView);
    setView(root);
}

os::Ref<ZCTrackingService> ZVRecentSearchesViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

os::Ref<ZVVehicleRepository> ZVRecentSearchesViewController::vehicleRepository() {
    return zcinject::orShared(vehicleRepository_);
}

// Needs the views to exist. The vector is replaced before reloadData because the table takes its
// row count and cells from it.
void ZVRecentSearchesViewController::setRecentVehicles(std::vector<os::Ref<ZVVehicle>> vehicles) {
    recentVehicles_ = std::move(vehicles);
    tableView->reloadData();
    noContentLabel->setHidden(!recentVehicles_.empty());
}

void ZVRecentSearchesViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    navigationItem()->setRightBarButtonItem(editButtonItem());
    // Taken from the view's frame, so the insets follow the height given in buildView.
    double bottom = adView->frame().size.height;
    tableView->setContentInset(os::EdgeInsets{0, 0, bottom, 0});
    tableView->setScrollIndicatorInsets(os::EdgeInsets{0, 0, bottom, 0});
}

// Loads again on each appearance, so vehicles viewed since the last visit show up.
void ZVRecentSearchesViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    activityIndicator->startAnimating();
    std::weak_ptr<ZVRecentSearchesViewController> weak =
        std::static_pointer_cast<ZVRecentSearchesViewController>(shared_from_this());
    auto repository = vehicleRepository();
    // The controller is held weakly, so a pending load does not keep a closed screen alive. The
    // repository is held strongly, so the list is read from the same object that loaded it.
    repository->loadRecentVehicles([weak, repository] {
        auto s = weak.lock();
        if (!s) return;
        s->setRecentVehicles(repository->recentVehicles());
        s->activityIndicator->stopAnimating();
        // Sent once the stored list has been read, so the count is the one shown.
        s->trackScreen();
    });
}

void ZVRecentSearchesViewController::trackScreen() {
    os::Dictionary params;
    params.set("numVehicles", os::Value(static_cast<std::int64_t>(vehicleRepository()->recentVehicles().size())));
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        kPageName, kEventTypePageEnter, nullptr, nullptr, params));
}

// Sent after a row is deleted; switching edit mode on or off sends nothing.
void ZVRecentSearchesViewController::trackEdit() {
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        kPageName, kEventTypeUserSelection, nullptr, nullptr, std::nullopt));
}

void ZVRecentSearchesViewController::setEditing(bool editing, bool animated) {
    os::ViewController::setEditing(editing, animated);
    // The base class changes only the controller's own state, so the table has to be told
    // separately.
    tableView->setEditing(editing, animated);
}

// Fills a row in one of three ways: the label when there is no photo path, the cached image at
// once, or a download that fades in later.
os::Ref<os::TableViewCell> ZVRecentSearchesViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                         const os::IndexPath& path) {
    auto base = table.dequeueReusableCellWithIdentifierForIndexPath(kCellIdentifier, path);
    auto cell = std::dynamic_pointer_cast<ZVRecentSearchesTableViewCell>(base);
    // A row outside the list gets the dequeued cell unfilled, which avoids reading past the end of
    // the vector.
    if (!cell || path.row < 0 || path.row >= static_cast<long>(recentVehicles_.size())) return base;
    const auto& vehicle = recentVehicles_[static_cast<std::size_t>(path.row)];
    std::string title;
    // Missing or empty parts add no stray space: year 2015, no state, make A, model B and an empty
    // submodel give "2015 A B".
    for (const auto& part : {vehicle->year(), vehicle->publicationStateName(), vehicle->make(), vehicle->model(),
                             vehicle->submodel()}) {
        if (!part || part->empty()) continue;
        if (!title.empty()) title += " ";
        title += *part;
    }
    cell->makeModelYearLabel()->setText(title);
    auto photoPath = vehicle->photo() ? vehicle->photo()->mediumPath() : std::nullopt;
    if (!photoPath) {
        // Clearing the path makes a download still running for this cell fail the comparison in
        // its callback.
        cell->url.clear();
        cell->imageNotAvailableLabel()->setHidden(false);
        return cell;
    }
    std::string requested = *photoPath;
    // Set before the download starts, because the callback compares against it.
    cell->url = requested;
    if (auto it = photosCache.find(requested); it != photosCache.end() && it->second) {
        cell->vehicleImage()->setImage(it->second);
        return cell;
    }
    std::weak_ptr<ZVRecentSearchesViewController> weak =
        std::static_pointer_cast<ZVRecentSearchesViewController>(shared_from_this());
    auto size = cell->vehicleImage()->frame().size;
    ZCImageRepository::sharedInstance()->downloadImageByPathKeySizeCallbackRetina(
        requested, shared_from_this(), size,
        [cell, weak, requested](os::Ref<os::Image> image, std::optional<os::Error>) {
            // The cell may have been reused by now. If it asked for a.jpg and then b.jpg, the
            // reply for a.jpg is dropped here, neither shown nor cached.
            if (cell->url != requested) return;
            if (auto s = weak.lock()) {
                // A failed download leaves no cache entry, so the next display of the row asks
                // again.
                if (image) s->photosCache[requested] = image;
                else s->photosCache.erase(requested);
            }
            auto view = cell->vehicleImage();
            // Made transparent before the image is set, so that it fades in over 0.2 s; cached
            // images skip this.
            view->setAlpha(0);
            view->setImage(image);
            os::ViewAnimation::animateWithDuration(0.2, [view] { view->setAlpha(1.0); });
        },
        false);
    return cell;
}

// The order matters: the repository and recentVehicles_ lose the row before the table is told,
// because the table's row count must already match. With three vehicles, deleting row 1 leaves
// two, and the old row 2 becomes row 1.
void ZVRecentSearchesViewController::tableViewCommitEditingStyleForRowAtIndexPath(os::TableView& table,
                                                                                 os::TableViewCellEditingStyle style,
                                                                                 const os::IndexPath& path) {
    if (style != os::TableViewCellEditingStyle::Delete) return;
    if (path.row < 0 || path.row >= static_cast<long>(recentVehicles_.size())) return;
    vehicleRepository()->removeVehicleFromRecents(path.row);
    recentVehicles_.erase(recentVehicles_.begin() + path.row);
    table.deleteRowsAtIndexPaths({path}, os::TableViewRowAnimation::Fade);
    trackEdit();
}

// Passes the selected vehicle to a destination that can hold one. The title is set even when no
// row is selected.
void ZVRecentSearchesViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    auto destination = segue.destinationViewController();
    if (!destination) return;
    auto selected = tableView->indexPathForSelectedRow();
    if (selected && selected->row >= 0 && selected->row < static_cast<long>(recentVehicles_.size())) {
        // Records which row led to the overview: section 0, row 2 gives "cell_0_2".
        trackingService()->setTid("cell_" + std::to_string(selected->section) + "_" + std::to_string(selected->row));
        if (auto holder = std::dynamic_pointer_cast<ZVVehicleHolder>(destination))
            holder->setVehicle(recentVehicles_[static_cast<std::size_t>(selected->row)]);
    }
    destination->setTitle("Vehicle Overview");
}
