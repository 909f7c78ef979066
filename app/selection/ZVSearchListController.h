#pragma once
// The common frame of the search drill-down lists: a plain table in portrait, sections with flat
// titled headers (none for section 0), "Default" rows, and a page view each time the list appears.
#include <optional>
#include <string>
#include <vector>

#include "app/finder/model/ZHFacet.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

class ZVSearchListController : public os::ViewController, public os::TableViewDataSource, public os::TableViewDelegate {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kCellIdentifier = "Default";
    static constexpr double kHeaderHeight = 28;
    // The flat section header nib and the header reuse identifier it is registered for.
    static constexpr const char* kFlatHeaderNib = "ZVFlatTableHeader";
    static constexpr const char* kFlatHeaderIdentifier = "Flat";

    // The table, its accessibility label and the screen as data source and delegate.
    static void buildView(ZVSearchListController& controller, const std::string& accessibilityLabel);
    // Registers the flat header nib (a header view whose text label is the title, drawn as these
    // lists draw their headers) unless a nib of that name is registered already.
    static void registerFlatHeaderNib();

    os::Ref<os::TableView> tableView() const { return tableView_.lock(); }
    double headerHeight() const { return kHeaderHeight; }

    void viewDidAppear(bool animated) override;
    bool shouldAutorotate() const override { return false; }

    // Section titles; section 0 has no header.
    virtual std::vector<std::string> sectionTitles() const { return {}; }
    std::optional<double> tableViewHeightForHeaderInSection(os::TableView&, long section) override;
    os::Ref<os::View> tableViewViewForHeaderInSection(os::TableView&, long section) override;

protected:
    os::Ref<os::TableViewCell> dequeueCell(os::TableView& table, bool withDetail = false);
    // "adv_search_category_%lu" with the stack depth minus one.
    std::string pageName() const;
    virtual os::Dictionary trackingParameters() const { return {}; }
    void setTid(const std::string& tid);

private:
    os::Weak<os::TableView> tableView_;
};
