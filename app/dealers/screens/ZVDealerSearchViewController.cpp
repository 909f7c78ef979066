/*
 * Lists the makes that have new models and leads from a tapped make to its dealer list. The scene
 * registration builds the view; viewDidLoad then prepares the ZIP dialog and starts the load,
 * which ends in filterMakes whether the makes were already there or had to be fetched. A tap
 * stores the make, then checks the ZIP, and the segue hands the stored make to the list. Callbacks
 * hold the screen weakly and bring view work to the main thread.
 */
#include "app/dealers/screens/ZVDealerSearchViewController.h"

#include "app/core/ZCInjected.h"
#include "app/dealers/screens/ZVDealerListViewController.h"
#include "app/dealers/screens/ZVDealerScreenSetup.h"
#include "app/selection/ZVZipSelectionController.h"
#include "app/shell/ScreenSupport.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/views/ZCLoadFailedView.h"
#include "app/vehicles/location/ZVZipController.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"

void ZVDealerSearchViewController::registerScene() {
    // The segue declared here is the one performed after a tap, so its identifier and destination
    // must stay in step with prepareForSegue.
    zcscene::registerCodeScene<ZVDealerSearchViewController>(
        kStoryboard, kSceneIdentifier, [](ZVDealerSearchViewController& screen, const os::Rect&) { screen.buildView(); },
        {{.identifier = kListSegue, .kind = os::SegueKind::Push,
          .destination = ZVDealerListViewController::kSceneIdentifier}});
}

os::Ref<ZVMakeModelYearRepository> ZVDealerSearchViewController::makesRepository() {
    return zcinject::orShared(makesRepository_);
}

os::Ref<ZVZipController> ZVDealerSearchViewController::zipController() { return zcinject::orShared(zipController_); }

os::Ref<ZVZipSelectionController> ZVDealerSearchViewController::zipSelectionController() {
    // Both viewDidLoad and a row tap call this and need the same dialog: the first gives it its
    // nib name, the second prompts with it.
    return zcinject::orMake(zipSelectionController_, [] { return os::make<ZVZipSelectionController>(); });
}

unsigned ZVDealerSearchViewController::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait;
}

void ZVDealerSearchViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 504));
    root->setBackgroundColor(os::Color::white());
    double width = root->bounds().size.width, height = root->bounds().size.height;
    auto self = this->self<ZVDealerSearchViewController>();
    auto table = zvdealers::screenTable(os::Rect(0, 0, width, height), "Makes", self, self);
    // The literal inside must equal cellIdentifier(), under which the prototype is registered and
    // rows are dequeued; a changed name has to change in both places.
    table->registerPrototypeCell(cellIdentifier(), [] () -> os::Ref<os::TableViewCell> {
        auto cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, std::string("MakeTableViewCell"));
        zvshell::setAccessory(cell, os::TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    });
    root->addSubview(table);
    // Added after the table, so it lies over the top 160 points of the list.
    loadFailedView_ = os::make<ZCLoadFailedView>(os::Rect(0, 0, width, 160));
    loadFailedView_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(loadFailedView_);
    auto ad = zvdealers::addAdStrip(*root, self);
    setView(root);
    // The member is weak: the root owns the table by now, and the screen owns the root through
    // setView.
    tableView_ = table;
    adView_ = ad;
}

void ZVDealerSearchViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto zipDialog = zipSelectionController();
    // The nib name has to be set before viewDidLoad, which is called by hand here.
    zipDialog->setNibName(std::string(ZVZipSelectionController::kNibName));
    zipDialog->viewDidLoad();
    if (auto table = tableView()) zvdealers::insetForAdStrip(*table, adView());
    loadMakes();
}

void ZVDealerSearchViewController::loadMakes() {
    // Clears the message of a failed attempt first, since "Try Again" comes back through this
    // method.
    if (loadFailedView_) loadFailedView_->dismiss();
    auto repository = makesRepository();
    // Makes that are already loaded are shown at once, without a request.
    if (repository->makes()) {
        filterMakes();
        return;
    }
    // A weak reference, so a pending request does not keep a closed screen alive.
    os::Weak<ZVDealerSearchViewController> weak = self<ZVDealerSearchViewController>();
    repository->loadAllMakesCancellationKey(
        [weak] {
            // The callback carries no result; filterMakes tells success from failure by asking the
            // repository for its makes again.
            if (auto self = weak.lock()) self->filterMakes();
        },
        self<os::Object>());
}

void ZVDealerSearchViewController::filterMakes() {
    makes_.clear();
    if (auto all = makesRepository()->makes())
        for (const auto& make : *all)
            if (make && make->hasNewModels()) makes_.push_back(make);
    if (auto table = tableView()) table->reloadData();
    // Only a missing list counts as a failure. A list that is there but leaves no rows after
    // filtering shows an empty table without the message.
    if (!makesRepository()->makes() && loadFailedView_) {
        os::Weak<ZVDealerSearchViewController> weak = self<ZVDealerSearchViewController>();
        loadFailedView_->showMessage(kLoadFailedText, [weak] {
            if (auto s = weak.lock()) s->loadMakes();
        });
    } else if (loadFailedView_) {
        loadFailedView_->dismiss();
    }
}

long ZVDealerSearchViewController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    return static_cast<long>(makes_.size());
}

os::Ref<os::TableViewCell> ZVDealerSearchViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                       const os::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier(cellIdentifier());
    if (!cell) cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, cellIdentifier());
    if (path.row >= 0 && static_cast<std::size_t>(path.row) < makes_.size())
        cell->textLabel()->setText(makes_[static_cast<std::size_t>(path.row)]->name().value_or(""));
    return cell;
}

void ZVDealerSearchViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    if (path.row >= 0 && static_cast<std::size_t>(path.row) < makes_.size()) {
        // Stored before the ZIP check because the segue may run much later, and prepareForSegue
        // reads the make from here.
        selectedMake_ = makes_[static_cast<std::size_t>(path.row)];
        os::Weak<ZVDealerSearchViewController> weak = self<ZVDealerSearchViewController>();
        auto dialog = zipSelectionController();
        // The callback holds the dialog strongly, so it is still there if a prompt is needed, but
        // the screen only weakly.
        zipController()->ensureZipWithCallback(
            [weak, dialog](std::optional<std::string>, os::Ref<ZVRegion>, std::optional<os::Error> error) {
                auto open = [weak] {
                    if (auto self = weak.lock()) self->performSegueWithIdentifier(kListSegue, os::SegueSender(self->self<os::Object>()));
                };
                // Only the error decides; the ZIP and region passed along are not used here.
                if (!error) {
                    // The callback may arrive on another thread, while a segue must run on the
                    // main one; if already there, it opens without a further delay.
                    if (os::DispatchQueue::isMainThread()) open();
                    else os::DispatchQueue::main()->async(open);
                    return;
                }
                auto prompt = [weak, dialog, open] {
                    // Without this check the dialog could ask for a ZIP on behalf of a screen that
                    // is gone.
                    if (!weak.lock()) return;
                    // Posted even when already on the main thread, so the push starts only after
                    // the dialog's own callback has returned.
                    dialog->promptForZipIfNeeded([open] { os::DispatchQueue::main()->async(open); });
                };
                if (os::DispatchQueue::isMainThread()) prompt();
                else os::DispatchQueue::main()->async(prompt);
            });
    }
    // Runs straight away and does not wait for the ZIP answer.
    table.deselectRowAtIndexPath(path, true);
}

void ZVDealerSearchViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    // A segue to any other kind of screen passes through untouched.
    auto list = std::dynamic_pointer_cast<ZVDealerListViewController>(segue.destinationViewController());
    if (!list) return;
    list->setTitle("Dealerships Nearby");
    list->setMake(selectedMake_);
}
