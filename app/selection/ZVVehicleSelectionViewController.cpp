/*
 * Runs a screen where a make, then a model, then a year is picked from three tables standing side
 * by side. viewWillAppear asks the shared repository for the catalogue, and loadedAllMakes fills
 * the make wheel, either at once or after the repository's loaded notification. A pick comes in
 * through tableControllerDidSelect; a new make or model clears the choices to its right and fills
 * the next wheel from the picked object. A picked year brings up the continue bar, whose button
 * performs the segue, and prepareForSegue hands the year to the next screen. Loading state and
 * results reach the views through the main queue when they come from a notification.
 */
#include "app/selection/ZVVehicleSelectionViewController.h"

#include <cmath>

#include "app/core/ZCTextUtil.h"
#include "app/selection/ZVSubmodelViewController.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "os/ui/Layer.h"
#include "os/base/NotificationCenter.h"
#include "os/gfx/Font.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewAnimation.h"

namespace {

// Also sets the button height: inset by 8 above and below, the button is 60 - 16 = 44 high.
constexpr double kContinueBarHeight = 60;

// The clear background matters: the lens and the background column lie behind the tables and show
// through them.
os::Ref<os::TableView> wheelTable(const os::Rect& frame) {
    auto table = os::make<os::TableView>(frame);
    table->setBackgroundColor(os::Color::clear());
    table->setAutoresizingMask(os::AutoresizingFlexibleHeight);
    return table;
}

}  // namespace

// The view step calls buildView, which uses the three wheel controllers, so the objects step must
// have filled them by then.
void ZVVehicleSelectionViewController::registerScenes() {
    os::SceneDefinition scene;
    scene.controller = [] {
        auto controller = os::make<ZVVehicleSelectionViewController>();
        controller->setTitle("Research");
        return controller;
    };
    // The static_cast holds because this scene's own controller step makes a
    // ZVVehicleSelectionViewController.
    scene.objects = [](os::ViewController& c) {
        auto& s = static_cast<ZVVehicleSelectionViewController&>(c);
        s.makeTableController = os::make<ZVMMYTableViewController>();
        s.modelTableController = os::make<ZVMMYTableViewController>();
        s.yearTableController = os::make<ZVMMYTableViewController>();
        s.zipSelectionController = os::make<ZVZipSelectionController>();
    };
    scene.view = [](os::ViewController& c) { static_cast<ZVVehicleSelectionViewController&>(c).buildView(); };
    scene.segues = {{.identifier = kSubmodelSegue, .kind = os::SegueKind::Push, .destination = "Submodel"}};
    os::Storyboard::registerScene("iPhone", "VehicleSearch", std::move(scene));
    // The segue above names the scene "Submodel" as its destination, so that scene is registered
    // along with this one.
    ZVSubmodelViewController::registerScene();
}

// The observer is registered under this raw pointer, so it is dropped here in case the screen goes
// away without a viewWillDisappear.
ZVVehicleSelectionViewController::~ZVVehicleSelectionViewController() {
    os::NotificationCenter::defaultCenter()->removeObserver(this);
}

// Works only while a shared pointer owns the object, so it must not be called from the constructor
// or the destructor.
std::shared_ptr<ZVVehicleSelectionViewController> ZVVehicleSelectionViewController::self() {
    return std::static_pointer_cast<ZVVehicleSelectionViewController>(shared_from_this());
}

// Adds the layers to the root from back to front: wheels, loading overlay, error label, continue
// bar. A view added later covers the earlier ones, so the order of the addSubview calls matters.
void ZVVehicleSelectionViewController::buildView() {
    auto screen = os::Device::currentDevice()->screenBounds();
    auto root = makeRootView(screen);
    root->setBackgroundColor(os::Color::white());
    double W = screen.size.width;
    // The content is 64 shorter than the screen: a screen 568 high gives H = 504.
    double H = screen.size.height - 64;
    root->setFrame(os::Rect(os::Point{0, 0}, os::Size{W, H}));
    selectionView = os::make<os::View>(os::Rect(os::Point{0, 0}, os::Size{W, H}));
    selectionView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    selectionView->setClipsToBounds(true);
    root->addSubview(selectionView);
    // Rounded down so that columns start on whole points; the last wheel takes the remainder. With
    // W = 320 a column is 106, the wheels start at 0, 106 and 212, and the third is 320 - 212 =
    // 108 wide.
    double column = std::floor(W / 3);
    backgroundColumn = os::make<os::View>(os::Rect(os::Point{0, 0}, os::Size{column, H}));
    backgroundColumn->setAutoresizingMask(os::AutoresizingFlexibleHeight);
    selectionView->addSubview(backgroundColumn);
    // Marks the third row place from the top: it starts two cell heights down, is one cell high
    // and spans the three wheels.
    lensView = os::make<os::View>(os::Rect(os::Point{0, 2 * ZVMMYTableCell::kHeight}, os::Size{W, ZVMMYTableCell::kHeight}));
    lensView->setBackgroundColor(os::Color::fromHex(0x0072BC, 0.08));
    lensView->layer()->setBorderWidth(1);
    lensView->layer()->setBorderColor(os::Color::fromHex(0x0072BC, 0.6));
    lensView->setUserInteractionEnabled(false);
    selectionView->addSubview(lensView);
    // Left to right order; the loop index gives both the wheel and its column.
    const os::Ref<ZVMMYTableViewController>* wheels[] = {&makeTableController, &modelTableController, &yearTableController};
    for (int i = 0; i < 3; ++i) {
        double x = i * column;
        double width = i == 2 ? W - 2 * column : column;
        auto table = wheelTable(os::Rect(os::Point{x, 0}, os::Size{width, H}));
        selectionView->addSubview(table);
        (*wheels[i])->setTable(table);
    }
    // Being a later child of the root than the wheels, the overlay veils them while it is shown.
    // The spinner is its child, so hiding the overlay hides both.
    activityOverlay = os::make<os::View>(selectionView->frame());
    activityOverlay->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    activityOverlay->setBackgroundColor(os::Color::withWhite(1, 0.85));
    activityOverlay->setHidden(true);
    activityIndicator = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    activityIndicator->setCenter(os::Point{W / 2, H / 2});
    activityOverlay->addSubview(activityIndicator);
    root->addSubview(activityOverlay);
    errorLabel = os::make<os::Label>(os::Rect(os::Point{20, H / 2 - 30}, os::Size{W - 40, 60}));
    errorLabel->setTextAlignment(os::TextAlignment::Center);
    errorLabel->setNumberOfLines(2);
    errorLabel->setFont(os::Font::boldSystemFont(15));
    errorLabel->setTextColor(os::Color::fromHex(0x555555));
    errorLabel->setHidden(true);
    root->addSubview(errorLabel);
    // The bar waits one bar-height below its place.
    continueView = os::make<os::View>(os::Rect(os::Point{0, H}, os::Size{W, kContinueBarHeight}));
    continueView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    continueView->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    // Hidden in two ways, by place and by transparency; showContinueView has to undo both.
    continueView->setAlpha(0);
    continueButton = os::Button::buttonWithType(os::ButtonType::Custom);
    continueButton->setFrame(os::Rect(os::Point{20, 8}, os::Size{W - 40, kContinueBarHeight - 16}));
    continueButton->setBackgroundColor(os::Color::fromRGB255(252, 102, 52));
    continueButton->layer()->setCornerRadius(5);
    continueButton->setTitleForState("Continue", os::ControlStateNormal);
    continueButton->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    continueButton->titleLabel()->setFont(os::Font::boldSystemFont(17));
    continueView->addSubview(continueButton);
    root->addSubview(continueView);
    // The controller owns the button through its view, and the button owns this handler, so a
    // strong reference here would be a cycle that keeps the screen alive.
    std::weak_ptr<ZVVehicleSelectionViewController> weak = self();
    continueButton->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->performSegueWithIdentifier(kSubmodelSegue);
    }, os::ControlEventTouchUpInside);
    setView(root);
}

void ZVVehicleSelectionViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    view()->setAccessibilityLabel("Vehicle Selection View");
    auto me = std::dynamic_pointer_cast<ZVMMYTableViewControllerDelegate>(self());
    struct Setup { ZVMMYTableViewController* wheel; const char* title; const char* label; const char* name; };
    // Only the make wheel starts with a title. The model and year wheels get theirs when the wheel
    // to their left has a choice.
    for (auto s : {Setup{makeTableController.get(), "Select Make", "Make List", "make"},
                   Setup{modelTableController.get(), "", "Model List", "model"},
                   Setup{yearTableController.get(), "", "Year List", "year"}}) {
        s.wheel->setDelegate(me);
        s.wheel->setTableTitle(s.title);
        if (s.wheel->table()) s.wheel->table()->setAccessibilityLabel(s.label);
        s.wheel->setSelectionAreaOffset(50);
        s.wheel->setTableName(s.name);
    }
    // The name must be set before viewDidLoad runs, because that call picks the nib by it.
    zipSelectionController->setNibName(std::string(ZVZipSelectionController::kNibName));
    zipSelectionController->viewDidLoad();
}

void ZVVehicleSelectionViewController::viewWillAppear(bool animated) {
    auto repository = ZVMakeModelYearRepository::sharedInstance();
    // The flag keeps a second viewWillAppear without a viewWillDisappear between from registering
    // twice. Registering comes before loadAllMakes, so a load started below cannot finish unheard.
    if (!observing_) {
        std::weak_ptr<ZVVehicleSelectionViewController> weak = self();
        os::NotificationCenter::defaultCenter()->addObserver(this, [weak](const os::Notification&) {
            if (auto s = weak.lock()) s->makeModelYearsLoadedNotification();
        }, ZVMakeModelYearRepository::kLoadedNotification, repository);
        observing_ = true;
    }
    // With a choice already made, as on coming back from the submodel list, nothing is reloaded:
    // loadedAllMakes would empty the model and year wheels.
    if (!selectedMake_ && !selectedModel_ && !selectedYear_) loadAllMakes();
    os::ViewController::viewWillAppear(animated);
    if (!selectedMake_) makeTableController->resetTableOffset();
}

void ZVVehicleSelectionViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    trackScreen();
}

void ZVVehicleSelectionViewController::viewWillDisappear(bool animated) {
    os::ViewController::viewWillDisappear(animated);
    // Clearing the flag along with the observer lets the next viewWillAppear register again.
    os::NotificationCenter::defaultCenter()->removeObserver(this, ZVMakeModelYearRepository::kLoadedNotification,
                                                            ZVMakeModelYearRepository::sharedInstance());
    observing_ = false;
}

// Called from viewDidAppear, so coming back to this screen sends another page-enter event.
void ZVVehicleSelectionViewController::trackScreen() {
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        kPageName, kEventTypePageEnter, nullptr, nullptr, std::nullopt));
}

// Takes one of three paths. Data at hand fills the wheels at once; a call already pending just
// shows the spinner and waits for the loaded notification; otherwise a new call is started. An
// earlier error text is hidden first in each case.
void ZVVehicleSelectionViewController::loadAllMakes() {
    errorLabel->setHidden(true);
    auto repository = ZVMakeModelYearRepository::sharedInstance();
    if (repository->hasMakeModelYears()) {
        loadedAllMakes();
        return;
    }
    startActivityIndicator();
    if (!repository->makeModelYearCallPending()) repository->loadAllMakesCancellationKey(nullptr, self());
}

// Filling the wheels touches views, so it is moved to the main queue whatever thread posts the
// notification. The weak reference makes a late notification harmless to a screen that has gone.
void ZVVehicleSelectionViewController::makeModelYearsLoadedNotification() {
    std::weak_ptr<ZVVehicleSelectionViewController> weak = self();
    os::DispatchQueue::main()->async([weak] {
        if (auto s = weak.lock()) s->loadedAllMakes();
    });
}

// A null or empty list counts as a failed load and shows the error label; a later good load hides
// it again. The model and year wheels are emptied in both cases, since their rows depend on a make
// picked from the list.
void ZVVehicleSelectionViewController::loadedAllMakes() {
    stopActivityIndicator();
    auto makes = ZVMakeModelYearRepository::sharedInstance()->makes();
    if (!makes || makes->empty()) {
        errorLabel->setText("Could not contact Zemvale.");
        errorLabel->setHidden(false);
    } else {
        errorLabel->setHidden(true);
    }
    ZVMMYTableViewController::Items items;
    // A null list leaves items empty, so the make wheel is still reloaded, with no rows.
    if (makes) items.assign(makes->begin(), makes->end());
    makeTableController->reloadData(std::move(items));
    makeTableController->showTable();
    modelTableController->reloadData({});
    yearTableController->reloadData({});
}

// Only queues the change, so the overlay is not yet visible on return. stopActivityIndicator goes
// through the same queue, which keeps a start and a following stop in order.
void ZVVehicleSelectionViewController::startActivityIndicator() {
    std::weak_ptr<ZVVehicleSelectionViewController> weak = self();
    os::DispatchQueue::main()->async([weak] {
        if (auto s = weak.lock()) {
            s->activityIndicator->startAnimating();
            s->activityOverlay->setHidden(false);
        }
    });
}

void ZVVehicleSelectionViewController::stopActivityIndicator() {
    std::weak_ptr<ZVVehicleSelectionViewController> weak = self();
    os::DispatchQueue::main()->async([weak] {
        if (auto s = weak.lock()) {
            s->activityIndicator->stopAnimating();
            s->activityOverlay->setHidden(true);
        }
    });
}

// Tells the wheels apart by address. The cast gives null for an item of another type, and the
// three handlers ignore null.
void ZVVehicleSelectionViewController::tableControllerDidSelect(ZVMMYTableViewController& wheel,
                                                                const os::Ref<os::Object>& item) {
    if (&wheel == makeTableController.get()) makeSelected(std::dynamic_pointer_cast<ZVMake>(item));
    else if (&wheel == modelTableController.get()) modelSelected(std::dynamic_pointer_cast<ZVModel>(item));
    else if (&wheel == yearTableController.get()) yearSelected(std::dynamic_pointer_cast<ZVModelYear>(item));
}

void ZVVehicleSelectionViewController::makeSelected(const os::Ref<ZVMake>& make) {
    if (!make) return;
    // Compares objects, not names. A different make invalidates the model and year, so both are
    // cleared and the bar is hidden before the wheels are refilled.
    if (make != selectedMake_) {
        selectedMake_ = make;
        selectedModel_ = nullptr;
        selectedYear_ = nullptr;
        setContinueViewHidden(true);
        modelTableController->setTableTitle("Select Model");
        // The year wheel stays untitled and empty until a model is picked for the new make.
        yearTableController->setTableTitle("");
        modelTableController->reloadData(ZVMMYTableViewController::Items(make->models().begin(), make->models().end()));
        yearTableController->reloadData({});
    } else if (selectedModel_ && selectedYear_) {
        setContinueViewHidden(false);
    }
}

// Same scheme as makeSelected, one wheel further right: a new model drops the year and loads its
// own years, while the same model picked again keeps the year and brings the bar back.
void ZVVehicleSelectionViewController::modelSelected(const os::Ref<ZVModel>& model) {
    if (!model) return;
    if (model != selectedModel_) {
        selectedModel_ = model;
        selectedYear_ = nullptr;
        setContinueViewHidden(true);
        yearTableController->setTableTitle("Select Year");
        yearTableController->reloadData(ZVMMYTableViewController::Items(model->years().begin(), model->years().end()));
    } else if (selectedMake_ && selectedYear_) {
        setContinueViewHidden(false);
    }
}

void ZVVehicleSelectionViewController::yearSelected(const os::Ref<ZVModelYear>& year) {
    if (!year) return;
    // Nothing depends on the year, so there is no check for a change: a new or repeated pick
    // completes the choice and shows the bar.
    selectedYear_ = year;
    setContinueViewHidden(false);
}

// Brings the opened wheel to the fore: the other wheels are unselected, tables are restacked and
// the background column is moved under the opened one. The year wheel does not hide the bar, as
// opening it leaves make and model untouched.
void ZVVehicleSelectionViewController::tableControllerWillShowTable(ZVMMYTableViewController& wheel) {
    if (&wheel != yearTableController.get()) setContinueViewHidden(true);
    backgroundColumn->setBackgroundColor(os::Color::fromHex(0xEEEEEE, 1));
    // Each call puts the table below whatever was sent back before it, so the last one sent lies
    // lowest.
    auto toBack = [this](const os::Ref<ZVMMYTableViewController>& w) { selectionView->sendSubviewToBack(w->table()); };
    if (&wheel == makeTableController.get()) {
        modelTableController->unselectTable();
        yearTableController->unselectTable();
        toBack(modelTableController);
        backgroundColumn->setTransform(os::AffineTransform::identity());
    } else if (&wheel == modelTableController.get()) {
        makeTableController->unselectTable();
        yearTableController->unselectTable();
        toBack(yearTableController);
        toBack(makeTableController);
        // The column's own frame starts at x = 0, so the wheel's x is the whole shift: 106 for the
        // model wheel on a screen 320 wide. The transform is replaced, not added to, so shifts do
        // not pile up.
        backgroundColumn->setTransform(os::AffineTransform::makeTranslation(modelTableController->table()->frame().origin.x, 0));
    } else if (&wheel == yearTableController.get()) {
        makeTableController->unselectTable();
        modelTableController->unselectTable();
        toBack(makeTableController);
        toBack(modelTableController);
        backgroundColumn->setTransform(os::AffineTransform::makeTranslation(yearTableController->table()->frame().origin.x, 0));
    }
    // Sent last so that both end up under the tables, the column lowest. With the model wheel
    // open, the stack from the bottom is column, lens, make, year, model.
    selectionView->sendSubviewToBack(lensView);
    selectionView->sendSubviewToBack(backgroundColumn);
}

// Disables the other two wheels, so a second one cannot be moved while this one is scrolling.
// tableControllerDidEndScroll must follow to free them.
void ZVVehicleSelectionViewController::tableControllerWillScroll(ZVMMYTableViewController& wheel) {
    for (auto* w : {makeTableController.get(), modelTableController.get(), yearTableController.get()})
        if (w != &wheel) w->disable(true);
}

// Frees the three wheels alike, so it need not know which one had been scrolling.
void ZVVehicleSelectionViewController::tableControllerDidEndScroll(ZVMMYTableViewController&) {
    for (auto* w : {makeTableController.get(), modelTableController.get(), yearTableController.get()}) w->disable(false);
}

void ZVVehicleSelectionViewController::setContinueViewHidden(bool hidden) {
    if (hidden) hideContinueView();
    else showContinueView();
}

// The bar jumps up by its own height while still transparent, from y = H to H - 60, and then fades
// in. Calling it again sets the same shift, so the bar does not climb further.
void ZVVehicleSelectionViewController::showContinueView() {
    auto bar = continueView;
    bar->setTransform(os::AffineTransform::makeTranslation(0, -bar->frame().size.height));
    os::ViewAnimation::animateWithDuration(0.5, 0, os::ViewAnimationOptionAllowUserInteraction, [bar] { bar->setAlpha(1); });
}

void ZVVehicleSelectionViewController::hideContinueView() {
    auto bar = continueView;
    // The bar drops back below the content in the completion step; moving it earlier would make it
    // jump while still visible.
    os::ViewAnimation::animateWithDuration(0.5, 0, os::ViewAnimationOptionAllowUserInteraction, [bar] { bar->setAlpha(0); },
                                           [bar](bool) { bar->setTransform(os::AffineTransform::identity()); });
}

void ZVVehicleSelectionViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    // Other segues pass through without tracking or hand-over.
    if (segue.identifier() != kSubmodelSegue) return;
    os::Dictionary params;
    // A part not chosen is left out of the event; a chosen one whose name gives no text is sent as
    // an empty string.
    if (selectedMake_) params.set("make", os::Value(ZCTextUtil::legacyNiceName(selectedMake_->name()).value_or("")));
    if (selectedModel_) params.set("model", os::Value(ZCTextUtil::legacyNiceName(selectedModel_->name()).value_or("")));
    if (selectedYear_) params.set("year", os::Value(selectedYear_->name().value_or("")));
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        kPageName, kEventTypeUserSelection, nullptr, nullptr, params));
    ZCTrackingService::sharedInstance()->setTid("continue");
    // The year is handed over only when the destination really is the submodel screen; for another
    // type the cast gives null.
    if (auto submodels = std::dynamic_pointer_cast<ZVSubmodelViewController>(segue.destinationViewController()))
        submodels->setSelectedModelYear(selectedYear_);
}
