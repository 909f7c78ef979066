#pragma once
// The network-activity indicator: a visible flag that any thread may set, plus a counter of
// activities (visible while above zero). Changes are applied one at a time, in the order they
// were made; a listener (the status bar, or a test recorder) hears every change of the flag.

#include <functional>

namespace os {

class NetworkActivityIndicator {
public:
    static bool isVisible();
    static void setVisible(bool visible);

    // +1 / -1; the flag follows "count > 0". The count never drops below zero.
    static void increment();
    static void decrement();
    static int count();

    // Called under the indicator's lock, in order, with each new value of the flag.
    static void setListener(std::function<void(bool visible)> listener);
    // Tests: count 0, hidden, no listener.
    static void reset();
};

}  // namespace os
