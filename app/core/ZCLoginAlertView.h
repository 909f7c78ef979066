/*
 * Declares an alert that owns its two input fields and reads the typed text straight from them, so
 * a delegate can fetch it from the alert.
 */
#pragma once
// An alert with a user-name and a password field, and the buttons cancel (0) and "OK" (1).
#include <optional>
#include <string>

#include "os/ui/AlertView.h"
#include "os/ui/TextField.h"

class ZCLoginAlertView : public os::AlertView {
public:
    ZCLoginAlertView(std::optional<std::string> title, std::optional<std::string> message,
                     const std::shared_ptr<os::AlertViewDelegate>& delegate, std::optional<std::string> cancelButtonTitle);

    std::string username() const { return usernameField_->text(); }
    std::string password() const { return passwordField_->text(); }
    os::Ref<os::TextField> usernameField() const { return usernameField_; }
    os::Ref<os::TextField> passwordField() const { return passwordField_; }

    void show() override;

private:
    // Created in the constructor and shared with the panel from show() on, so the text getters
    // never meet a null field.
    os::Ref<os::TextField> usernameField_;
    os::Ref<os::TextField> passwordField_;
};
