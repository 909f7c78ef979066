/*
 * Declares a list that holds no brands itself: the class adds no fields, and its methods take the
 * brands from makes() whenever they need them.
 */
#pragma once
// The brand list of the search: the finder's Make facets; a row opens the make's model list.
#include "app/selection/ZVSearchListController.h"

class ZVSearchMakeController : public ZVSearchListController {
public:
    static constexpr const char* kSceneIdentifier = "SearchMake";
    static constexpr const char* kModelSegue = "ModelSegue";
    // Table background text while makes() is empty.
    static constexpr const char* kNoBrandsText = "The brands could not be loaded.";
    static void registerScene();

    // Returned by value, so a caller works on a stable copy for the length of its call.
    ZHFacetList makes() const;
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    std::string className() const override { return "ZVSearchMakeController"; }
};
