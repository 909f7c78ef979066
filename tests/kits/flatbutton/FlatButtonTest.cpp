// The flat-style button: what it draws for each state, and that it is a plain button the user
// can find, tap and not find once hidden.
#include <gtest/gtest.h>

#include <cmath>

#include "kits/flatbutton/FlatButton.h"
#include "os/gfx/Context.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Window.h"

namespace {

// Draws the button into a recording context and returns just the fills, in drawing order, so the
// tests can compare colours and shapes without looking at pixels.
std::vector<os::DrawOperation> fills(os::kit::FlatButton& b) {
    os::Context ctx(b.bounds().size);
    ctx.setRecording(true);
    b.drawRect(ctx, b.bounds());
    std::vector<os::DrawOperation> out;
    for (auto& op : ctx.operations())
        if (op.kind == os::DrawOperation::Kind::Fill) out.push_back(op);
    return out;
}

TEST(FlatButtonTest, ShadowStripThenFaceAndThePressedFaceSinks) {
    auto b = os::make<os::kit::FlatButton>(os::Rect(0, 0, 100, 40));
    b->setButtonColor(os::Color::fromRGB255(52, 152, 219));
    b->setShadowColor(os::Color::fromRGB255(41, 128, 185));
    b->setShadowHeight(4);
    auto ops = fills(*b);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].color, b->shadowColor());
    // The strip is filled over the full height and the face, drawn second, covers the upper 36 of
    // 40 points, so 4 points of shadow show below it.
    EXPECT_EQ(ops[0].path.boundingBox(), os::Rect(0, 0, 100, 40));
    EXPECT_EQ(ops[1].color, b->buttonColor());
    EXPECT_EQ(ops[1].path.boundingBox(), os::Rect(0, 0, 100, 36));

    b->setHighlighted(true);
    ops = fills(*b);
    ASSERT_EQ(ops.size(), 1u);  // the face covers the strip
    // The pressed face keeps its height of 36 and moves down by the 4 points of the strip, ending
    // at the lower edge.
    EXPECT_EQ(ops[0].path.boundingBox(), os::Rect(0, 4, 100, 36));

    b->setHighlighted(false);
    b->setEnabled(false);
    // With no disabled colour set, the button colour is used at half its alpha; a disabled colour
    // replaces it.
    EXPECT_DOUBLE_EQ(b->currentFaceColor().a(), 0.5);
    b->setDisabledColor(os::Color::gray());
    EXPECT_EQ(fills(*b).back().color, os::Color::gray());
}

TEST(FlatButtonTest, OddGeometryIsClampedNotDrawnInsideOut) {
    auto b = os::make<os::kit::FlatButton>(os::Rect(0, 0, 50, 10));
    b->setShadowHeight(-3);
    // NaN compares false with any number, so a check for values below zero would not catch it.
    b->setCornerRadius(std::nan(""));
    EXPECT_EQ(b->shadowHeight(), 0);
    EXPECT_EQ(b->cornerRadius(), 0);
    EXPECT_EQ(fills(*b).size(), 1u);  // no strip at all
    b->setShadowHeight(30);           // taller than the button
    // Subtracting 30 from a height of 10 would give a face of -20.
    EXPECT_GE(b->faceRect().size.height, 0);
}

TEST(FlatButtonTest, ShownHiddenAndTappedInAWindow) {
    auto window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto b = os::make<os::kit::FlatButton>(os::Rect(20, 20, 120, 44));
    b->setTitleForState("Change Trim", os::ControlStateNormal);
    int taps = 0;
    b->addTarget(nullptr, [&](const os::Ref<os::Control>&, const os::Event*) { ++taps; }, os::ControlEventTouchUpInside);
    window->addSubview(b);
    os::testing::UIDriver ui(window);
    EXPECT_TRUE(ui.tapLabel("Change Trim"));
    EXPECT_EQ(taps, 1);
    b->setHidden(true);
    EXPECT_FALSE(ui.findByLabel("Change Trim"));
    EXPECT_FALSE(ui.tapLabel("Change Trim"));
    // The failed tap must not reach the handler, so the count stays at one.
    EXPECT_EQ(taps, 1);
}

}  // namespace
