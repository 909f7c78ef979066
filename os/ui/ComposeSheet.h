#pragma once
// Pieces shared by the full-screen compose sheets (mail, text message).
#include <functional>
#include <string>
#include <vector>

#include "os/base/Object.h"

namespace os {
class Button;
}

namespace os::composesheet {

// A bar button at `x` on the sheet's top bar that runs `onTap` when tapped; `target` names the
// action's owner.
Ref<Button> barButton(const std::string& title, double x, const void* target, std::function<void()> onTap);

// The items separated by ", ".
std::string joined(const std::vector<std::string>& items);

}  // namespace os::composesheet
