#pragma once
// Colours in an RGB or a grey colour space, components as doubles (normally 0..1).
// A component above 1 (or below 0) is kept as given and clamped only when drawn.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace os {

class Color {
public:
    enum class Space { RGB, Gray };

    struct RGBA {
        double r = 0, g = 0, b = 0, a = 0;
    };
    struct HSBA {
        double hue = 0, saturation = 0, brightness = 0, alpha = 0;  // all 0..1
    };

    Color() = default;  // transparent black, grey space (the clear colour)

    static Color withRGBA(double r, double g, double b, double a = 1);
    static Color withWhite(double white, double a = 1);
    static Color withHSB(double hue, double saturation, double brightness, double a = 1);
    static Color fromRGB255(int r, int g, int b, int a = 255);
    // 0xRRGGBB.
    static Color fromHex(std::uint32_t rgb, double a = 1);
    // "#RRGGBB", "RRGGBB", "#RGB", "#RRGGBBAA"; nullopt for anything else.
    static std::optional<Color> fromHexString(std::string_view text);

    // Grey-space presets.
    static Color black() { return withWhite(0); }
    static Color white() { return withWhite(1); }
    static Color lightGray() { return withWhite(2.0 / 3.0); }
    static Color gray() { return withWhite(0.5); }
    static Color darkGray() { return withWhite(1.0 / 3.0); }
    static Color clear() { return withWhite(0, 0); }
    // RGB presets.
    static Color red() { return withRGBA(1, 0, 0); }
    static Color green() { return withRGBA(0, 1, 0); }
    static Color blue() { return withRGBA(0, 0, 1); }
    static Color cyan() { return withRGBA(0, 1, 1); }
    static Color yellow() { return withRGBA(1, 1, 0); }
    static Color magenta() { return withRGBA(1, 0, 1); }
    static Color orange() { return withRGBA(1, 0.5, 0); }
    static Color purple() { return withRGBA(0.5, 0, 0.5); }
    static Color brown() { return withRGBA(0.6, 0.4, 0.2); }

    Space space() const { return space_; }
    // Components as RGB (a grey colour gives white, white, white).
    double r() const { return c_[0]; }
    double g() const { return space_ == Space::Gray ? c_[0] : c_[1]; }
    double b() const { return space_ == Space::Gray ? c_[0] : c_[2]; }
    double a() const { return c_[3]; }
    // The white level of a grey colour; nullopt for an RGB colour.
    std::optional<double> whiteLevel() const;
    RGBA rgba() const { return {r(), g(), b(), a()}; }
    // Clamped to 0..1 and rounded to 0..255.
    std::array<int, 4> rgba255() const;
    HSBA hsba() const;

    Color colorWithAlpha(double alpha) const;
    Color clamped() const;

    // Same colour space and exactly the same components.
    bool operator==(const Color& o) const { return space_ == o.space_ && c_ == o.c_; }
    bool operator!=(const Color& o) const { return !(*this == o); }
    // RGBA components within `tolerance`, whatever the colour spaces.
    bool isClose(const Color& o, double tolerance = 1.0 / 255.0) const;

    // "RGBA 1 0.5 0 1" or "Gray 0.5 1".
    std::string description() const;

private:
    Space space_ = Space::Gray;
    std::array<double, 4> c_{0, 0, 0, 0};  // grey: {white, 0, 0, alpha}
};

}  // namespace os
