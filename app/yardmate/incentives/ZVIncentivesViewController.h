/*
 * One controller is view controller, data source and delegate of its table, so the table's
 * questions about sections, rows, headers and heights all reach the same object. What it keeps
 * between those calls is private: a set of strings for the rows, readable through
 * expandedIndexPaths, a cell of its own and one header height. The incentive cell takes a whole
 * ZVIncentive through setIncentive, while its text builders are static and need no cell instance.
 */
#pragma once
// The incentives of a saved listing (already attached to it), one section per group; a row opens
// on a tap to show details, lease terms, restrictions and comments.
#include <set>
#include <string>

#include "os/gfx/AttributedString.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

// Forward declarations are enough while these types are only named in references and os::Ref; code
// that uses their members has to include their own headers.
class ZVIncentive;
class ZVIncentiveGroups;
class ZVVehicleInventory;

class ZVIncentiveAttributedCell : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Default";
    static os::Ref<ZVIncentiveAttributedCell> prototype(double width);
    os::Ref<os::Label> title, expirationDate, expandedText;
    void setIncentive(const ZVIncentive& incentive);
    static os::AttributedString attributeFontToString(const os::Font& font, const std::string& text);
    // The opened text of an incentive (empty when it has nothing to show).
    static os::AttributedString openedText(const ZVIncentive& incentive);
    std::string className() const override { return "ZVIncentiveAttributedCell"; }
};

// A storyboard cell class nothing refers to.
class ZVYardMateIncentivesHeaderCell : public os::TableViewCell {
public:
    os::Ref<os::Label> title;
    std::string className() const override { return "ZVYardMateIncentivesHeaderCell"; }
};

class ZVIncentivesViewController : public os::ViewController,
                                   public os::TableViewDataSource,
                                   public os::TableViewDelegate {
public:
    static constexpr const char* kSceneIdentifier = "YardMateIncentives";
    static constexpr const char* kHeaderIdentifier = "Flat";
    static void registerScene();

    os::Ref<ZVVehicleInventory> inventory;
    std::string pageNameSuffix;
    os::Ref<os::Label> makeModelYearNameLabel, styleNameLabel;
    os::Ref<os::TableView> table;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    long numberOfSectionsInTableView(os::TableView&) override;
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::View> tableViewViewForHeaderInSection(os::TableView& table, long section) override;
    // Both arguments are ignored, so every section gets the same height, which is 0 until
    // headerHeight_ is given a value.
    std::optional<double> tableViewHeightForHeaderInSection(os::TableView&, long) override { return headerHeight_; }
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    static std::string stringForIndexPath(const os::IndexPath& path);
    std::string trackingPageName() const { return "car_incentives_style_overview_lot"; }
    void trackScreen();
    void trackIncentiveActionInIncentives(const os::Ref<ZVIncentive>& incentive, const os::Ref<ZVIncentiveGroups>& groups);
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }
    // Returns a reference into the controller, not a copy: it follows later changes to the set and
    // must not outlive the controller.
    const std::set<std::string>& expandedIndexPaths() const { return expandedIndexPaths_; }
    std::string className() const override { return "ZVIncentivesViewController"; }

private:
    void buildView();
    os::Ref<ZVIncentive> incentiveAt(const os::IndexPath& path) const;
    bool isOpen(const os::IndexPath& path, const ZVIncentive& incentive) const;

    // Holds text rather than os::IndexPath values, so a path has to be turned into a string before
    // it is looked up. Being a set, it keeps one entry however often the same string is inserted.
    std::set<std::string> expandedIndexPaths_;
    os::Ref<ZVIncentiveAttributedCell> sizingCell_;
    double headerHeight_ = 0;
};
