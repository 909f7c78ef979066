/*
 * Builds the opaque dark bar that sits over a keyboard, and scrolls a form so that the field being
 * edited stays clear of both. withDone styles its bar through style, while revealAboveKeyboard
 * stands apart and measures whatever accessory view the window shows.
 */
#include "app/widgets/bars/ZCKeyboardBar.h"

#include <algorithm>
#include <string>

#include "os/ui/BarButtonItem.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TextField.h"
#include "os/ui/Toolbar.h"
#include "os/ui/Window.h"

void ZCKeyboardBar::style(os::Toolbar& bar) {
    bar.setTintColor(os::Color::white());
    bar.setBarTintColor(os::Color::darkGray());
    bar.setTranslucent(false);
}

os::Ref<os::Toolbar> ZCKeyboardBar::withDone(double width, std::function<void()> done) {
    auto bar = os::make<os::Toolbar>(os::Rect(0, 0, width, 44));
    style(*bar);
    auto item = os::make<os::BarButtonItem>(std::string("Done"), os::BarButtonItemStyle::Bordered,
                                            [done = std::move(done)](os::BarButtonItem&) { done(); });
    bar->setItems({os::make<os::BarButtonItem>(os::BarButtonSystemItem::FlexibleSpace), item});
    return bar;
}

void ZCKeyboardBar::revealAboveKeyboard(os::ScrollView& scroll, const os::View& field, double restingBottomInset) {
    auto window = scroll.window();
    if (!window) return;
    double top = window->keyboardFrame().minY();
    if (auto bar = window->shownInputAccessoryView()) top = std::min(top, bar->frame().minY());
    os::Rect frame = scroll.convertRectToView(scroll.bounds(), window);
    // A scroll view ending at 800 under a bar whose top is at 500 has 300 covered. One that ends
    // above the bar gives 0, not a negative inset.
    double covered = std::max(0.0, frame.maxY() - top);
    auto insets = scroll.contentInset();
    insets.bottom = std::max(restingBottomInset, covered);
    scroll.setContentInset(insets);
    constexpr double kMargin = 8;
    os::Rect f = field.convertRectToView(field.bounds(), scroll.self<os::View>());
    os::Point offset = scroll.contentOffset();
    double visibleBottom = offset.y + scroll.bounds().size.height - covered;
    if (f.maxY() + kMargin > visibleBottom) offset.y += f.maxY() + kMargin - visibleBottom;
    // Comes after the step above so that a field taller than the uncovered area shows its top edge
    // rather than its bottom.
    if (f.minY() < offset.y) offset.y = f.minY();
    scroll.setContentOffset(scroll.clampedOffset(offset));
}
