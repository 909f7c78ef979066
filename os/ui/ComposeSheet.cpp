#include "os/ui/ComposeSheet.h"

#include "os/ui/Button.h"

namespace os::composesheet {

Ref<Button> barButton(const std::string& title, double x, const void* target, std::function<void()> onTap) {
    auto b = make<Button>(Rect(x, 20, 70, 44));
    b->setTitleForState(title, ControlStateNormal);
    b->setTitleColorForState(Color::withRGBA(0, 0.478, 1), ControlStateNormal);
    b->addTarget(target, [onTap = std::move(onTap)](const Ref<Control>&, const Event*) { onTap(); },
                 ControlEventTouchUpInside);
    return b;
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) {
        if (!out.empty()) out += ", ";
        out += s;
    }
    return out;
}

}  // namespace os::composesheet
