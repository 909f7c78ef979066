/*
 * Helpers that keep a form's fields usable while the keyboard is up: a bar with a Done button,
 * notices of the keyboard's coming and going, room at the bottom of the scroll view and stepping
 * from field to field. insetForKeyboard stores the covered height as the scroll view's bottom
 * inset, and revealWhileTyping reads it back from there.
 */
#include "app/leads/forms/ZVFormKeyboard.h"
#include "app/widgets/bars/ZCKeyboardBar.h"

#include "os/base/NotificationCenter.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Keyboard.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TextField.h"
#include "os/ui/Toolbar.h"

namespace zvleads {

os::Ref<os::Toolbar> keyboardDoneBar(double width, std::function<void()> done) {
    auto bar = os::make<os::Toolbar>(os::Rect(0, 0, width, 44));
    ZCKeyboardBar::style(*bar);
    // The flexible space pushes Done to the right edge. The callback is called without a check, so
    // it must not be empty.
    bar->setItems({os::make<os::BarButtonItem>(os::BarButtonSystemItem::FlexibleSpace),
                   os::make<os::BarButtonItem>(os::BarButtonSystemItem::Done,
                                               [done = std::move(done)](os::BarButtonItem&) { done(); })});
    return bar;
}

void prepareFormField(os::TextField& field, const os::Ref<os::Toolbar>& bar) {
    field.setInputAccessoryView(bar);
    // The empty view, 10 points wide, keeps the text off the field's left border; its height is
    // the field's at the time of this call.
    auto inset = os::make<os::View>(os::Rect(0, 0, 10, field.frame().size.height));
    inset->setBackgroundColor(os::Color::clear());
    field.setLeftView(inset);
    field.setLeftViewMode(os::TextFieldViewMode::Always);
}

void observeKeyboard(const void* owner, std::function<void(const os::Notification&)> shown,
                     std::function<void(const os::Notification&)> hidden) {
    auto center = os::NotificationCenter::defaultCenter();
    center->addObserver(owner, std::move(shown), os::kKeyboardWillShowNotification);
    center->addObserver(owner, std::move(hidden), os::kKeyboardWillHideNotification);
}

void insetForKeyboard(const os::Notification& notification, const os::Ref<os::Toolbar>& bar, os::ScrollView& scroll,
                      const os::View& root, const os::Ref<os::TextField>& active) {
    // A notification without a keyboard frame counts as height 0. A frame 216 high and a bar of 44
    // give an inset of 260.
    double h = 0;
    if (const os::Value* begin = notification.userInfo.find(os::kKeyboardFrameBeginUserInfoKey))
        h = os::rectFromValue(*begin).size.height;
    if (bar) h += bar->frame().size.height;
    os::EdgeInsets insets{0, 0, h, 0};
    scroll.setContentInset(insets);
    scroll.setScrollIndicatorInsets(insets);
    (void)root;
    if (active) ZCKeyboardBar::revealAboveKeyboard(scroll, *active, h);
}

void revealWhileTyping(os::ScrollView& scroll, const os::TextField& field) {
    if (!os::Keyboard::sharedKeyboard()->isVisible()) return;  // the keyboard's show does it
    // The bottom inset already covers keyboard and bar, so no notification is needed here.
    ZCKeyboardBar::revealAboveKeyboard(scroll, field, scroll.contentInset().bottom);
}

void returnToNextField(const std::vector<os::Ref<os::TextField>>& fields, os::TextField& field) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Fields are matched by identity. Return in the last one closes the keyboard, and a field
        // not in the list changes nothing.
        if (fields[i].get() != &field) continue;
        if (i + 1 < fields.size())
            fields[i + 1]->becomeFirstResponder();
        else
            field.resignFirstResponder();
        break;
    }
}

}  // namespace zvleads
