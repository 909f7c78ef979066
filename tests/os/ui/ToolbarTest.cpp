/*
 * Lays out a five-item toolbar and checks the item frames, the views behind the items, the
 * inherited tint, and that tapping one button runs that item's action alone.
 */
#include "os/ui/Toolbar.h"

#include <gtest/gtest.h>

#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/Window.h"

namespace {

using os::Rect;

TEST(Toolbar, KeyboardToolbarLayoutAndItemPresses) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    auto bar = os::make<os::Toolbar>(Rect(0, 0, 320, 44));
    bar->setTintColor(os::Color::white());
    bar->setBarTintColor(os::Color::darkGray());
    bar->setTranslucent(false);
    window->addSubview(bar);
    int done = 0, next = 0;
    auto previous = os::make<os::BarButtonItem>(os::ImageRegistry::registerPlaceholder("KeyboardPrevious", {20, 20}),
                                                 os::BarButtonItemStyle::Plain);
    auto fixed = os::make<os::BarButtonItem>(os::BarButtonSystemItem::FixedSpace);
    fixed->setWidth(20);
    auto nextItem = os::make<os::BarButtonItem>(os::ImageRegistry::registerPlaceholder("KeyboardNext", {20, 20}),
                                                 os::BarButtonItemStyle::Plain, [&](os::BarButtonItem&) { ++next; });
    auto flexible = os::make<os::BarButtonItem>(os::BarButtonSystemItem::FlexibleSpace);
    auto doneItem = os::make<os::BarButtonItem>("Done", os::BarButtonItemStyle::Bordered, [&](os::BarButtonItem&) { ++done; });
    bar->setItems({previous, fixed, nextItem, flexible, doneItem});
    bar->layoutIfNeeded();
    auto frames = bar->itemFrames();
    ASSERT_EQ(frames.size(), 5u);
    // Frames come in the order given to setItems, spaces included: index 1 is the fixed space and
    // index 4 is Done.
    EXPECT_DOUBLE_EQ(frames[1].size.width, 20);
    EXPECT_NEAR(frames[4].maxX(), 320 - 12, 1e-9);  // the flexible space pushes Done to the right edge
    // A flexible space has an entry among the frames but no view, so callers of viewForItem must
    // expect null.
    EXPECT_EQ(bar->viewForItem(flexible), nullptr);
    auto doneButton = bar->viewForItem(doneItem);
    ASSERT_TRUE(doneButton);
    // The centre is in the button's own coordinates, while the window's tap takes window
    // coordinates. Passing null as the target view makes that conversion.
    window->tap(doneButton->convertPointToView(doneButton->bounds().center(), nullptr));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(doneButton->tintColor(), os::Color::white());
}

}  // namespace
