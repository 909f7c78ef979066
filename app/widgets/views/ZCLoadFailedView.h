#pragma once
// What a screen shows in place of its content when a load failed and it holds nothing to show:
// a grey message ("... could not be loaded.") over a "Try Again" button. Hidden until shown;
// a tap on the button hides it and runs the retry action.
#include <functional>
#include <string>

#include "os/ui/View.h"

namespace os {
class Button;
class Label;
}  // namespace os

class ZCLoadFailedView : public os::View {
public:
    static constexpr const char* kRetryTitle = "Try Again";

    explicit ZCLoadFailedView(const os::Rect& frame = os::Rect::zero());

    // Shows the message (hidden becomes false) and keeps the action for the button.
    void showMessage(const std::string& message, std::function<void()> retry);
    void dismiss() { setHidden(true); }
    std::string message() const;
    const os::Ref<os::Button>& retryButton() { setUp(); return button_; }

    void layoutSubviews() override;

private:
    void setUp();
    void retryTapped();

    bool setUp_ = false;
    os::Ref<os::Label> label_;
    os::Ref<os::Button> button_;
    std::function<void()> retry_;
};
