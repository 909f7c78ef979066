#pragma once
// The model list of one make: "All … Models" (and "All New … Models"), then the current and the
// out-of-production models of the catalogue; a model row opens its model-year list.
#include <vector>

#include "app/selection/ZVSearchListController.h"

class ZVModel;

class ZVSearchModelController : public ZVSearchListController {
public:
    static constexpr const char* kSceneIdentifier = "SearchModel";
    static constexpr const char* kFinderSegue = "Finder";
    static constexpr const char* kModelYearSegue = "ModelYear";
    static void registerScene();

    const os::Ref<ZHFacet>& makeFacet() const { return makeFacet_; }
    // Builds the sections at once.
    void setMakeFacet(const os::Ref<ZHFacet>& facet);
    const std::vector<std::string>& topRows() const { return topRows_; }
    const std::vector<os::Ref<ZVModel>>& currentModels() const { return current_; }
    const std::vector<os::Ref<ZVModel>>& pastModels() const { return past_; }
    std::vector<std::string> sectionTitles() const override { return sectionTitles_; }
    // The row's facet: the registered base facet of the model, else a new one; row 0 the make.
    os::Ref<ZHFacet> facetForRow(const os::IndexPath& path) const;

    long numberOfSectionsInTableView(os::TableView&) override { return 3; }
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    std::string className() const override { return "ZVSearchModelController"; }

protected:
    os::Dictionary trackingParameters() const override;

private:
    os::Ref<ZHFacet> makeFacet_;
    std::vector<std::string> topRows_;
    std::vector<os::Ref<ZVModel>> current_, past_;
    std::vector<std::string> sectionTitles_;
};
