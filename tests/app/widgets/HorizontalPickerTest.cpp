/*
 * Tests the horizontal picker's geometry, sticky headers, snapping and selection with small fixed
 * data. Years plays both data source and delegate, and records the selections reported to it. A
 * test calls load(), which attaches Years and forces a layout; after that it moves the scroll view
 * or taps, lays out again and compares frames, tags and offsets. With this data the content runs:
 * header 0 to 40, elements 40 to 100 and 100 to 160, header 160 to 200, element 200 to 260.
 */
#include <gtest/gtest.h>

#include "app/widgets/pickers/ZCHorizontalPickerElementLabel.h"
#include "app/widgets/pickers/ZCHorizontalPickerElementView.h"
#include "app/widgets/pickers/ZCHorizontalPickerSectionHeaderLabel.h"
#include "app/widgets/pickers/ZCHorizontalPickerView.h"
#include "os/base/Log.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Window.h"

namespace {

// Sections: header 40 with elements 60.7 and 60; header 40 with one element 60.
struct Years : ZCHorizontalPickerViewDataSource, ZCHorizontalPickerViewDelegate {
    // One inner list per section, one width per element. The 60.7 is there to show that widths are
    // cut to whole points.
    std::vector<std::vector<float>> widths{{60.7f, 60}, {40 + 20.0f}};
    bool countsElements = true;
    std::vector<os::IndexPath> selected;
    std::optional<int> numberOfSectionsInHorizontalPickerView(ZCHorizontalPickerView&) override {
        return static_cast<int>(widths.size());
    }
    std::optional<int> horizontalPickerViewNumberOfElementsInSection(ZCHorizontalPickerView&, int s) override {
        // No value, unlike a count of zero, means the source does not answer; the picker then
        // loads no sections although the section count above is still 2.
        if (!countsElements) return std::nullopt;
        return static_cast<int>(widths[static_cast<std::size_t>(s)].size());
    }
    std::optional<std::string> horizontalPickerViewTitleForElementAtIndexPath(ZCHorizontalPickerView&, const os::IndexPath& p) override {
        return std::to_string(2012 + p.section) + "." + std::to_string(p.row);
    }
    std::optional<std::string> horizontalPickerViewTitleForHeaderInSection(ZCHorizontalPickerView&, int s) override {
        return "S" + std::to_string(s);
    }
    std::optional<float> horizontalPickerViewWidthForHeaderInSection(ZCHorizontalPickerView&, int) override { return 40.0f; }
    std::optional<float> horizontalPickerViewWidthForElementAtIndexPath(ZCHorizontalPickerView&, const os::IndexPath& p) override {
        return widths[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.row)];
    }
    void horizontalPickerViewDidSelectElementAtIndexPath(ZCHorizontalPickerView&, const os::IndexPath& p) override { selected.push_back(p); }
};

class HorizontalPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        picker = os::make<ZCHorizontalPickerView>(os::Rect(0, 100, 320, 44));
        window->addSubview(picker);
    }
    // The layout is forced here because the picker shows its sections only after it has run; the
    // tests read geometry straight after this call.
    void load() {
        picker->setDelegate(years);
        picker->setDataSource(years);
        picker->layoutIfNeeded();
    }
    os::Ref<os::Window> window;
    os::Ref<ZCHorizontalPickerView> picker;
    // Held by the fixture so that it stays alive through the test body, whatever kind of reference
    // the picker keeps.
    std::shared_ptr<Years> years = std::make_shared<Years>();
};

TEST_F(HorizontalPickerTest, GeometryInWholePointsAndTheRoomForTheLastElement) {
    load();
    EXPECT_EQ(picker->numberOfSections(), 2);
    EXPECT_EQ(picker->widthAtIndexPath(os::IndexPath::forRowInSection(0, 0)), 60);
    // The extra 320 - 100 is the picker's width less the last header and element (40 + 60). It
    // makes the content 480 wide, so the largest offset is 480 - 320 = 160, just enough to bring
    // the last element next to its header.
    EXPECT_EQ(picker->scrollView()->contentSize().width, 40 + 120 + 40 + 60 + (320 - 100));
    // The arguments are row, then section: this is row 0 of section 1. It starts at 200, and
    // scrolling to it stops 40 earlier, at 160, to leave room for the header.
    EXPECT_EQ(picker->offsetForElementAtIndexPath(os::IndexPath::forRowInSection(0, 1)), 200);
    EXPECT_EQ(picker->offsetForContentAtIndexPath(os::IndexPath::forRowInSection(0, 1)), 160);
    // Tags count headers and elements together from 1: header 1, elements 2 and 3, header 4,
    // element 5.
    EXPECT_EQ(picker->tagForHeaderInSection(1), 4);
    EXPECT_EQ(picker->tagForElementAtIndexPath(os::IndexPath::forRowInSection(0, 1)), 5);

    std::vector<std::string> lines;
    // The sink captures the local vector by reference, so it has to be removed before the test
    // returns.
    os::setLogSink([&](os::LogLevel, const std::string& l) { lines.push_back(l); });
    // Section 5 does not exist: the answer is 0 and one log line, not a failure.
    EXPECT_EQ(picker->centerOfElementAtIndexPath(os::IndexPath::forRowInSection(0, 5)), 0);
    os::setLogSink(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"elementWidth is ????"});
}

TEST_F(HorizontalPickerTest, NothingLoadsWithoutElementCountsOrADataSource) {
    // First without a data source, then with one that gives no element counts; both must leave the
    // picker empty.
    picker->layoutIfNeeded();
    EXPECT_EQ(picker->numberOfSections(), 0);
    years->countsElements = false;
    load();
    EXPECT_EQ(picker->numberOfSections(), 0);
    EXPECT_TRUE(picker->scrollView()->subviews().empty());
    EXPECT_FALSE(picker->nearestElementToCenter());
}

TEST_F(HorizontalPickerTest, HeadersStickUntilTheNextSectionPushesThem) {
    load();
    auto header0 = std::dynamic_pointer_cast<ZCHorizontalPickerSectionHeaderLabel>(picker->scrollView()->viewWithTag(1));
    ASSERT_TRUE(header0);
    EXPECT_EQ(header0->text(), "S0");
    // Looks the header up again after each layout instead of relying on a pointer taken earlier.
    auto header = [&](long tag) { return picker->scrollView()->viewWithTag(tag); };
    // Section 0 ends at 160 and its header is 40 wide, so the header can follow the left edge up
    // to offset 120; 100 is still within that.
    picker->scrollView()->setContentOffset({100, 0});
    picker->layoutIfNeeded();
    ASSERT_TRUE(header(1));
    EXPECT_EQ(header(1)->frame().origin.x, 100);  // sticks to the left edge
    picker->scrollView()->setContentOffset({150, 0});
    picker->layoutIfNeeded();
    // 150 > 160 - 40: the next section pushes it; it no longer follows the left edge.
    EXPECT_LT(header(1)->frame().origin.x, 150);
    auto header1 = picker->scrollView()->viewWithTag(4);
    ASSERT_TRUE(header1);
    EXPECT_EQ(header1->frame().origin.x, 160);
}

TEST_F(HorizontalPickerTest, SelectionSnapsAfterItsHeaderAndTheIndicatorFollows) {
    load();
    auto indicator = os::make<os::View>(os::Rect(0, 0, 10, 4));
    picker->setSelectionIndicatorView(indicator);
    picker->scrollToElementAnimated(os::IndexPath::forRowInSection(0, 1), false);
    picker->layoutIfNeeded();
    EXPECT_EQ(picker->scrollView()->contentOffset().x, 160);
    EXPECT_EQ(years->selected, std::vector<os::IndexPath>{os::IndexPath::forRowInSection(0, 1)});
    auto element = std::dynamic_pointer_cast<ZCHorizontalPickerElementLabel>(picker->scrollView()->viewWithTag(5));
    ASSERT_TRUE(element);
    EXPECT_TRUE(element->isSelected());
    // Over the element (40..100 in the picker) at the bottom.
    EXPECT_EQ(indicator->frame(), os::Rect(65, 40, 10, 4));

    // A drag that stops between elements snaps to the nearest one.
    picker->scrollViewWillBeginDragging(*picker->scrollView());
    picker->scrollView()->setContentOffset({75, 0});
    picker->scrollViewDidScroll(*picker->scrollView());
    picker->scrollViewDidEndDragging(*picker->scrollView(), false);
    os::testing::advance(1);
    picker->layoutIfNeeded();
    // The elements rest at offsets 0, 60 and 160. From 75 the nearest is 60, which is row 1 of
    // section 0.
    EXPECT_EQ(picker->currentSelectedIndex(), os::IndexPath::forRowInSection(1, 0));
    EXPECT_EQ(picker->scrollView()->contentOffset().x, 60);
    EXPECT_EQ(indicator->frame().origin.x, 40 + 30 - 5);
}

TEST_F(HorizontalPickerTest, TapOnAHeaderSelectsItsFirstElement) {
    load();
    os::testing::UIDriver driver(window);
    // The picker starts at y 100, so this is (20, 20) inside it, within the header's 40 points.
    driver.tapAt({20, 120});  // the first header, not sticking
    os::testing::advance(1);
    ASSERT_FALSE(years->selected.empty());
    EXPECT_EQ(years->selected.back(), os::IndexPath::forRowInSection(0, 0));
}

TEST(HorizontalPickerCompanionsTest, LabelsAndViewsShowTheirState) {
    auto label = os::make<ZCHorizontalPickerElementLabel>(os::Rect(0, 0, 50, 20));
    label->setSelectedStateColor(os::Color::red());
    label->setNormalStateColor(os::Color::gray());
    // The label takes its normal colour at once, whereas the view below stays without a background
    // until its flag changes.
    EXPECT_EQ(label->textColor(), os::Color::gray());
    label->setSelectedElement(true);
    EXPECT_EQ(label->textColor(), os::Color::red());
    auto view = os::make<ZCHorizontalPickerElementView>(os::Rect(0, 0, 50, 20));
    view->setSelectedStateColor(os::Color::blue());
    view->setNormalStateColor(os::Color::white());
    EXPECT_EQ(view->backgroundColor(), std::nullopt);  // nothing shows until the flag changes
    view->setSelectedElement(true);
    EXPECT_EQ(view->backgroundColor(), os::Color::blue());
    view->setSelectedElement(false);
    EXPECT_EQ(view->backgroundColor(), os::Color::white());
    // Applied at once because the view is unselected; no further flag change is needed.
    view->setUnselectedColor(os::Color::gray());
    EXPECT_EQ(view->backgroundColor(), os::Color::gray());
}

}  // namespace
