// The screen driver reaches what a user can: the table on screen rather than one behind it, a
// segment of a segmented control, and a row through a label inside its cell.
#include <gtest/gtest.h>

#include "os/host/ScreenDriver.h"
#include "os/ui/Application.h"
#include "os/ui/Label.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/Window.h"

namespace {

using os::make;
using os::Rect;

// Three rows; each cell shows its text in a label of its own (no text label) and records a tap.
class Rows : public os::TableViewDataSource, public os::TableViewDelegate {
public:
    explicit Rows(std::string prefix) : prefix_(std::move(prefix)) {}
    long tableViewNumberOfRowsInSection(os::TableView&, long) override { return 3; }
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& p) override {
        auto cell = make<os::TableViewCell>(os::TableViewCellStyle::Default, "Row");
        auto label = make<os::Label>(Rect(15, 10, 200, 24));
        label->setText(prefix_ + " " + std::to_string(p.row));
        cell->contentView()->addSubview(label);
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& p) override { selected.push_back(p.row); }
    std::vector<long> selected;

private:
    std::string prefix_;
};

os::Ref<os::TableView> table(const Rect& frame, const std::shared_ptr<Rows>& rows, const char* label) {
    auto t = make<os::TableView>(frame);
    t->setDataSource(rows);
    t->setDelegate(rows);
    t->setAccessibilityLabel(label);
    t->reloadData();
    return t;
}

class ScreenDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = make<os::Window>(Rect(0, 0, 320, 568));
        os::Application::sharedApplication()->addWindow(window);
        window->makeKeyAndVisible();
    }
    os::Ref<os::Window> window;
};

TEST_F(ScreenDriverTest, TheFrontTableIsTheOneATouchReaches) {
    auto screenRows = std::make_shared<Rows>("Car"), drawerRows = std::make_shared<Rows>("Section");
    auto coveredRows = std::make_shared<Rows>("Hidden");
    auto screen = table(Rect(0, 64, 160, 504), screenRows, "Screen");
    window->addSubview(screen);
    // Later in the tree: a table under an opaque view, and a closed drawer above the screen.
    window->addSubview(table(Rect(160, 64, 160, 504), coveredRows, "Covered"));
    window->addSubview(make<os::View>(Rect(160, 0, 160, 568)));
    auto drawer = table(Rect(0, -568, 320, 568), drawerRows, "Drawer");
    window->addSubview(drawer);
    os::ScreenDriver ui(window);
    ui.layout();
    EXPECT_EQ(ui.frontTable(), screen);
    EXPECT_TRUE(ui.isReachable(screen));
    EXPECT_FALSE(ui.isReachable(drawer));
    // With no table a touch can reach, the front-most in the tree.
    screen->removeFromSuperview();
    EXPECT_EQ(ui.frontTable(), drawer);
}

TEST_F(ScreenDriverTest, ASegmentAndALabelInACellCanBeTapped) {
    auto segments = make<os::SegmentedControl>(std::vector<std::string>{"Buy", "Lease ($--/mo)"});
    segments->setFrame(Rect(10, 70, 300, 30));
    segments->setSelectedSegmentIndex(0);
    int changes = 0;
    segments->addTarget(this, [&](const os::Ref<os::Control>&, const os::Event*) { ++changes; },
                        os::ControlEventValueChanged);
    window->addSubview(segments);
    auto rows = std::make_shared<Rows>("Car");
    window->addSubview(table(Rect(0, 110, 320, 458), rows, "Cars"));
    os::ScreenDriver ui(window);
    ui.layout();

    std::string why;
    EXPECT_TRUE(ui.tapLabel("Lease ($--/mo)", &why)) << why;
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(ui.tapLabel("Buy", &why)) << why;
    EXPECT_EQ(segments->selectedSegmentIndex(), 0);
    segments->setEnabledForSegmentAtIndex(false, 1);
    EXPECT_FALSE(ui.tapLabel("Lease ($--/mo)", &why));
    EXPECT_NE(why.find("disabled"), std::string::npos) << why;

    EXPECT_TRUE(ui.tapLabel("Car 2", &why)) << why;
    EXPECT_EQ(rows->selected, std::vector<long>{2});
    // A label under another view is still covered.
    auto cover = make<os::View>(Rect(0, 110, 320, 458));
    window->addSubview(cover);
    EXPECT_FALSE(ui.tapLabel("Car 1", &why));
    EXPECT_NE(why.find("covered"), std::string::npos) << why;
    EXPECT_EQ(rows->selected, std::vector<long>{2});
}

}  // namespace
