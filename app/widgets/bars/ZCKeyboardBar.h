#pragma once
// The bar over a keyboard the screens show: white items on an opaque dark grey bar, 44 points
// tall, and the common one with a "Done" button at its right.
#include <functional>

#include "os/base/Object.h"

namespace os {
class ScrollView;
class Toolbar;
class View;
}  // namespace os

class ZCKeyboardBar {
public:
    static void style(os::Toolbar& bar);
    // A styled bar `width` wide whose "Done" calls `done`.
    static os::Ref<os::Toolbar> withDone(double width, std::function<void()> done);
    // While `field` edits: the scroll view's bottom inset grows by what the keyboard and its bar
    // cover of it (never under `restingBottomInset`), and it scrolls the field up to sit above
    // them. Nothing happens outside a window.
    static void revealAboveKeyboard(os::ScrollView& scroll, const os::View& field, double restingBottomInset);
};
