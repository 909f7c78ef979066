/*
 * Declares a table controller that keeps one chosen row and turns it into a comparator on demand.
 * The chosen number serves as row index, title index and argument to comparatorOfType(), so these
 * must stay in step. The delegate is held weakly and hears of taps only, not of changes made
 * through the setter.
 */
#pragma once
// The seven-row sort list of the tray's sort popover; a chosen row hands the tray a comparator.
#include <memory>

#include "app/finder/model/ZHStyle.h"
#include "os/ui/TableViewController.h"

class ZHSortController;

class ZHSortControllerDelegate {
public:
    virtual ~ZHSortControllerDelegate() = default;
    // The controller passes a temporary comparator, so a delegate that needs it after the call
    // must keep a copy.
    virtual void sortControllerDidSelectSortComparator(ZHSortController& c, const ZHStyle::Comparator& comparator) = 0;
};

class ZHSortController : public os::TableViewController {
public:
    static constexpr const char* kCellIdentifier = "Sort";
    // The order matters: a title's position is the type number given to
    // ZHStyle::comparatorOfType().
    static constexpr const char* kTitles[] = {"Name A to Z",       "Name Z to A", "Year Newest First", "Year Oldest First",
                                              "Price Low to High", "MPG",         "Horsepower"};
    // Must not exceed the number of titles, as it is the bound for reading kTitles.
    static constexpr int kRowCount = 7;
    static void registerScene(const std::string& storyboard);
    // The row's title, with "-Selected" when it is the chosen one.
    static std::string accessibilityLabelForRow(long row, bool selected);

    std::shared_ptr<ZHSortControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZHSortControllerDelegate>& d) { delegate_ = d; }
    unsigned selectedSort() const { return selectedSort_; }
    // Neither redraws nor checks the range; cells show the new value when next requested, and a
    // number of 7 or more marks no row.
    void setSelectedSort(unsigned s) { selectedSort_ = s; }
    ZHStyle::Comparator selectedComparator() const { return ZHStyle::comparatorOfType(selectedSort_); }

    void viewDidLoad() override;
    long tableViewNumberOfRowsInSection(os::TableView&, long) override { return kRowCount; }
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    unsigned supportedInterfaceOrientations() const override;

    std::string className() const override { return "ZHSortController"; }

private:
    std::weak_ptr<ZHSortControllerDelegate> delegate_;
    unsigned selectedSort_ = 0;
};
