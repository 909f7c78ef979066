/*
 * Extends the stock alert with two text fields that are built with the object but join the panel
 * only in show(). They sit at fixed panel positions, and the base class handles title, buttons and
 * delegate.
 */
#include "app/core/ZCLoginAlertView.h"

namespace {

// Only the top edge differs between the fields: the first spans 83 to 108, so the second, at 115,
// leaves a gap of 7.
os::Ref<os::TextField> loginField(double y) {
    auto field = os::make<os::TextField>(os::Rect(os::Point{16, y}, os::Size{252, 25}));
    field->setFont(os::Font::systemFont(18));
    field->setBorderStyle(os::TextBorderStyle::RoundedRect);
    return field;
}

}  // namespace

ZCLoginAlertView::ZCLoginAlertView(std::optional<std::string> title, std::optional<std::string> message,
                                   const std::shared_ptr<os::AlertViewDelegate>& delegate,
                                   std::optional<std::string> cancelButtonTitle)
    : os::AlertView(std::move(title), std::move(message), delegate, std::move(cancelButtonTitle), {"OK"}),
      usernameField_(loginField(83)),
      passwordField_(loginField(115)) {
    passwordField_->setSecureTextEntry(true);
    usernameField_->setAccessibilityIdentifier("username");
    passwordField_->setAccessibilityIdentifier("password");
}

void ZCLoginAlertView::show() {
    // The panel exists only once the alert is owned; the fields join it before it is shown.
    if (!usernameField_->superview()) panel()->addSubview(usernameField_);
    // The superview test keeps a repeated show() from adding a field twice.
    if (!passwordField_->superview()) panel()->addSubview(passwordField_);
    os::AlertView::show();
    // Focus is requested last, after the base class has shown the alert.
    usernameField_->becomeFirstResponder();
}
