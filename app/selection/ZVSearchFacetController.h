#pragma once
// The facet suggestion list: every facet of one category, or, once a facet is chosen, "All …
// Models", "All New … Models" and the facets still available with it, grouped by type and loaded
// from the finder repository. A row of the second kind opens the finder's result list.
#include <vector>

#include "app/selection/ZVSearchListController.h"
#include "os/ui/ActivityIndicatorView.h"

class ZVSearchFacetController : public ZVSearchListController {
public:
    static constexpr const char* kSceneIdentifier = "SearchFacet";
    static constexpr const char* kFinderSegue = "Finder";
    static void registerScene();
    static std::string facetTypeTitle(long type);

    const ZHFacetList& selectedFacets() const { return selectedFacets_; }
    // Both inputs also give the title, before the list is shown.
    void setSelectedFacets(ZHFacetList facets);
    const std::vector<long>& filterByFacetTypes() const { return filterByFacetTypes_; }
    void setFilterByFacetTypes(std::vector<long> types);
    // Rows of each section; a null facet stands for the row of all models.
    const std::vector<ZHFacetList>& sections() const { return sections_; }
    bool hasFooter() const { return footerView_ != nullptr; }
    os::Ref<os::ActivityIndicatorView> footerSpinner() const { return footerSpinner_.lock(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::vector<std::string> sectionTitles() const override;
    // The facets a row hands the result list.
    ZHFacetList facetsForRow(const os::IndexPath& path) const;

    long numberOfSectionsInTableView(os::TableView&) override { return static_cast<long>(sections_.size()); }
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    std::string className() const override { return "ZVSearchFacetController"; }

private:
    void loadFacetSections();
    void updateTitle();

    ZHFacetList selectedFacets_;
    std::vector<long> filterByFacetTypes_;
    std::vector<ZHFacetList> sections_;
    std::vector<std::string> typeTitles_;
    os::Ref<os::View> footerView_;
    os::Weak<os::ActivityIndicatorView> footerSpinner_;
};
