/*
 * Drives a wheel-like picker table inside a real window and checks where it comes to rest and what
 * it reports. The fixture attaches a table to the controller, fill() loads makes, releaseAt() or
 * the UIDriver moves the table, and Recorder collects the delegate calls. Item i sits in row i +
 * 1, because row 0 is the title and a spacer row follows the last item, and it rests in the slot
 * at content offset i * 50. Snapping is animated, so tests advance the driver's clock before they
 * read the offset.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/selection/ZVMMYTableViewController.h"
#include "app/vehicles/catalogue/ZVMake.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Window.h"

namespace {

class Recorder : public ZVMMYTableViewControllerDelegate {
public:
    void tableControllerWillShowTable(ZVMMYTableViewController&) override { ++shown; }
    void tableControllerWillScroll(ZVMMYTableViewController&) override { ++scrolls; }
    void tableControllerDidEndScroll(ZVMMYTableViewController&) override { ++ends; }
    void tableControllerDidSelect(ZVMMYTableViewController&, const os::Ref<os::Object>& item) override {
        // The cast relies on fill() loading nothing but ZVMake objects; any other type would give
        // null here.
        selected.push_back(std::dynamic_pointer_cast<ZVMake>(item)->name().value_or(""));
    }
    int shown = 0, scrolls = 0, ends = 0;
    std::vector<std::string> selected;
};

class ZVMMYTableViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(os::Point{0, 0}, os::Size{320, 568}));
        window->makeKeyAndVisible();
        table = os::make<os::TableView>(os::Rect(os::Point{0, 0}, os::Size{106, 400}));
        window->addSubview(table);
        wheel = os::make<ZVMMYTableViewController>();
        wheel->setTable(table);
        wheel->setDelegate(recorder);
        wheel->setTableTitle("Select Make");
        wheel->setSelectionAreaOffset(50);
    }
    void fill(int n) {
        ZVMMYTableViewController::Items items;
        for (int i = 0; i < n; ++i) {
            auto make = ZVMake::make();
            make->setName("Make " + std::to_string(i));
            items.push_back(make);
        }
        wheel->reloadData(items);
        driver.layout();
    }
    // A drag released at `offset` without momentum.
    void releaseAt(double offset) {
        // Makes the callbacks in the order of a real drag. Passing false says that no deceleration
        // follows, so the controller must start the snap from the end call itself, and the advance
        // lets it finish.
        wheel->scrollViewWillBeginDragging(*table);
        table->setContentOffset({0, offset});
        wheel->scrollViewDidEndDragging(*table, false);
        driver.advance(1);
    }
    double offset() const { return table->contentOffset().y; }

    os::Ref<os::Window> window;
    os::Ref<os::TableView> table;
    os::Ref<ZVMMYTableViewController> wheel;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    os::testing::UIDriver driver{nullptr};
};

TEST_F(ZVMMYTableViewControllerTest, GeometryWithAndWithoutItems) {
    fill(5);
    // Five items plus title and spacer make 7 rows. The spacer fills what is left under the slot
    // row, so the last item can just reach the slot: 100 + 5 * 50 + 250 - 400 = 200, the maximum
    // offset.
    EXPECT_EQ(table->numberOfRowsInSection(0), 7);
    EXPECT_EQ(wheel->topExtraCellHeight(), 100);
    EXPECT_EQ(wheel->bottomExtraCellHeight(), 400 - 50 - 100);
    // One row short of the first item's resting offset 0, so the title still shows.
    EXPECT_EQ(offset(), -50);
    EXPECT_EQ(wheel->maxContentOffset(), 5 * 50 - 50);
    EXPECT_TRUE(wheel->showTitle());
    wheel->reloadData({});
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(wheel->topExtraCellHeight(), 150);
    EXPECT_EQ(wheel->bottomExtraCellHeight(), 400 - 50 - 50);
    EXPECT_EQ(offset(), 0);
}

TEST_F(ZVMMYTableViewControllerTest, ReleasesLandOnTheNearestItem) {
    struct Case {
        double release;
        double landing;
        const char* item;
    };
    // Halves go away from zero; a rest before the first item or past the last lands on that item.
    const Case cases[] = {{0, 0, "Make 0"},     {24, 0, "Make 0"},     {25, 50, "Make 1"},  {74, 50, "Make 1"},
                          {75, 100, "Make 2"},  {200, 200, "Make 4"},  {-50, 0, "Make 0"},  {260, 200, "Make 4"}};
    fill(5);
    for (const auto& c : cases) {
        recorder->selected.clear();
        releaseAt(c.release);
        EXPECT_EQ(offset(), c.landing) << "released at " << c.release;
        ASSERT_EQ(recorder->selected.size(), 1u) << "released at " << c.release;
        EXPECT_EQ(recorder->selected[0], c.item) << "released at " << c.release;
        // A landing at 100 gives 100 / 50 + 1 = row 3, which holds Make 2.
        auto cell = std::dynamic_pointer_cast<ZVMMYTableCell>(table->cellForRowAtIndexPath({0, static_cast<long>(c.landing / 50) + 1}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->state(), ZVMMYTableCell::Highlighted);
    }
    EXPECT_FALSE(wheel->showTitle());
}

TEST_F(ZVMMYTableViewControllerTest, FlingsComeToRestOnAnItem) {
    fill(12);
    const double velocities[] = {-900, -300, -40, 40, 300, 900, 2500};
    for (double v : velocities) {
        recorder->selected.clear();
        // Finger and content move opposite ways: v = 300 drags 60 up at velocity -300 and raises
        // the offset. The position carries over from one fling to the next.
        driver.drag(table, {0, v > 0 ? -60.0 : 60.0}, {0, -v});
        driver.finishScrolling(table);
        driver.advance(2);
        double y = offset();
        EXPECT_EQ(std::fmod(y, 50.0), 0) << "fling " << v << " rests at " << y;
        EXPECT_GE(y, 0);
        // The last of 12 items rests at 11 * 50 = 550.
        EXPECT_LE(y, 11 * 50);
        ASSERT_FALSE(recorder->selected.empty()) << "fling " << v;
        EXPECT_EQ(recorder->selected.back(), "Make " + std::to_string(static_cast<int>(y / 50)));
        EXPECT_GT(recorder->ends, 0);
    }
}

TEST_F(ZVMMYTableViewControllerTest, TapsOnTitleAndSpacerChangeNothingAndTheSlotItemReportsAgain) {
    fill(3);
    auto before = offset();
    // With 3 items the title is row 0 and the spacer row 4; answering with the path already
    // selected leaves the selection alone.
    EXPECT_EQ(wheel->tableViewWillSelectRowAtIndexPath(*table, {0, 0}), table->indexPathForSelectedRow());
    EXPECT_EQ(wheel->tableViewWillSelectRowAtIndexPath(*table, {0, 4}), table->indexPathForSelectedRow());
    EXPECT_EQ(offset(), before);
    EXPECT_TRUE(recorder->selected.empty());
    ASSERT_TRUE(driver.selectRow(table, {0, 2}));
    driver.advance(1);
    EXPECT_EQ(offset(), 50);
    ASSERT_EQ(recorder->selected, std::vector<std::string>{"Make 1"});
    // Already in the slot: lands at once, without a scroll.
    wheel->tableViewWillSelectRowAtIndexPath(*table, {0, 2});
    EXPECT_EQ(recorder->selected, (std::vector<std::string>{"Make 1", "Make 1"}));
}

TEST_F(ZVMMYTableViewControllerTest, AnEmptyWheelSpringsBackAndReportsNothing) {
    wheel->reloadData({});
    // With no item to land on, the wheel returns to its start offset of 0.
    releaseAt(30);
    EXPECT_EQ(offset(), 0);
    EXPECT_TRUE(recorder->selected.empty());
}

TEST(ZVMMYTableCellTest, NamesWrapToThreeLinesAndSubtitlesMoveTheLabels) {
    auto cell = ZVMMYTableCell::fromNib(106);
    cell->setName("Grand Touring Sport Wagon");
    EXPECT_EQ(cell->nameLabel()->numberOfLines(), 3);
    cell->setName("Solenne");
    EXPECT_EQ(cell->nameLabel()->numberOfLines(), 1);
    cell->setSubtitle("Used");
    EXPECT_EQ(cell->nameLabel()->frame().origin.y, -10);
    EXPECT_EQ(cell->subtitleLabel()->frame().origin.y, 25);
    EXPECT_EQ(cell->accessibilityLabel(), "Solenne Used");
    cell->highlight();
    cell->dim();
    EXPECT_EQ(cell->state(), ZVMMYTableCell::Highlighted);  // a highlighted cell is not dimmed
    // show() ends the highlight, after which dim() takes effect.
    cell->show();
    cell->dim();
    EXPECT_EQ(cell->state(), ZVMMYTableCell::Dimmed);
}

}  // namespace
