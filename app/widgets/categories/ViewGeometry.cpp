/*
 * Changes views by reading the frame, altering one value and setting the frame back. Label fitting
 * and stacking are built on these single-value setters. Stacking is one template that asks a
 * callable for the gap after each view, so uniform and per-view spacing differ only in that
 * callable.
 */
#include "app/widgets/categories/ViewGeometry.h"

#include "os/gfx/TextLayout.h"

double resizeHeight(os::Label& label) {
    const double limit = label.numberOfLines() == 0 ? 9999.0 : label.font().lineHeight() * static_cast<double>(label.numberOfLines());
    double height = 0;
    if (!label.text().empty()) {
        os::TextAttributes a;
        a.font = label.font();
        height = os::boundingRectWithSize(os::AttributedString(label.text(), a), {label.frame().size.width, limit},
                                          os::UsesLineFragmentOrigin, label.font())
                     .size.height;
    }
    setHeight(label, height);
    return height;
}

void setHeight(os::View& view, double height) {
    auto f = view.frame();
    f.size.height = height;
    view.setFrame(f);
}

void setY(os::View& view, double y) {
    auto f = view.frame();
    f.origin.y = y;
    view.setFrame(f);
}

namespace {

template <class Spacing> void stack(const std::vector<os::Ref<os::View>>& views, Spacing spacing) {
    if (views.empty()) return;
    // The start is the first view's y even when that view is hidden.
    double y = views.front()->frame().origin.y;
    for (std::size_t k = 0; k < views.size(); ++k) {
        // Skipped before y moves, so neither the height nor the gap counts. From y 10 with padding
        // 5, a view 20 high, a hidden one and a third end up with the third at 35.
        if (views[k]->isHidden()) continue;
        setY(*views[k], y);
        // Read after the move, so the bottom edge is that of the new position.
        y = views[k]->frame().maxY() + spacing(k);
    }
}

}  // namespace

void alignVerticallyPadding(const std::vector<os::Ref<os::View>>& views, double padding) {
    stack(views, [padding](std::size_t) { return padding; });
}

void alignVerticallyPaddingArray(const std::vector<os::Ref<os::View>>& views, const std::vector<double>& paddings) {
    stack(views, [&paddings](std::size_t k) { return k < paddings.size() ? paddings[k] : 0.0; });
}
