#pragma once
// Colours from 0xRRGGBB numbers and hexadecimal text, the generic car colour names, and the
// application's palette of named colours (empty until initializeNamedColors runs at launch).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "os/gfx/Color.h"

// Red, green and blue from bits 23..16, 15..8 and 7..0 (higher bits ignored), each over 255 in
// single precision; the alpha as given.
os::Color colorWithHexAlpha(std::uint32_t hex, double alpha);
// "#RRGGBB", "0xRRGGBB" or "RRGGBB" (any case, blanks around ignored), opaque; the system grey for
// any other text.
os::Color colorFromHexString(const std::string& text);

// The 17 generic names, in table order.
const std::vector<std::string>& genericColorNames();
const std::map<std::string, os::Color>& genericColorTable();
// Exact, case-sensitive lookup.
std::optional<os::Color> colorForGenericName(const std::string& name);
// The name whose colour equals the given one (same colour space and components).
std::optional<std::string> genericNameForColor(const os::Color& color);
std::optional<std::string> nameForColor(const os::Color& color);

// Creates the 11 palette colours; calling it again replaces each with an equal one.
void initializeNamedColors();

// The palette; nullopt before initializeNamedColors.
std::optional<os::Color> ZCNamedColorBlue();
std::optional<os::Color> ZCNamedColorLightBlue();
std::optional<os::Color> ZCNamedColorGreen();
std::optional<os::Color> ZCNamedColorYellow();
std::optional<os::Color> ZCNamedColorOrange();
std::optional<os::Color> ZCNamedColorRed();
std::optional<os::Color> ZCNamedColorGray33();
std::optional<os::Color> ZCNamedColorGray55();
std::optional<os::Color> ZCNamedColorGray99();
std::optional<os::Color> ZCNamedColorGrayCC();
std::optional<os::Color> ZCNamedColorGrayE5();
