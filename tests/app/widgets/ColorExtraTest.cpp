/*
 * Pins down how colours are built from numbers, hex text and names, and how a colour is turned
 * back into a name. Comparisons are mostly exact, so rounding and colour space count as part of
 * the result. Lookups that find nothing give an empty optional, while unreadable hex text gives
 * grey.
 */
#include "app/widgets/categories/ColorExtra.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorExtraTest, HexNumbersKeepTheLowest24BitsInSinglePrecision) {
    // The top byte FF is dropped and the alpha comes from the second argument. What remains is 00,
    // 72 and BC, or 0, 114 and 188 of 255, divided as floats; a division in double would fail the
    // exact comparison.
    auto c = colorWithHexAlpha(0xFF0072BC, 0.5);
    EXPECT_EQ(c.r(), 0.0);
    EXPECT_EQ(c.g(), static_cast<double>(114.0f / 255.0f));
    EXPECT_EQ(c.b(), static_cast<double>(188.0f / 255.0f));
    EXPECT_EQ(c.a(), 0.5);
}

TEST(ColorExtraTest, HexTextReadsSixDigitsAfterAPrefixAndGreysEverythingElse) {
    struct Case { const char* text; std::optional<std::uint32_t> rgb; };
    // Surrounding white space and either case of the prefix and digits are accepted. Three-digit
    // and eight-digit forms are not: exactly six digits must remain after the prefix.
    const Case cases[] = {
        {"#0072bc", 0x0072BC}, {"  0x0072BC\n", 0x0072BC}, {"0X00aaFD", 0x00AAFD}, {"58a200", 0x58A200},
        {"#FFF", std::nullopt}, {"#0072BCFF", std::nullopt}, {"", std::nullopt}, {"zzzzzz", std::nullopt},
        {"#12345", std::nullopt}, {"0x12G456", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto color = colorFromHexString(c.text);
        if (c.rgb) EXPECT_EQ(color, colorWithHexAlpha(*c.rgb, 1.0));
        else EXPECT_EQ(color, os::Color::gray());
    }
}

TEST(ColorExtraTest, GenericNamesRoundTripAndGreysMatchOnlyInTheirColourSpace) {
    ASSERT_EQ(genericColorNames().size(), 17u);
    EXPECT_EQ(genericColorNames().front(), "Black");
    EXPECT_EQ(genericColorNames().back(), "Purple");
    for (const auto& name : genericColorNames()) EXPECT_EQ(nameForColor(*colorForGenericName(name)), name);
    // Only a grey made from a white value matches "Gray"; the same shade given as red, green and
    // blue finds no name.
    EXPECT_EQ(genericNameForColor(os::Color::withWhite(0.5)), "Gray");
    EXPECT_EQ(genericNameForColor(colorWithHexAlpha(0x808080, 1.0)), std::nullopt);
    EXPECT_EQ(genericNameForColor(os::Color::withRGBA(0.5, 0.5, 0.5)), std::nullopt);
    // Names are case-sensitive.
    EXPECT_EQ(colorForGenericName("gray"), std::nullopt);
    EXPECT_EQ(colorForGenericName("Off White/Cream"), colorWithHexAlpha(0xF5EAD7, 1.0));
    EXPECT_EQ(colorForGenericName("Gold")->r(), static_cast<double>(0.812f));
}

TEST(ColorExtraTest, ThePaletteIsEmptyUntilInitialised) {
    // Has to come before initializeNamedColors, since the palette stays filled afterwards.
    EXPECT_EQ(ZCNamedColorBlue(), std::nullopt);
    initializeNamedColors();
    EXPECT_EQ(ZCNamedColorBlue(), colorWithHexAlpha(0x0072BC, 1.0));
    EXPECT_EQ(ZCNamedColorRed(), colorWithHexAlpha(0xBF2D37, 1.0));
    EXPECT_EQ(ZCNamedColorGrayE5(), colorWithHexAlpha(0xE5E5E5, 1.0));
    // A second call must leave the palette usable.
    initializeNamedColors();
    EXPECT_EQ(ZCNamedColorGray33(), colorWithHexAlpha(0x333333, 1.0));
}

}  // namespace
