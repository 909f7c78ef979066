/*
 * Colours come from three sources here: numbers or text, a fixed table of generic names, and a
 * palette that is filled at run time. Text is reduced to a 24-bit number and goes through
 * colorWithHexAlpha, as do the palette values. The name table is constant once built, whereas the
 * palette can be emptied again by a reset hook, so its access goes through a mutex.
 */
#include "app/widgets/categories/ColorExtra.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>

#include "os/base/Singleton.h"

namespace {

// Divides in single precision before widening. The rounding matters to exact comparisons: a colour
// built in double precision may differ in its last digits.
double component(unsigned byte) { return static_cast<double>(static_cast<float>(byte) / 255.0f); }
double f(double v) { return static_cast<double>(static_cast<float>(v)); }

// The order must match the hex list in initializeNamedColors; PaletteSize is the number of
// entries.
enum Palette { Blue, LightBlue, Green, Yellow, Orange, Red, Gray33, Gray55, Gray99, GrayCC, GrayE5, PaletteSize };

struct PaletteState {
    std::mutex mutex;
    std::array<std::optional<os::Color>, PaletteSize> colors;
    bool registered = false;
};

PaletteState& palette() {
    static PaletteState s;
    return s;
}

std::optional<os::Color> paletteColor(Palette p) {
    auto& s = palette();
    // The colour is copied out under the lock, so a reset can't change it while it is being read.
    std::lock_guard lock(s.mutex);
    return s.colors[p];
}

// Accepts capitals only, because colorFromHexString converts its text first; -1 marks any other
// character.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

os::Color colorWithHexAlpha(std::uint32_t hex, double alpha) {
    return os::Color::withRGBA(component((hex >> 16) & 0xFF), component((hex >> 8) & 0xFF), component(hex & 0xFF), alpha);
}

os::Color colorFromHexString(const std::string& text) {
    std::string s = text;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && blank(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
    while (!s.empty() && blank(static_cast<unsigned char>(s.back()))) s.pop_back();
    // Text such as " #ff8000 " becomes "#FF8000", then "FF8000", then 0xFF8000. This test runs
    // before the prefix is cut, so "0x1234" passes it and is refused by the second length test.
    if (s.size() < 6) return os::Color::gray();
    if (s.rfind("0X", 0) == 0) s = s.substr(2);
    else if (s.rfind("#", 0) == 0) s = s.substr(1);
    if (s.size() != 6) return os::Color::gray();
    std::uint32_t rgb = 0;
    for (char c : s) {
        int d = hexDigit(c);
        if (d < 0) return os::Color::gray();
        rgb = rgb * 16 + static_cast<std::uint32_t>(d);
    }
    return colorWithHexAlpha(rgb, 1.0);
}

const std::vector<std::string>& genericColorNames() {
    static const std::vector<std::string> names{
        "Black", "White", "Silver", "Gray", "Dark Blue", "Light Blue", "Red", "Dark Red", "Off White/Cream",
        "Dark Brown", "Light Brown", "Dark Green", "Gold", "Light Green", "Orange", "Yellow", "Purple"};
    return names;
}

const std::map<std::string, os::Color>& genericColorTable() {
    static const std::map<std::string, os::Color> table{
        {"Black", os::Color::black()},
        {"White", os::Color::white()},
        {"Silver", os::Color::lightGray()},
        {"Gray", os::Color::gray()},
        {"Dark Blue", os::Color::withRGBA(0, 0, 0.5)},
        {"Light Blue", os::Color::withRGBA(0.5, 0.5, 1)},
        {"Red", os::Color::red()},
        {"Dark Red", os::Color::withRGBA(0.5, 0, 0)},
        {"Off White/Cream", os::Color::withRGBA(component(245), component(234), component(215))},
        {"Dark Brown", os::Color::withRGBA(f(0.239), f(0.208), f(0.165))},
        {"Light Brown", os::Color::withRGBA(f(0.525), f(0.475), f(0.439))},
        {"Dark Green", os::Color::withRGBA(f(0.184), f(0.31), f(0.184))},
        {"Gold", os::Color::withRGBA(f(0.812), f(0.71), f(0.231))},
        {"Light Green", os::Color::withRGBA(f(0.196), f(0.804), f(0.196))},
        {"Orange", os::Color::orange()},
        {"Yellow", os::Color::yellow()},
        {"Purple", os::Color::purple()},
    };
    return table;
}

std::optional<os::Color> colorForGenericName(const std::string& name) {
    auto& table = genericColorTable();
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> genericNameForColor(const os::Color& color) {
    // Walks the name list rather than the map, so if two names had equal colours the earlier in
    // the list would win. at() throws for a name absent from the table, so the list and the table
    // must be changed together.
    for (const auto& name : genericColorNames())
        if (genericColorTable().at(name) == color) return name;
    return std::nullopt;
}

std::optional<std::string> nameForColor(const os::Color& color) { return genericNameForColor(color); }

void initializeNamedColors() {
    static constexpr std::uint32_t hexes[PaletteSize] = {0x0072BC, 0x00AAFD, 0x58A200, 0xFFCC32, 0xFF6634, 0xBF2D37,
                                                         0x333333, 0x555555, 0x999999, 0xCCCCCC, 0xE5E5E5};
    auto& s = palette();
    std::lock_guard lock(s.mutex);
    if (!s.registered) {
        // The flag stays set after a reset, so later calls refill the palette without adding a
        // second hook.
        s.registered = true;
        os::registerSingletonReset("widgets.NamedColors", [] {
            auto& p = palette();
            // The hook takes the same non-recursive mutex that is held during registration, so it
            // must not be run from inside the registering call.
            std::lock_guard l(p.mutex);
            // After this the palette getters return nullopt until initializeNamedColors runs
            // again.
            for (auto& c : p.colors) c.reset();
        });
    }
    for (int i = 0; i < PaletteSize; ++i) s.colors[i] = colorWithHexAlpha(hexes[i], 1.0);
}

std::optional<os::Color> ZCNamedColorBlue() { return paletteColor(Blue); }
std::optional<os::Color> ZCNamedColorLightBlue() { return paletteColor(LightBlue); }
std::optional<os::Color> ZCNamedColorGreen() { return paletteColor(Green); }
std::optional<os::Color> ZCNamedColorYellow() { return paletteColor(Yellow); }
std::optional<os::Color> ZCNamedColorOrange() { return paletteColor(Orange); }
std::optional<os::Color> ZCNamedColorRed() { return paletteColor(Red); }
std::optional<os::Color> ZCNamedColorGray33() { return paletteColor(Gray33); }
std::optional<os::Color> ZCNamedColorGray55() { return paletteColor(Gray55); }
std::optional<os::Color> ZCNamedColorGray99() { return paletteColor(Gray99); }
std::optional<os::Color> ZCNamedColorGrayCC() { return paletteColor(GrayCC); }
std::optional<os::Color> ZCNamedColorGrayE5() { return paletteColor(GrayE5); }
