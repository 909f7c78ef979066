/*
 * Covers the appearance skin, the section headers, and the table helpers for completions, dimming
 * and scrolling. The skin tests apply a skin through the shared instance and then look at controls
 * made before and after it, or at the stored appearance records. The table tests run on a laid-out
 * table of 44-point rows, because dimming and scrolling work with the cells that are on screen at
 * that moment. Rows feeds that table and can be changed by a test before it edits rows.
 */
#include <gtest/gtest.h>

#include "app/widgets/categories/ColorExtra.h"
#include "app/widgets/tables/TableDim.h"
#include "app/widgets/tables/ZCDimmable.h"
#include "app/widgets/tables/ZCTableView.h"
#include "app/widgets/ZVAppearanceSkin.h"
#include "app/widgets/tables/ZVCellExpansionController.h"
#include "app/widgets/tables/ZVSectionHeaderCell.h"
#include "app/widgets/tables/ZVVehicleSectionHeader.h"
#include "os/gfx/Image.h"
#include "os/testing/Testing.h"
#include "os/ui/Appearance.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Slider.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

// A stand-in with the name of the review screen the skin's containment rule names.
class ZVEditorialReviewController : public os::ViewController {};

namespace {

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    os::Ref<os::Window> window;
};

TEST_F(SkinTest, SkinZeroReachesSegmentedControlsAndSlidersMadeAfterIt) {
    // Made before the skin but added to the window after it. It still ends up without a background
    // image, so joining the window later is not enough to pick up the skin.
    auto before = os::make<os::SegmentedControl>(std::vector<std::string>{"A", "B"});
    ZVAppearanceSkin::sharedInstance()->applySkin(0);
    EXPECT_EQ(ZVAppearanceSkin::sharedInstance()->skin(), 0);
    auto after = os::make<os::SegmentedControl>(std::vector<std::string>{"A", "B"});
    auto slider = os::make<os::Slider>(os::Rect(0, 100, 200, 30));
    window->addSubview(before);
    window->addSubview(after);
    window->addSubview(slider);
    EXPECT_FALSE(before->backgroundImageForState(os::ControlStateNormal));
    EXPECT_EQ(os::ImageRegistry::nameOfImage(after->backgroundImageForState(os::ControlStateNormal)), "segmented_control_off");
    EXPECT_EQ(os::ImageRegistry::nameOfImage(after->backgroundImageForState(os::ControlStateSelected)), "segmented_control_on");
    auto selected = after->titleTextAttributesForState(os::ControlStateSelected);
    // Stops the test here if no attributes were set, because the next lines dereference them.
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->color, colorWithHexAlpha(0x333333, 1));
    EXPECT_EQ(selected->font->fontName(), "HelveticaNeue-Bold");
    EXPECT_EQ(after->titleTextAttributesForState(os::ControlStateNormal)->color, os::Color::white());
    EXPECT_EQ(after->tintColor(), os::Color::clear());
    EXPECT_EQ(after->contentPositionAdjustment(os::SegmentedControlSegment::Any), (os::Size{0, 0}));
    EXPECT_EQ(os::ImageRegistry::nameOfImage(slider->thumbImageForState(os::ControlStateNormal)), "SliderHandle");

    // Inside the review screen, found by its class name.
    auto review = os::make<ZVEditorialReviewController>();
    // At this point the control has no parent, so the containment rule can only match once it is
    // inside the review controller's view and in the window. It then gets a vertical adjustment of
    // 2, where the control outside has 0.
    auto inside = os::make<os::SegmentedControl>(std::vector<std::string>{"A", "B"});
    review->view()->addSubview(inside);
    window->addSubview(review->view());
    EXPECT_EQ(inside->contentPositionAdjustment(os::SegmentedControlSegment::Any), (os::Size{0, 2}));
}

TEST_F(SkinTest, OtherSkinsStoreTheNumberAndSkipOnlyTheSegmentedControls) {
    // Takes one image away before the skin is applied; the three records below must appear all the
    // same.
    os::ImageRegistry::unregisterImage("SearchBarCancelButton");
    ZVAppearanceSkin::sharedInstance()->applySkin(3);
    EXPECT_EQ(ZVAppearanceSkin::sharedInstance()->skin(), 3);
    std::vector<std::string> properties;
    for (const auto& r : os::Appearance::records()) properties.push_back(r.className + "." + r.property);
    // The exact count matters as much as the names: one left-over or extra record, such as one for
    // the segmented controls, would raise it above three.
    EXPECT_EQ(properties.size(), 3u);
    EXPECT_NE(std::find(properties.begin(), properties.end(), "BarButtonItem.title"), properties.end());
    EXPECT_NE(std::find(properties.begin(), properties.end(), "BarButtonItem.image"), properties.end());
    EXPECT_NE(std::find(properties.begin(), properties.end(), "Slider.thumbImage"), properties.end());
}

TEST(SectionHeadersTest, HeadersLayTheirLabelsOutAsTheDeviceWants) {
    auto cell = os::make<ZVSectionHeaderCell>(os::Rect(0, 0, 320, 60), "Empty");
    cell->setTitle("No dealers near you");
    cell->setTransparent(false);
    // The cell leaves 15 points on both sides, 320 - 2 * 15 = 290. The vehicle header further down
    // leaves them on the left only, 320 - 15 = 305.
    EXPECT_EQ(cell->label()->frame(), os::Rect(15, 0, 290, 60));
    EXPECT_EQ(cell->label()->backgroundColor(), os::Color::clear());
    // Zero lines means no limit, so a long title can wrap.
    EXPECT_EQ(cell->label()->numberOfLines(), 0);
    auto header = os::make<ZVVehicleSectionHeader>(os::Rect(0, 0, 320, 24));
    header->setTitle("Pricing");
    EXPECT_EQ(header->label()->frame(), os::Rect(15, 0, 305, 24));
    EXPECT_EQ(header->backgroundColor(), os::Color::withWhite(0.9));
    header->setShowsBackground(false);
    EXPECT_EQ(header->backgroundColor(), os::Color::clear());
    header->setFontSize(16);
    EXPECT_EQ(header->label()->font(), os::Font::fontWithName("HelveticaNeue-Medium", 16));
}

// Counts its dim() calls, so a test can see whether the table helper reached the cell through the
// ZCDimmable interface.
class DimCell : public os::TableViewCell, public ZCDimmable {
public:
    using os::TableViewCell::TableViewCell;
    void dim() override { ++dims; }
    int dims = 0;
};

// Makes a new cell for each request. Even rows can be dimmed and odd rows are plain cells, which
// gives the dimming test both kinds side by side.
class Rows : public os::TableViewDataSource {
public:
    long rows = 30;
    double height = 44;
    long tableViewNumberOfRowsInSection(os::TableView&, long) override { return rows; }
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override {
        auto cell = path.row % 2 ? os::make<os::TableViewCell>() : os::make<DimCell>();
        return cell;
    }
};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        table = os::make<ZCTableView>(os::Rect(0, 0, 320, 400));
        // The data source exists before SetUp runs, since its member initializer creates it.
        // Reloading and laying out here gives every test visible cells from the start.
        table->setDataSource(rows);
        window->addSubview(table);
        table->reloadData();
        table->layoutIfNeeded();
    }
    os::Ref<os::Window> window;
    os::Ref<ZCTableView> table;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
};

TEST_F(TableTest, CompletionsRunBeforeTheRowAnimationsEnd) {
    std::vector<std::string> calls;
    table->reloadDataWithCompletion([&] { calls.push_back("reload"); });
    table->reloadRowsAtIndexPathsWithRowAnimationWithCompletion({os::IndexPath::forRowInSection(0, 0)}, os::TableViewRowAnimation::Fade,
                                                                [&] { calls.push_back("rows"); });
    // The data source must already hold the new count when the row is deleted, because the table
    // compares it with its own: 30 - 1 = 29.
    rows->rows = 29;
    table->deleteRowsAtIndexPathsWithRowAnimationWithCompletion({os::IndexPath::forRowInSection(3, 0)}, os::TableViewRowAnimation::Fade,
                                                                [&] { calls.push_back("delete"); });
    // The test clock is not advanced before this check, so the completions must have run without
    // waiting for the fade animations, and in the order of the calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"reload", "rows", "delete"}));
    // An empty completion has to be accepted; the test passes if this returns normally.
    table->reloadDataWithCompletion(nullptr);
}

TEST_F(TableTest, DimmingColoursTheTableAndDimsTheCellsThatCan) {
    // Index 99 matches none of the ten visible cells, and every visible cell that can dim is
    // expected to do so.
    dimTableWithVisibleCellIndexColorAnimate(*table, 99, os::Color::withWhite(0, 0.5), true);
    EXPECT_EQ(table->backgroundColor(), os::Color::withWhite(0, 0.5));
    int dims = 0;
    for (const auto& cell : table->visibleCells())
        if (auto d = std::dynamic_pointer_cast<DimCell>(cell)) dims += d->dims;
    // The table is 400 points high and 400 / 44 is a little over 9, so rows 0 to 9 are visible and
    // the five even ones count. For plain cells the cast gives null and they are skipped.
    EXPECT_EQ(dims, 5);  // rows 0, 2, ... 8 of the ten visible
}

TEST_F(TableTest, ExpandedAndCollapsedCellsScrollIntoView) {
    ZVCellExpansionController expansion;
    auto at = [](long row) { return os::IndexPath::forRowInSection(row, 0); };
    // Fully visible: stays.
    table->setContentOffset({0, 0});
    expansion.tableScrollCellAtIndexPathIsExpandedWithHeaderHeight(*table, at(2), false, 30);
    EXPECT_EQ(table->contentOffset().y, 0);
    // Collapsed, top above the band: top - header - 15.
    table->setContentOffset({0, 200});
    // Brings the visible cells in line with the new offset, so that the controller finds a frame
    // for the row it is asked about.
    table->layoutIfNeeded();
    expansion.tableScrollCellAtIndexPathIsExpandedWithHeaderHeight(*table, at(4), false, 30);
    // Row 4 spans 176 to 220 and is cut off at the top by the offset of 200. The new offset is 176
    // - 30 - 15 = 131.
    EXPECT_EQ(table->contentOffset().y, 4 * 44 - 45);
    table->setContentOffset({0, 30});
    table->layoutIfNeeded();
    expansion.tableScrollCellAtIndexPathIsExpandedWithHeaderHeight(*table, at(0), false, 30);
    // The same sum gives 0 - 30 - 15 = -45 for row 0, which is held at 0 so that the table does
    // not scroll past its top.
    EXPECT_EQ(table->contentOffset().y, 0);
    // Expanded, bottom below the band: the bottom comes to rest 40 points above the table's bottom.
    table->setContentOffset({0, 0});
    table->layoutIfNeeded();
    expansion.tableScrollCellAtIndexPathIsExpandedWithHeaderHeight(*table, at(9), true, 0);
    // Lets the scroll run to its end before the offset is read. Row 9 ends at 440, so the table
    // comes to rest at 440 - 400 + 40 = 80.
    os::testing::advance(1);
    EXPECT_EQ(table->contentOffset().y, 10 * 44 - 400 + 40);
    // A cell that is off screen has no frame: the table goes to the top.
    expansion.tableScrollCellAtIndexPathIsExpandedWithHeaderHeight(*table, at(29), false, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
}

}  // namespace
