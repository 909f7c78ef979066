#pragma once
// Pieces shared by the full-screen compose sheets (mail, text message).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "os/base/Object.h"

namespace os {
class Button;
class TextView;
class TextViewDelegate;
}

namespace os::composesheet {

// A bar button at `x` on the sheet's top bar that runs `onTap` when tapped; `target` names the
// action's owner.
Ref<Button> barButton(const std::string& title, double x, const void* target, std::function<void()> onTap);

// Becomes `field`'s delegate and hands every user edit's whole text to `onEdit`; the caller keeps
// the returned delegate for as long as the field is used.
std::shared_ptr<TextViewDelegate> forwardEdits(TextView& field, std::function<void(const std::string&)> onEdit);

// Frames the body field so that it reads as the place to type: a light grey rounded border
// and the text set in from it.
void styleBody(TextView& field);

// The items separated by ", ".
std::string joined(const std::vector<std::string>& items);

}  // namespace os::composesheet
