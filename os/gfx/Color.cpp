/*
 * Builds colours from RGB, grey, HSB and hex input and turns them back into bytes, HSB and text.
 * The factories end in withRGBA or withWhite, which choose the colour space and fill the four
 * components as given; withHSB limits saturation and brightness first. Clamping otherwise waits
 * until a value is read out through rgba255, hsba or clamped, so a component of 1.2 survives
 * copying and comparing.
 */
#include "os/gfx/Color.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "os/base/Value.h"

namespace os {

Color Color::withRGBA(double r, double g, double b, double a) {
    Color c;
    c.space_ = Space::RGB;
    c.c_ = {r, g, b, a};
    return c;
}

Color Color::withWhite(double w, double a) {
    Color c;
    c.space_ = Space::Gray;
    c.c_ = {w, 0, 0, a};
    return c;
}

Color Color::withHSB(double h, double s, double v, double a) {
    h = h - std::floor(h);  // hue wraps around
    s = std::clamp(s, 0.0, 1.0);
    v = std::clamp(v, 0.0, 1.0);
    double h6 = h * 6;
    // The modulo matters for a tiny negative hue: -1e-20 minus its floor rounds to exactly 1, h6
    // becomes 6, and 6 % 6 gives sector 0, red.
    int sector = static_cast<int>(std::floor(h6)) % 6;
    double f = h6 - std::floor(h6);
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return withRGBA(v, t, p, a);
        case 1: return withRGBA(q, v, p, a);
        case 2: return withRGBA(p, v, t, a);
        case 3: return withRGBA(p, q, v, a);
        case 4: return withRGBA(t, p, v, a);
        default: return withRGBA(v, p, q, a);
    }
}

Color Color::fromRGB255(int r, int g, int b, int a) { return withRGBA(r / 255.0, g / 255.0, b / 255.0, a / 255.0); }

Color Color::fromHex(std::uint32_t rgb, double a) {
    return withRGBA(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a);
}

std::optional<Color> Color::fromHexString(std::string_view t) {
    if (!t.empty() && t.front() == '#') t.remove_prefix(1);
    if (t.size() != 3 && t.size() != 6 && t.size() != 8) return std::nullopt;
    std::uint32_t v = 0;
    for (char ch : t) {
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : (std::tolower(ch) - 'a' + 10);
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    if (t.size() == 3) {
        std::uint32_t r = (v >> 8) & 0xf, g = (v >> 4) & 0xf, b = v & 0xf;
        // Times 17 doubles a hex digit: 0xf becomes 255 and 0x8 becomes 136 (0x88), so "#f80"
        // equals "#ff8800".
        return fromHex((r * 17) << 16 | (g * 17) << 8 | (b * 17));
    }
    // Eight digits fill all 32 bits, the lowest byte being alpha: "#ff000080" is red with alpha
    // 128/255.
    if (t.size() == 8) return fromHex(v >> 8, (v & 0xff) / 255.0);
    return fromHex(v);
}

std::optional<double> Color::whiteLevel() const {
    if (space_ == Space::Gray) return c_[0];
    return std::nullopt;
}

std::array<int, 4> Color::rgba255() const {
    auto q = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return {q(r()), q(g()), q(b()), q(a())};
}

Color::HSBA Color::hsba() const {
    Color c = clamped();
    double r = c.r(), g = c.g(), b = c.b();
    double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double d = mx - mn;
    HSBA out;
    out.brightness = mx;
    out.saturation = mx > 0 ? d / mx : 0;
    out.alpha = c.a();
    // A grey has no spread between its components, so hue stays 0 and the divisions by d are
    // skipped.
    if (d > 0) {
        double h;
        if (mx == r)
            h = (g - b) / d + (g < b ? 6 : 0);
        else if (mx == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        out.hue = h / 6;
    }
    return out;
}

Color Color::colorWithAlpha(double alpha) const {
    Color c = *this;
    c.c_[3] = alpha;
    return c;
}

Color Color::clamped() const {
    Color c = *this;
    for (double& v : c.c_) v = std::clamp(v, 0.0, 1.0);
    return c;
}

bool Color::isClose(const Color& o, double tol) const {
    // The accessors expand grey to RGB, so grey 0.5 is close to RGB 0.5 0.5 0.5 although
    // operator== tells them apart.
    return std::abs(r() - o.r()) <= tol && std::abs(g() - o.g()) <= tol && std::abs(b() - o.b()) <= tol &&
           std::abs(a() - o.a()) <= tol;
}

std::string Color::description() const {
    auto n = [](double v) { return shortestDoubleText(v); };
    if (space_ == Space::Gray) return "Gray " + n(c_[0]) + " " + n(c_[3]);
    return "RGBA " + n(c_[0]) + " " + n(c_[1]) + " " + n(c_[2]) + " " + n(c_[3]);
}

}  // namespace os
