/*
 * Declares a table screen that acts as its own data source and delegate. Callers set the model
 * year; loads report back through loadedSubmodels, didAddSubmodel and
 * didLoadVehicleSummaryWithVehicle, which move the screen on to its next state. The rows and the
 * page name are both derived from the one stored model year.
 */
#pragma once
// The submodels of one model year with photo and starting price; a chosen submodel goes, once a
// ZIP code is known, to the vehicle overview. Scene "Submodel" of the storyboard "iPhone".

#include <memory>

#include "app/selection/ZVSubmodelView.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/catalogue/ZVModelYear.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/catalogue/ZVVehicleHolder.h"
#include "app/vehicles/location/ZVZipSelectionPrompt.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"

class ZVSubmodelViewController : public os::ViewController,
                                 public os::TableViewDataSource,
                                 public os::TableViewDelegate {
public:
    // Kept apart from the submodel cells' reuse identifier, because the two kinds of rows use
    // different cell classes.
    static constexpr const char* kNotAvailableCell = "NotAvailableCell";
    static void registerScene();

    ZVSubmodelViewController() = default;

    const os::Ref<ZVModelYear>& selectedModelYear() const { return selectedModelYear_; }
    // Stores the year, and for a new non-null one also starts the load and sets the title.
    void setSelectedModelYear(const os::Ref<ZVModelYear>& modelYear);

    // Overlay, indicator and label are null until the view is built; the table is created earlier,
    // by the scene.
    os::Ref<os::View> activityOverlay;
    os::Ref<os::ActivityIndicatorView> activityIndicator;
    os::Ref<os::Label> errorLabel;
    os::Ref<os::TableView> table;
    os::Ref<ZVLocationService> locationService;
    // The screen's own ZIP dialog.
    std::shared_ptr<ZVZipSelectionPrompt> zipSelectionController;

    void awakeFromNib() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    void loadSubmodels(const os::Ref<ZVModelYear>& modelYear);
    void loadedSubmodels();
    void startActivityIndicator();
    void stopActivityIndicator();
    void displayError();
    void clear();
    void cancelAllDownloads();
    // true detaches the table's delegate, false attaches it again.
    void disable(bool disabled);

    long numberOfSectionsInTableView(os::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    // The message row has the same height as a submodel row.
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) override {
        return ZVSubmodelView::kHeight;
    }
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    os::Ref<os::TableViewCell> notAvailableCellForTable(os::TableView& table);
    os::Ref<os::TableViewCell> tableViewSubmodelCellAtIndexPath(os::TableView& table, const os::IndexPath& path);

    void proceedToVehicleCardWithSubmodel(const os::Ref<ZVSubmodel>& submodel);
    void didAddSubmodel(const os::Ref<ZVVehicle>& vehicle);
    void didLoadVehicleSummaryWithVehicle(const os::Ref<ZVVehicle>& vehicle);

    std::string getPageName() const;
    void trackScreen();
    std::string className() const override { return "ZVSubmodelViewController"; }

private:
    void buildView();
    // Works only once a shared pointer owns the object, so it must not be called from a
    // constructor.
    std::shared_ptr<ZVSubmodelViewController> self() {
        return std::static_pointer_cast<ZVSubmodelViewController>(shared_from_this());
    }
    // Null until a year is set, which counts as zero rows.
    os::Ref<ZVModelYear> selectedModelYear_;
};
