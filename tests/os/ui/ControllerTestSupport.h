/*
 * Gives UI tests a visible window, controllers that write their lifecycle into one log, and a
 * configurable table source. The fixture owns both the window and the log, and hands the log's
 * address to each controller it creates, so entries from several controllers interleave in call
 * order. Tests then compare the log, often thinned out by substring, with an expected sequence.
 * Teardown clears state held outside the fixture, so that one test does not leak into the next.
 */
#pragma once
// Shared pieces of the controller, table and alert tests: a window on the virtual clock, a
// controller that records its lifecycle calls, and a small table data source.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/AlertView.h"
#include "os/ui/Application.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/PopoverController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace uitest {

using Log = std::vector<std::string>;

// Records "<name>.<call>" for the lifecycle calls into a shared log.
class RecordingController : public os::ViewController {
public:
    // The log is borrowed: it must outlive the controller, or be null to record nothing. Layout
    // calls are left out by default, since they would add entries to logs that are compared
    // exactly.
    RecordingController(std::string name, Log* log, bool withLayout = false)
        : name_(std::move(name)), log_(log), withLayout_(withLayout) {}
    void viewDidLoad() override { rec("viewDidLoad"); }
    void viewWillAppear(bool) override { rec("willAppear"); }
    void viewDidAppear(bool) override { rec("didAppear"); }
    void viewWillDisappear(bool) override { rec("willDisappear"); }
    void viewDidDisappear(bool) override { rec("didDisappear"); }
    void viewWillLayoutSubviews() override { if (withLayout_) rec("willLayout"); }
    void viewDidLayoutSubviews() override { if (withLayout_) rec("didLayout"); }
    void awakeFromNib() override { rec("awakeFromNib"); }
    // A null parent means the controller is being removed, and is logged under a different name so
    // that adding and removing can be told apart.
    void willMoveToParentViewController(os::ViewController* p) override { rec(p ? "willMove" : "willMoveNil"); }
    void didMoveToParentViewController(os::ViewController* p) override { rec(p ? "didMove" : "didMoveNil"); }
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) override {
        // Also notes whether the destination's view was loaded at this moment; a segue "show" to a
        // fresh controller gives "prepare:show:unloaded".
        rec("prepare:" + segue.identifier() + (segue.destinationViewController()->isViewLoaded() ? ":loaded" : ":unloaded"));
    }
    void rec(const std::string& call) {
        if (log_) log_->push_back(name_ + "." + call);
    }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    Log* log_;
    bool withLayout_;
};

class UIFixture : public ::testing::Test {
protected:
    // A fixture that overrides this must call it before using `window`, which is null until then.
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 320, 568));
        window->makeKeyAndVisible();
    }
    // Alerts, sheets, popovers, scenes and nibs are reached through static calls and so outlast a
    // single test. They are cleared first, then the root is let go, and finally the pending work
    // all this caused is run.
    void TearDown() override {
        os::AlertView::resetAll();
        os::ActionSheet::resetAll();
        for (auto& p : os::PopoverController::visiblePopovers()) p->dismissPopoverAnimated(false);
        os::Storyboard::removeAllScenes();
        os::Nib::removeAllNibs();
        // Lets go of the root controller while `log` still exists. Members are destroyed in
        // reverse order, so `log` would otherwise go before the window and the controllers that
        // point to it.
        if (window) window->setRootViewController(nullptr);
        os::testing::runUntilIdle();
    }
    os::Ref<RecordingController> recorder(const std::string& name, bool withLayout = false) {
        return os::make<RecordingController>(name, &log, withLayout);
    }
    os::Ref<os::Window> window;
    Log log;
};

// Sections of rows titled "s.r"; heights per row can be given.
class ListSource : public os::TableViewDataSource, public os::TableViewDelegate {
public:
    // The braces make a list with one element: one section of three rows, not three sections.
    std::vector<long> rows{3};
    std::vector<std::string> headers;
    std::function<std::optional<double>(const os::IndexPath&)> height;
    std::vector<std::string> calls;
    std::optional<os::IndexPath> redirect;
    bool refuse = false;
    // Counts cells created, not cells shown; a reused cell leaves it unchanged, which makes reuse
    // measurable.
    long made = 0;

    long numberOfSectionsInTableView(os::TableView&) override { return static_cast<long>(rows.size()); }
    long tableViewNumberOfRowsInSection(os::TableView&, long s) override { return rows.at(s); }
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& t, const os::IndexPath& p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("Cell");
        if (!cell) {
            cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, "Cell");
            ++made;
        }
        // Set on every call, because a reused cell still carries the text of its former row.
        // Section 0, row 2 becomes "0.2".
        cell->textLabel()->setText(std::to_string(p.section) + "." + std::to_string(p.row));
        return cell;
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(os::TableView&, long s) override {
        // `headers` may be shorter than `rows`; the sections beyond its end simply have no title.
        if (s < static_cast<long>(headers.size())) return headers[s];
        return std::nullopt;
    }
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath& p) override {
        // Logged even when no `height` function is set, so tests can see which rows were asked
        // about.
        calls.push_back("height " + p.description());
        return height ? height(p) : std::nullopt;
    }
    std::optional<os::IndexPath> tableViewWillSelectRowAtIndexPath(os::TableView&, const os::IndexPath& p) override {
        calls.push_back("willSelect " + p.description());
        // Refusal wins over a redirect: with both set, no row is selected. Otherwise the redirect
        // replaces the tapped row.
        if (refuse) return std::nullopt;
        return redirect ? *redirect : p;
    }
    void tableViewDidSelectRowAtIndexPath(os::TableView& t, const os::IndexPath& p) override {
        // The suffix shows whether the table already had a selected row when it made this call.
        calls.push_back("didSelect " + p.description() + (t.indexPathForSelectedRow() ? " selected" : ""));
    }
    void tableViewDidDeselectRowAtIndexPath(os::TableView&, const os::IndexPath& p) override {
        calls.push_back("didDeselect " + p.description());
    }
};

// Matches anywhere in an entry: "Move" drops all four parent-move names, and "R." drops everything
// from a controller named R. The remaining entries keep their order, and the log passed in is not
// changed.
inline Log without(const Log& log, const std::string& part) {
    Log out;
    for (auto& l : log)
        if (l.find(part) == std::string::npos) out.push_back(l);
    return out;
}

}  // namespace uitest
