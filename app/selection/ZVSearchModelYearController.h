#pragma once
// The model-year list of one model: "All … Years", then its new, certified and used model years;
// a row opens the finder's result list for the model, the year and the state.
#include <vector>

#include "app/selection/ZVSearchListController.h"

class ZVModelYear;

class ZVSearchModelYearController : public ZVSearchListController {
public:
    static constexpr const char* kSceneIdentifier = "SearchModelYear";
    static constexpr const char* kFinderSegue = "Finder";
    static void registerScene();

    const os::Ref<ZHFacet>& makeModelFacet() const { return makeModelFacet_; }
    void setMakeModelFacet(const os::Ref<ZHFacet>& facet);
    // Sections 1 to 3: new, certified, used.
    const std::vector<os::Ref<ZVModelYear>>& yearsInSection(long section) const;
    std::vector<std::string> sectionTitles() const override { return sectionTitles_; }
    ZHFacetList facetsForRow(const os::IndexPath& path) const;

    long numberOfSectionsInTableView(os::TableView&) override { return 4; }
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    std::string className() const override { return "ZVSearchModelYearController"; }

protected:
    os::Dictionary trackingParameters() const override;

private:
    os::Ref<ZHFacet> makeModelFacet_;
    std::string allYears_;
    std::vector<os::Ref<ZVModelYear>> sections_[3];
    std::vector<std::string> sectionTitles_;
};
