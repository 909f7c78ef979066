/*
 * Builds the swatch grid when the view loads and maps a tapped swatch back to its colour. The
 * buttons carry no index: their order among the grid's subviews is the link to `colors_`, so
 * nothing else may be inserted before them.
 */
#include "app/widgets/pickers/ZCColorPickerViewController.h"

#include <algorithm>
#include <cmath>

#include "app/widgets/pickers/ZCColorButton.h"

void ZCColorPickerViewController::loadView() {
    os::ViewController::loadView();
    auto grid = os::make<os::View>(os::Rect(0, 0, 126, 63));
    grid->setBackgroundColor(os::Color::darkGray());
    setView(grid);
    // Must follow setView, since the buttons go into view().
    buildButtons();
}

void ZCColorPickerViewController::buildButtons() {
    auto grid = view();
    // Iterates over a copy, because removal changes the grid's own list.
    for (auto sub : std::vector<os::Ref<os::View>>(grid->subviews())) sub->removeFromSuperview();
    if (colors_.empty()) return;
    const std::size_t columns = 6;
    const std::size_t rows = (colors_.size() + columns - 1) / columns;
    // Rounding up avoids gaps between swatches. With 14 colours there are 19 / 6 = 3 rows and each
    // swatch is 21 x 21; with 20 there are 4 rows, and 15.75 becomes 16.
    const double w = std::ceil(grid->bounds().size.width / static_cast<double>(columns));
    const double h = std::ceil(grid->bounds().size.height / static_cast<double>(rows));
    for (std::size_t i = 0; i < colors_.size(); ++i) {
        auto button = os::make<ZCColorButton>(os::Rect(w * static_cast<double>(i % columns), h * static_cast<double>(i / columns), w, h));
        button->setBackgroundColor(colors_[i]);
        os::Weak<ZCColorPickerViewController> weak = self<ZCColorPickerViewController>();
        button->addTarget(this, [weak](const os::Ref<os::Control>& sender, const os::Event*) {
            if (auto picker = weak.lock()) picker->colorButtonTapped(sender);
        }, os::ControlEventTouchUpInside);
        grid->addSubview(button);
    }
}

void ZCColorPickerViewController::colorButtonTapped(const os::Ref<os::View>& button) {
    const auto& subs = view()->subviews();
    auto it = std::find(subs.begin(), subs.end(), button);
    if (it == subs.end()) return;
    const auto i = static_cast<std::size_t>(it - subs.begin());
    // The colours may have been replaced by a shorter list since the buttons were built.
    if (i >= colors_.size()) return;
    if (auto d = delegate()) d->colorPickerDidSelectColor(*this, colors_[i]);
}
