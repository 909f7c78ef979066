/*
 * Checks colour equality, clamping, and conversion to bytes, hex text and HSB. Exact comparison
 * also looks at the colour space, while isClose compares across spaces within a tolerance, so the
 * tests choose between them on purpose.
 */
#include <gtest/gtest.h>

#include "os/gfx/Color.h"

using namespace os;

TEST(Color, EqualityNeedsTheSameSpaceAndComponents) {
    EXPECT_NE(Color::fromHex(0x808080), Color::gray());  // RGB grey is not the grey-space grey
    EXPECT_TRUE(Color::fromHex(0x808080).isClose(Color::gray(), 0.01));
    EXPECT_EQ(Color::fromRGB255(255, 128, 0), Color::withRGBA(1, 128 / 255.0, 0, 1));
    EXPECT_NE(Color::red(), Color::red().colorWithAlpha(0.5));
    EXPECT_EQ(Color::gray().whiteLevel(), 0.5);
    // Only a grey-space colour has a white level; an RGB colour gives none.
    EXPECT_EQ(Color::red().whiteLevel(), std::nullopt);
    EXPECT_EQ(Color::lightGray().whiteLevel(), 2.0 / 3.0);
    EXPECT_EQ(Color::orange().rgba255(), (std::array<int, 4>{255, 128, 0, 255}));
    EXPECT_EQ(Color::purple().description(), "RGBA 0.5 0 0.5 1");
    EXPECT_EQ(Color::clear().description(), "Gray 0 0");
}

TEST(Color, ComponentsAboveOneAreKeptAndClampedForUse) {
    Color bright = Color::withRGBA(1.2, 0.5, -0.1, 1);
    EXPECT_EQ(bright.r(), 1.2);
    EXPECT_EQ(bright.clamped().r(), 1);
    // 1.2 is cut to 255 and -0.1 to 0, while 0.5 gives 127.5, which rounds up to 128.
    EXPECT_EQ(bright.rgba255(), (std::array<int, 4>{255, 128, 0, 255}));
}

TEST(Color, HexAndHsb) {
    struct Case {
        const char* text;
        std::optional<std::array<int, 4>> rgba;
    } cases[] = {
        {"#FF8000", std::array<int, 4>{255, 128, 0, 255}},
        {"00ff00", std::array<int, 4>{0, 255, 0, 255}},
        {"#f80", std::array<int, 4>{255, 136, 0, 255}},
        {"#00000080", std::array<int, 4>{0, 0, 0, 128}},
        {"#GG0000", std::nullopt},
        {"#12345", std::nullopt},
        {"", std::nullopt},
    };
    // Three digits are doubled, so "#f80" reads as ff 88 00, or 255, 136, 0. Eight digits end with
    // alpha.
    for (const Case& c : cases) {
        auto color = Color::fromHexString(c.text);
        // Stops here on a mismatch, so *c.rgba is never read when empty.
        ASSERT_EQ(color.has_value(), c.rgba.has_value()) << c.text;
        if (color) {
            EXPECT_EQ(color->rgba255(), *c.rgba) << c.text;
        }
    }

    Color c = Color::withHSB(0.6, 0.5, 0.8);
    Color::HSBA hsb = c.hsba();
    EXPECT_NEAR(hsb.hue, 0.6, 1e-9);
    EXPECT_NEAR(hsb.saturation, 0.5, 1e-9);
    EXPECT_NEAR(hsb.brightness, 0.8, 1e-9);
    EXPECT_TRUE(Color::withHSB(0, 1, 1).isClose(Color::red()));
    EXPECT_TRUE(Color::withHSB(1.0 / 3.0, 1, 1).isClose(Color::green()));
    EXPECT_EQ(Color::gray().hsba().saturation, 0);
}
