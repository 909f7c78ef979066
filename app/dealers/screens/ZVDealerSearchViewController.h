/*
 * Declares a table screen that is its own data source and delegate, with its repository, ZIP check
 * and ZIP dialog replaceable through setters. The rows come from one filtered vector, which the
 * load rebuilds and the table methods index directly. The tapped make is kept in a member, because
 * it is chosen in one callback and handed over in a later one.
 */
#pragma once
// The phone's way into the dealers: the makes that have new models; choosing one makes sure a
// ZIP code is known (else the ZIP dialog asks) and opens that make's dealer list.
#include <memory>
#include <vector>

#include "app/vehicles/catalogue/ZVMake.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

namespace os {
class TableView;
}

class ZCAdView;
class ZCLoadFailedView;
class ZVMakeModelYearRepository;
class ZVZipController;
class ZVZipSelectionController;

class ZVDealerSearchViewController : public os::ViewController,
                                     public os::TableViewDataSource,
                                     public os::TableViewDelegate {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "DealerSearch";
    static constexpr const char* kListSegue = "DealerListSegue";
    static void registerScene();

    // Titled as its drawer entry.
    ZVDealerSearchViewController() { setTitle("Dealer Search"); }

    os::Ref<os::TableView> tableView() const { return tableView_.lock(); }
    os::Ref<ZCAdView> adView() const { return adView_.lock(); }
    // A reference to the live vector, which the next load clears and refills; copy it to keep a
    // result.
    const std::vector<os::Ref<ZVMake>>& makes() const { return makes_; }
    // Shown when the catalogue could not be loaded; "Try Again" asks for it again.
    static constexpr const char* kLoadFailedText = "Makes could not be loaded.";
    const os::Ref<ZCLoadFailedView>& loadFailedView() const { return loadFailedView_; }
    std::string cellIdentifier() const { return "MakeTableViewCell"; }
    os::Ref<ZVMakeModelYearRepository> makesRepository();
    // Call it before viewDidLoad, which starts loading from whichever repository is set by then.
    void setMakesRepository(os::Ref<ZVMakeModelYearRepository> r) { makesRepository_ = std::move(r); }
    os::Ref<ZVZipController> zipController();
    void setZipController(os::Ref<ZVZipController> c) { zipController_ = std::move(c); }
    os::Ref<ZVZipSelectionController> zipSelectionController();
    // Also to be set before viewDidLoad: the nib name is given there, and a dialog swapped in
    // later would not receive it.
    void setZipSelectionController(os::Ref<ZVZipSelectionController> c) { zipSelectionController_ = std::move(c); }
    // Null until the first tap, then the last make tapped, even after returning from the list.
    const os::Ref<ZVMake>& selectedMake() const { return selectedMake_; }

    void viewDidLoad() override;
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }

    std::string className() const override { return "ZVDealerSearchViewController"; }

private:
    void buildView();
    void filterMakes();

    // Row n of the table is element n here, so each change to it must be followed by a table
    // reload.
    std::vector<os::Ref<ZVMake>> makes_;
    os::Ref<ZVMakeModelYearRepository> makesRepository_;
    os::Ref<ZVZipController> zipController_;
    os::Ref<ZVZipSelectionController> zipSelectionController_;
    os::Ref<ZVMake> selectedMake_;
    // Weak because the root view owns the table and the banner; the accessors give null before the
    // view is built.
    os::Weak<os::TableView> tableView_;
    os::Weak<ZCAdView> adView_;
    os::Ref<ZCLoadFailedView> loadFailedView_;
    // Serves both the first load and each retry.
    void loadMakes();
};
