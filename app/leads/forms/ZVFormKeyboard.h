#pragma once
// The keyboard work the lead form and the SecondGo sign-up share: the Done bar over the fields'
// keyboard, the fields' left inset, the form's inset while the keyboard is up (scrolling the
// field being edited into view) and Return moving to the next field.
#include <functional>
#include <vector>

#include "os/base/Object.h"

namespace os {
class ScrollView;
class TextField;
class Toolbar;
class View;
struct Notification;
}  // namespace os

namespace zvleads {

// A dark bar `width` wide with a Done button at the right that calls `done`.
os::Ref<os::Toolbar> keyboardDoneBar(double width, std::function<void()> done);
// The field shows `bar` over its keyboard and its text starts 10 points in.
void prepareFormField(os::TextField& field, const os::Ref<os::Toolbar>& bar);
// Calls `shown` and `hidden` for `owner` when the keyboard is about to show or hide.
void observeKeyboard(const void* owner, std::function<void(const os::Notification&)> shown,
                     std::function<void(const os::Notification&)> hidden);
// The keyboard of `notification` is up: `scroll` is inset at the bottom by its height and the
// bar's, and `active` (when set) is scrolled up to show above them.
void insetForKeyboard(const os::Notification& notification, const os::Ref<os::Toolbar>& bar, os::ScrollView& scroll,
                      const os::View& root, const os::Ref<os::TextField>& active);
// Focus moved to `field` with the keyboard already up: it is scrolled up to show above it.
void revealWhileTyping(os::ScrollView& scroll, const os::TextField& field);
// Return in `field`: the next of `fields` takes the keyboard, or the last one gives it up.
void returnToNextField(const std::vector<os::Ref<os::TextField>>& fields, os::TextField& field);

}  // namespace zvleads
