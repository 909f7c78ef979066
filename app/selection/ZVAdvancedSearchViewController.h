/*
 * Declares a screen that is its own delegate for the search bar, the search display and the table,
 * so typing, the suggestion list and a tap on a row come back to one object. The views are held
 * weakly and read through accessors, while the services and the search display controller are held
 * strongly. Three of the services can be replaced through setters, which matters before the screen
 * first uses them. Navigation runs through named segues, with prepareForSegue as the one place to
 * hand data to the next screen.
 */
#pragma once
// The phone's search by text and by category: a search bar whose suggestion list comes from the
// shared search repository, and buttons to browse by brand, type and feature. A suggestion (or
// the Search key) opens the finder's result list; the brand button opens the brand list.
#include <optional>
#include <string>

#include "app/finder/model/ZHFacet.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/SearchBar.h"
#include "os/ui/SearchBarDelegate.h"
#include "os/ui/SearchDisplayController.h"
#include "os/ui/SearchDisplayDelegate.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

class ZCLoadFailedView;
class ZCTrackingService;
class ZHBaseFacetRepository;
class ZVMakeModelYearRepository;
class ZVSearchRepository;

// The suggestion table arrives as an argument of the table and search display callbacks; unlike
// the search bar and the buttons it has no outlet here.
class ZVAdvancedSearchViewController : public os::ViewController,
                                       public os::SearchBarDelegate,
                                       public os::SearchDisplayDelegate,
                                       public os::TableViewDataSource,
                                       public os::TableViewDelegate {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    // Shares its storyboard name with ZVFinderSearchController, so the scene identifiers are what
    // tell the two apart: "AdvancedSearch" here, "FinderSearch" there.
    static constexpr const char* kSceneIdentifier = "AdvancedSearch";
    static constexpr const char* kMakeSegue = "MakeSegue";
    static constexpr const char* kFacetSegue = "FacetSegue";
    static constexpr const char* kSearchResultSegue = "SearchResultSegue";
    static constexpr const char* kFacetScene = "SearchFacet";

    // The same wording as ZVFinderSearchController::kLoadFailedText, held as a separate constant;
    // a change to one has to be made in the other to keep both screens alike.
    static constexpr const char* kLoadFailedText = "Makes, types and features could not be loaded.";

    ZVAdvancedSearchViewController();
    ~ZVAdvancedSearchViewController() override;
    static void registerScene();

    // ---- Outlets ----
    os::Ref<os::SearchBar> searchBar() const { return searchBar_.lock(); }
    // Like the other weak outlets, gives nullptr before the view is built and after it is
    // released, so callers check the result before using it.
    os::Ref<os::Button> searchByBrandButton() const { return brandButton_.lock(); }
    os::Ref<os::Button> searchByTypeButton() const { return typeButton_.lock(); }
    os::Ref<os::Button> searchByFeatureButton() const { return featureButton_.lock(); }
    os::Ref<os::View> loadingView() const { return loadingView_.lock(); }
    os::Ref<os::ActivityIndicatorView> activityIndicator() const { return activityIndicator_.lock(); }
    // Returned by reference from a strong field, unlike the outlets around it, so no temporary
    // owner is made by the call.
    const os::Ref<os::SearchDisplayController>& searchController() const { return searchController_; }
    // In place of the search and the browse buttons while the finder's facets could not be loaded.
    os::Ref<ZCLoadFailedView> loadFailedView() const { return loadFailedView_.lock(); }

    // ---- Services (the shared ones on first read) ----
    os::Ref<ZCTrackingService> trackingService();
    // Replaces whatever service is held. The matching getter is not const because its first read
    // may fill the field.
    void setTrackingService(os::Ref<ZCTrackingService> s) { trackingService_ = std::move(s); }
    os::Ref<ZVMakeModelYearRepository> makeModelYearRepository();
    void setMakeModelYearRepository(os::Ref<ZVMakeModelYearRepository> r) { makeModelYearRepository_ = std::move(r); }
    os::Ref<ZVSearchRepository> searchRepository();
    void setSearchRepository(os::Ref<ZVSearchRepository> r) { searchRepository_ = std::move(r); }
    const std::string& cellIdentifier() const { return cellIdentifier_; }
    const std::string& pageName() const { return pageName_; }

    // ---- Actions ----
    void search();
    void searchByBrand();
    void searchByType();
    void searchByFeature();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;

    void searchBarTextDidChange(os::SearchBar&, const std::string& text) override;
    void searchBarSearchButtonClicked(os::SearchBar&) override;
    void searchBarCancelButtonClicked(os::SearchBar&) override;
    void searchDisplayControllerWillShowSearchResultsTableView(os::SearchDisplayController&, os::TableView& table) override;
    void searchDisplayControllerWillEndSearch(os::SearchDisplayController&) override;

    // The count is fixed at two, with or without results, so the section indexes stay stable and
    // an empty section can show only in its row count.
    long numberOfSectionsInTableView(os::TableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(os::TableView&, long section) override;
    // The titled header drawn as a flat bar with its title.
    os::Ref<os::View> tableViewViewForHeaderInSection(os::TableView&, long section) override;
    std::optional<double> tableViewHeightForHeaderInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;

    // Static, so the text for a list of facets can be made without a screen at hand.
    static std::string stringForSearchSuggestion(const ZHFacetList& facets);
    // The three tracking calls are virtual, so a subclass can replace the reporting without
    // touching the search itself.
    virtual void trackScreen();
    virtual void trackSelectionWithParameters(const os::Dictionary& parameters);
    virtual void trackManualSearch();

    std::string className() const override { return "ZVAdvancedSearchViewController"; }

private:
    void buildView();
    // Says the facets could not be loaded while none are held and their download failed.
    void updateLoadFailed();
    void retryLoad();

    // Weak because the view tree owns its views; a strong reference here would keep them alive
    // after the tree is gone.
    os::Weak<os::SearchBar> searchBar_;
    os::Weak<os::Button> brandButton_, typeButton_, featureButton_;
    os::Weak<os::View> containerView_, loadingView_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    os::Weak<ZCLoadFailedView> loadFailedView_;
    // Has neither accessor nor setter, unlike the three services below, so it can be reached only
    // from inside the class.
    os::Ref<ZHBaseFacetRepository> baseFacetRepository_;
    bool retrying_ = false;
    // Strong because this is a controller and not a view: no superview keeps it alive.
    os::Ref<os::SearchDisplayController> searchController_;
    os::Ref<ZCTrackingService> trackingService_;
    os::Ref<ZVMakeModelYearRepository> makeModelYearRepository_;
    os::Ref<ZVSearchRepository> searchRepository_;
    std::string cellIdentifier_ = "SearchResultTableViewCell";
    // Equal to ZVFinderSearchController::kPageName, so both screens report under one page name.
    // Changing only one of them would split their figures.
    std::string pageName_ = "mobile_app_adv_search_index";
};
