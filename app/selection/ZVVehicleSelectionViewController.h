/*
 * Declares the screen's outlets, its selection state and the steps that change it. The screen is
 * the delegate of its own wheels: their callbacks lead to makeSelected, modelSelected and
 * yearSelected, which update the private selection and switch the continue bar. The outlets are
 * filled by the scene registration and buildView, and must be in place before viewDidLoad.
 */
#pragma once
// The phone screen of three snapping wheels (make, model, model year) with a continue bar that
// pushes the submodel list ("pushSubmodelSegue"). Scene "VehicleSearch" of the storyboard "iPhone".

#include "app/selection/ZVMMYTableViewController.h"
#include "app/selection/ZVZipSelectionController.h"
#include "app/vehicles/catalogue/ZVMake.h"
#include "app/vehicles/catalogue/ZVModel.h"
#include "app/vehicles/catalogue/ZVModelYear.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/ViewController.h"

class ZVVehicleSelectionViewController : public os::ViewController, public ZVMMYTableViewControllerDelegate {
public:
    static constexpr const char* kPageName = "mmy_select_index";
    // Shared by the scene's segue, the button handler and the check in prepareForSegue, which must
    // agree.
    static constexpr const char* kSubmodelSegue = "pushSubmodelSegue";

    // Registers the scenes "VehicleSearch" and "Submodel" of the storyboard "iPhone".
    static void registerScenes();

    ZVVehicleSelectionViewController() = default;
    ~ZVVehicleSelectionViewController() override;

    // Outlets and scene objects.
    os::Ref<os::ActivityIndicatorView> activityIndicator;
    os::Ref<os::View> activityOverlay;
    os::Ref<os::Label> errorLabel;
    os::Ref<os::View> continueView;
    os::Ref<os::Button> continueButton;
    // Made by the scene before the view is built; buildView then gives each one its table.
    os::Ref<ZVMMYTableViewController> makeTableController, modelTableController, yearTableController;
    os::Ref<os::View> selectionView;
    os::Ref<os::View> lensView;
    // Moved by its transform to stand behind the wheel that was opened last.
    os::Ref<os::View> backgroundColumn;
    // A ZIP dialog the scene holds; the screen never shows it.
    os::Ref<ZVZipSelectionController> zipSelectionController;

    // The selections are null until picked. A new make resets model and year, and a new model
    // resets the year.
    const os::Ref<ZVMake>& selectedMake() const { return selectedMake_; }
    const os::Ref<ZVModel>& selectedModel() const { return selectedModel_; }
    const os::Ref<ZVModelYear>& selectedYear() const { return selectedYear_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    // Column widths are fixed when the view is built and only heights flex, so the wheels would
    // not refit a turned screen.
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    void tableControllerWillShowTable(ZVMMYTableViewController& wheel) override;
    void tableControllerWillScroll(ZVMMYTableViewController& wheel) override;
    void tableControllerDidEndScroll(ZVMMYTableViewController& wheel) override;
    void tableControllerDidSelect(ZVMMYTableViewController& wheel, const os::Ref<os::Object>& item) override;

    void loadAllMakes();
    void loadedAllMakes();
    void makeModelYearsLoadedNotification();
    // Both indicator calls take effect later, on the main queue.
    void startActivityIndicator();
    void stopActivityIndicator();
    void makeSelected(const os::Ref<ZVMake>& make);
    void modelSelected(const os::Ref<ZVModel>& model);
    void yearSelected(const os::Ref<ZVModelYear>& year);
    void setContinueViewHidden(bool hidden);
    void hideContinueView();
    void showContinueView();
    void trackScreen();
    std::string getPageName() const { return kPageName; }

    std::string className() const override { return "ZVVehicleSelectionViewController"; }

private:
    void buildView();
    std::shared_ptr<ZVVehicleSelectionViewController> self();

    os::Ref<ZVMake> selectedMake_;
    os::Ref<ZVModel> selectedModel_;
    os::Ref<ZVModelYear> selectedYear_;
    // True from viewWillAppear to viewWillDisappear, while the repository's notification is
    // observed.
    bool observing_ = false;
};
