/*
 * Declares a table-backed panel and its cell, joined by two delegate links: the cell reports a tap
 * to the controller, and the controller reports the finished change to its own delegate. The table
 * is served from a grouped copy of the selection rather than from the finder result, so setting a
 * new result shows nothing until reloadAnimated or a parse rebuilds that copy. Delegates and tray
 * are held weakly and must be kept alive elsewhere.
 */
#pragma once
// The side panel of the phone facet tray: the selected facets grouped under their headers, the
// publication-state and year choices first, each row with a remove button; clear-all keeps only
// the year choices. It changes the tray's finder result directly and tells the tray.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/finder/model/ZHFinderResult.h"
#include "app/widgets/tables/ZCTableView.h"
#include "os/ui/Button.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

namespace os {
class AlertView;
class Label;
}  // namespace os

class ZVFacetEditCell;
class ZVFacetsController_iPhone;

// Implemented by the controller. The cell knows neither its facet nor its row, so it hands over
// itself and the receiver works out both.
class ZVFacetEditCellDelegate {
public:
    virtual ~ZVFacetEditCellDelegate() = default;
    virtual void didRemoveFacetCell(ZVFacetEditCell& cell) = 0;
};

// Both calls come after the finder result has been changed. facetRemoved arrives after a short
// delay, allFacetsRemoved directly within the Clear All action.
class ZVFacetsEditViewController_iPhoneDelegate {
public:
    virtual ~ZVFacetsEditViewController_iPhoneDelegate() = default;
    virtual void facetRemoved(const os::Ref<ZHFacet>& facet) = 0;
    virtual void allFacetsRemoved() = 0;
};

// Construction only sets the reuse identifier; initWithCoder must follow before the label and
// button exist. Until then facetLabel() and facetRemoveButton() return null.
class ZVFacetEditCell : public os::TableViewCell {
public:
    // The same string serves for storing and for dequeuing; if the two differed, no cell would be
    // reused.
    static constexpr const char* kIdentifier = "FacetEditCell";
    explicit ZVFacetEditCell(const os::Rect& frame);
    // The cell's subviews and its pattern background ("GradientBody_wLine.jpg").
    void initWithCoder();

    std::shared_ptr<ZVFacetEditCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVFacetEditCellDelegate>& d) { delegate_ = d; }
    os::Ref<os::Label> facetLabel() const { return facetLabel_.lock(); }
    os::Ref<os::Button> facetRemoveButton() const { return facetRemoveButton_.lock(); }
    void onFacetRemove();

    std::string className() const override { return "ZVFacetEditCell"; }

private:
    std::weak_ptr<ZVFacetEditCellDelegate> delegate_;
    // Weak because the content view owns both subviews; the accessors lock them and return null if
    // they are gone.
    os::Weak<os::Label> facetLabel_;
    os::Weak<os::Button> facetRemoveButton_;
};

// Serves as data source and delegate of its own table and as delegate of each cell it hands out,
// which is why it passes itself on as pointers to these bases.
class ZVFacetsEditViewController_iPhone : public os::ViewController,
                                          public os::TableViewDataSource,
                                          public os::TableViewDelegate,
                                          public ZVFacetEditCellDelegate {
public:
    static void registerScene(const std::string& storyboard);
    // The text of a row: "%@ %@" of make and model for a Model facet, else the extended name.
    static std::string rowText(const ZHFacet& facet);

    bool isYearOnlySearch() const { return isYearOnlySearch_; }
    std::shared_ptr<ZVFacetsEditViewController_iPhoneDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVFacetsEditViewController_iPhoneDelegate>& d) { delegate_ = d; }
    std::shared_ptr<ZVFacetsController_iPhone> facetsController() const { return facetsController_.lock(); }
    void setFacetsController(const std::shared_ptr<ZVFacetsController_iPhone>& c) { facetsController_ = c; }
    const os::Ref<ZHFinderResult>& finderResult() const { return finderResult_; }
    // Only stores the result; the grouping and the Clear All state stay as they were until the
    // next parse.
    void setFinderResult(const os::Ref<ZHFinderResult>& r) { finderResult_ = r; }
    const std::vector<std::string>& selectedFacetsLookup() const { return selectedFacetsLookup_; }
    const std::map<std::string, ZHFacetList>& selectedFacetsDictionary() const { return selectedFacetsDictionary_; }
    // Null until a removal has been refused, then the latest alert shown; holding it here keeps it
    // alive after the method returns.
    const os::Ref<os::AlertView>& alert() const { return alert_; }

    os::Ref<ZCTableView> facetsTableView;
    os::Ref<os::Button> clearAllFacetsButton, dismissButton;

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation o) const override {
        return o == os::InterfaceOrientation::Portrait;
    }
    void reloadAnimated(bool animated);
    void parseSelectedFacetsByTypeShouldReload(bool reload);
    void initializeSelectedFacetsDictionary();
    void setNewSearchButtonEnabledState(bool enabled);
    void removedSelectedFacet(const os::Ref<ZHFacet>& facet);
    void resetSelectedFacets();
    os::Ref<ZHFacet> facetForRowAtIndexPath(const os::IndexPath& path) const;

    // Counts headers, not facets: three facets under two headers make two sections.
    long numberOfSectionsInTableView(os::TableView&) override { return static_cast<long>(selectedFacetsLookup_.size()); }
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    std::optional<double> tableViewHeightForHeaderInSection(os::TableView&, long) override { return 25; }
    os::Ref<os::View> tableViewViewForHeaderInSection(os::TableView& table, long section) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) override { return 44; }
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;

    void didRemoveFacetCell(ZVFacetEditCell& cell) override;
    void notifyDidRemoveFacet(const os::Ref<ZHFacet>& facet);
    void onClearAllFacetsAction();
    void onDismissFacetEditScreen() { dismissFacetsEditScene(); }
    void dismissFacetsEditScene();
    void toolbarHandleSwipeRight();

    std::string className() const override { return "ZVFacetsEditViewController_iPhone"; }

private:
    // True when no non-year facet is selected, also for an empty selection; Clear All is disabled
    // then.
    bool isYearOnlySearch_ = true;
    std::weak_ptr<ZVFacetsEditViewController_iPhoneDelegate> delegate_;
    std::weak_ptr<ZVFacetsController_iPhone> facetsController_;
    // Facets by header, in selection order within each group. Its keys are the same set as the
    // entries of selectedFacetsLookup_, and both are rebuilt together.
    std::map<std::string, ZHFacetList> selectedFacetsDictionary_;
    // Headers in display order; a section number is an index into this list.
    std::vector<std::string> selectedFacetsLookup_;
    os::Ref<ZHFinderResult> finderResult_;
    os::Ref<os::AlertView> alert_;
};
