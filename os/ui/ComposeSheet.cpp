/*
 * Small building blocks for compose sheets: an adapter that turns text view delegate calls into a
 * plain callback, a bar button factory, body field styling and list joining. They hold no shared
 * state; the only lasting object is the forwarder, whose lifetime is the caller's business.
 */
#include "os/ui/ComposeSheet.h"

#include "os/gfx/Color.h"
#include "os/ui/Button.h"
#include "os/ui/Layer.h"
#include "os/ui/TextView.h"
#include "os/ui/TextViewDelegate.h"

namespace os::composesheet {

namespace {
class EditForwarder : public TextViewDelegate {
public:
    explicit EditForwarder(std::function<void(const std::string&)> onEdit) : onEdit_(std::move(onEdit)) {}
    // Passes the full current text, not the change. onEdit_ must hold a callable, as calling an
    // empty std::function throws.
    void textViewDidChange(TextView& view) override { onEdit_(view.text()); }

private:
    std::function<void(const std::string&)> onEdit_;
};
}  // namespace

std::shared_ptr<TextViewDelegate> forwardEdits(TextView& field, std::function<void(const std::string&)> onEdit) {
    auto forwarder = std::make_shared<EditForwarder>(std::move(onEdit));
    field.setDelegate(forwarder);
    return forwarder;
}

// The caller chooses only x; y 20 and the 70 by 44 size are fixed so that buttons line up.
Ref<Button> barButton(const std::string& title, double x, const void* target, std::function<void()> onTap) {
    auto b = make<Button>(Rect(x, 20, 70, 44));
    b->setTitleForState(title, ControlStateNormal);
    b->setTitleColorForState(Color::withRGBA(0, 0.478, 1), ControlStateNormal);
    // Touch-up-inside lets the user slide off the button before lifting and so not run onTap.
    b->addTarget(target, [onTap = std::move(onTap)](const Ref<Control>&, const Event*) { onTap(); },
                 ControlEventTouchUpInside);
    return b;
}

void styleBody(TextView& field) {
    field.layer()->setBorderWidth(1);
    field.layer()->setBorderColor(Color::fromRGB255(204, 204, 204));
    field.layer()->setCornerRadius(6);
    field.setTextContainerInset(EdgeInsets{8, 6, 8, 6});
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) {
        // The separator goes in before an item once there is text, so {"a", "b"} gives "a, b" with
        // nothing trailing, and an empty list gives "".
        if (!out.empty()) out += ", ";
        out += s;
    }
    return out;
}

}  // namespace os::composesheet
