#pragma once
// The phone finder's search screen: a search bar over a table. With an empty field the table
// offers the categories to browse (brand, type, feature); with text it lists the exact readings and
// the suggestions that the shared search repository makes of it. A reading, or the Search key,
// opens the finder's result list with its facets; Cancel pushes the result list of the scene.
#include <optional>
#include <string>
#include <vector>

#include "app/selection/ZVFinderTextSearch.h"
#include "os/ui/SearchBar.h"
#include "os/ui/SearchBarDelegate.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

class ZCLoadFailedView;
class ZHBaseFacetRepository;
class ZVSearchRepository;

class ZVFinderSearchController : public os::ViewController,
                                 public os::SearchBarDelegate,
                                 public os::TableViewDataSource,
                                 public os::TableViewDelegate,
                                 public ZVFinderTextSearch {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "FinderSearch";
    static constexpr const char* kFinderScene = "FinderResults";
    static constexpr const char* kFinderSegue = "Finder";
    static constexpr const char* kMakeSegue = "Make";
    static constexpr const char* kFacetSegue = "Facet";
    static constexpr const char* kPageName = "mobile_app_adv_search_index";
    static constexpr const char* kDefaultCell = "Default";
    static constexpr const char* kSearchCell = "Search";
    static constexpr const char* kEmptyCell = "Empty";
    static constexpr const char* kLoadFailedText = "Makes, types and features could not be loaded.";

    ZVFinderSearchController();
    ~ZVFinderSearchController() override;
    // The scene instantiates a navigation controller with the search screen as its root.
    static void registerScene();

    // ---- Outlets ----
    os::Ref<os::SearchBar> searchBar() const { return searchBar_.lock(); }
    os::Ref<os::TableView> table() const { return table_.lock(); }
    // The result list that Cancel pushes (nullptr when the scene is not registered).
    const os::Ref<os::ViewController>& finder() const { return finder_; }
    // Over the table while the finder's facets could not be loaded.
    os::Ref<ZCLoadFailedView> loadFailedView() const { return loadFailedView_.lock(); }

    // YES while the search bar holds text.
    bool searching() const;
    const std::vector<std::string>& sections() const { return sections_; }
    const std::vector<std::vector<std::string>>& sectionRows() const { return sectionRows_; }
    const std::vector<long>& categoryFacetTypes() const { return categoryFacetTypes_; }
    bool showingError() const { return showingError_; }
    double headerHeight() const { return headerHeight_; }

    // ---- Actions ----
    void tappedCancel();

    std::string searchBarText() const override;

    // Observes the search repository's results (and the base facets, which it ignores).
    void awakeFromNib() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;

    void searchBarTextDidChange(os::SearchBar&, const std::string& text) override;
    void searchBarSearchButtonClicked(os::SearchBar&) override;

    long numberOfSectionsInTableView(os::TableView&) override;
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::View> tableViewViewForHeaderInSection(os::TableView&, long section) override;
    std::optional<double> tableViewHeightForHeaderInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void scrollViewWillBeginDragging(os::ScrollView&) override;

    // The text a row shows: the browse title, the reading's facet full names joined by spaces, or
    // the error text.
    std::string textForRow(const os::IndexPath& path) const;

    std::string className() const override { return "ZVFinderSearchController"; }

private:
    void buildView();
    void resultsChanged();
    void updateLoadFailed();

    os::Weak<os::SearchBar> searchBar_;
    os::Weak<os::TableView> table_;
    os::Weak<ZCLoadFailedView> loadFailedView_;
    os::Ref<os::ViewController> finder_;
    os::Ref<ZVSearchRepository> searchRepository_;
    os::Ref<ZHBaseFacetRepository> baseFacetRepository_;
    std::vector<std::string> sections_{"Browse by Category"};
    std::vector<std::vector<std::string>> sectionRows_{{"Brand", "Type", "Feature"}};
    std::vector<long> categoryFacetTypes_{0, 1, 2};
    bool showingError_ = false;
    bool observing_ = false;
    double headerHeight_ = 0;
};
