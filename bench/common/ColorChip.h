#pragma once
// The floor's drawing of a colour chip, as it draws itself: a rounded rectangle in its primary
// colour, outlined in black within it (the chip clips to its shape, so only the stroke's inner half
// shows); its lower-right triangle in the secondary colour, when it has one, drawn as a wash.
#include <algorithm>

#include "app/pricing/screens/summary/ZVColorChip.h"
#include "bench/common/DirectDraw.h"

namespace zvbench {

inline bool colorChip(const os::View& view, const os::Rect& r, std::vector<DrawItem>& out) {
    const auto* chip = dynamic_cast<const ZVColorChip*>(&view);
    if (!chip) return false;
    const double radius = std::min(chip->radius(), std::min(r.width(), r.height()) / 2);
    if (chip->primaryColor().a() > 0) {
        out.push_back({DrawItem::Fill, r, chip->primaryColor()});
        out.back().radius = radius;
    }
    if (chip->secondaryColor()) out.push_back({DrawItem::Fill, r, chip->secondaryColor()->colorWithAlpha(0.5)});
    DrawItem outline{DrawItem::Outline, r, os::Color::black()};
    outline.shape = r.insetBy(0.25, 0.25);
    outline.radius = std::max(0.0, radius - 0.25);
    outline.lineWidth = 0.5;
    out.push_back(outline);
    return true;
}

// Once a process, before any frame is flattened.
inline void knowColorChips() {
    static const bool known = (viewDrawings().push_back(colorChip), true);
    (void)known;
}

}  // namespace zvbench
