#pragma once
// A plain section header built in code: a band across the table in one colour with one title,
// inset 15 points at the sides.
#include <string>

#include "os/base/Object.h"
#include "os/gfx/Color.h"
#include "os/gfx/Font.h"

namespace os {
class Label;
class View;
}  // namespace os

struct ZCTitledSectionHeader {
    // `titleInset` is the gap above and below the title.
    static ZCTitledSectionHeader make(double width, double height, double titleInset, const os::Color& background,
                                      const os::Font& font, const os::Color& textColor, const std::string& title);

    os::Ref<os::View> view;
    os::Ref<os::Label> title;
};
