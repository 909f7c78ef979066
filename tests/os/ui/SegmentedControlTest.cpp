/*
 * Checks how a segmented control lays out its segments, keeps its selection through edits and
 * reports taps. Segment positions follow from a 300-point width, which the tap points rely on.
 */
#include "os/ui/SegmentedControl.h"

#include <gtest/gtest.h>

#include "os/ui/Window.h"
#include "PrintHelpers.h"

namespace {

using os::Rect;

TEST(SegmentedControl, InsertRemoveAndWidths) {
    auto s = os::make<os::SegmentedControl>(Rect(0, 0, 300, 29));
    s->insertSegmentWithTitle("B", 0);
    s->insertSegmentWithTitle("A", 0);
    // An index past the end appends.
    s->insertSegmentWithTitle("C", 99);
    EXPECT_EQ(s->numberOfSegments(), 3);
    EXPECT_EQ(s->titleForSegmentAtIndex(0), "A");
    EXPECT_EQ(s->titleForSegmentAtIndex(2), "C");
    s->setSelectedSegmentIndex(1);
    s->removeSegmentAtIndex(0);
    EXPECT_EQ(s->selectedSegmentIndex(), 0);  // follows its segment
    s->insertSegmentWithTitle("A", 0);
    // 300 less the fixed 100 leaves 200, so the others get 100 each and the last starts at 200.
    s->setWidthForSegmentAtIndex(100, 0);  // the other two share the rest
    EXPECT_EQ(s->rectForSegmentAtIndex(0), Rect(0, 0, 100, 29));
    EXPECT_EQ(s->rectForSegmentAtIndex(2), Rect(200, 0, 100, 29));
    // A width of 0 returns the segment to automatic sizing, 300 / 3 = 100.
    s->setWidthForSegmentAtIndex(0, 0);
    EXPECT_EQ(s->rectForSegmentAtIndex(1), Rect(100, 0, 100, 29));
    s->removeAllSegments();
    EXPECT_EQ(s->numberOfSegments(), 0);
    EXPECT_EQ(s->selectedSegmentIndex(), os::SegmentedControl::kNoSegment);
}

TEST(SegmentedControl, TapsChangeTheSelectionAndCodeDoesNotSend) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    auto s = os::make<os::SegmentedControl>(std::vector<std::string>{"Price", "Mileage", "Year"});
    s->setFrame(Rect(0, 0, 300, 29));
    window->addSubview(s);
    int changes = 0;
    s->addTarget(nullptr, [&](const os::Ref<os::Control>&, const os::Event*) { ++changes; }, os::ControlEventValueChanged);
    s->setSelectedSegmentIndex(0);
    EXPECT_EQ(changes, 0);
    // With segments 100 wide, x 150 hits the second and 250 the third.
    window->tap({150, 10});
    EXPECT_EQ(s->selectedSegmentIndex(), 1);
    window->tap({150, 10});  // the selected one again
    EXPECT_EQ(changes, 1);
    s->setEnabledForSegmentAtIndex(false, 2);
    // A disabled segment ignores the tap, so neither the selection nor the count moves.
    window->tap({250, 10});
    EXPECT_EQ(s->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, 1);
}

}  // namespace
