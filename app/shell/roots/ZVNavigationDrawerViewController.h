#pragma once
// The phone's section drawer: eight static rows, one per top-level section, over an outer area
// whose tap asks the owner to close the drawer. Opening and closing are tracked.
#include <memory>
#include <string>
#include <vector>

#include "app/shell/roots/ZVNavigationDrawerViewControllerDelegate.h"
#include "os/ui/TableViewController.h"

class ZVNavigationDrawerViewController : public os::TableViewController {
public:
    ZVNavigationDrawerViewController();

    // The row labels, in section order.
    static const std::vector<std::string>& rowTitles();
    static constexpr double kRowHeight = 44;

    std::shared_ptr<ZVNavigationDrawerViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVNavigationDrawerViewControllerDelegate>& d) { delegate_ = d; }
    os::Ref<os::View> footerView() const { return footerView_.lock(); }
    void setFooterView(const os::Ref<os::View>& v) { footerView_ = v; }

    void viewDidLoad() override;

    // Opening tracks the drawer's page view; closing tracks the exit with the style.
    void toggleDrawerOpenCloseStyle(bool open, const std::string& closeStyle);
    void outerAreaTapped();
    void trackPageView();
    void trackExitWithStyle(const std::string& style);

    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;

    // The drawer's scene in "iPhone_AutoLayout": the rows and, under them, the outer area.
    static void registerScene();

    std::string className() const override { return "ZVNavigationDrawerViewController"; }

private:
    std::weak_ptr<ZVNavigationDrawerViewControllerDelegate> delegate_;
    os::Weak<os::View> footerView_;
};
