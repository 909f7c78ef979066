/*
 * Builds bar items from a title, an image, a system item or a custom view, and runs their action
 * on press. Title and enabled changes are wrapped in will/did key notifications so that observers
 * can follow them.
 */
#include "os/ui/BarButtonItem.h"

namespace os {

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(Ref<Image> image, BarButtonItemStyle style, Action action)
    : image_(std::move(image)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(BarButtonSystemItem item, Action action) : systemItem_(item), action_(std::move(action)) {
    switch (item) {
    case BarButtonSystemItem::Done: title_ = "Done"; style_ = BarButtonItemStyle::Done; break;
    case BarButtonSystemItem::Cancel: title_ = "Cancel"; break;
    case BarButtonSystemItem::Edit: title_ = "Edit"; break;
    case BarButtonSystemItem::Save: title_ = "Save"; style_ = BarButtonItemStyle::Done; break;
    // The other system items keep an empty title and the Plain style; systemItem_ alone tells them
    // apart.
    default: break;
    }
}

BarButtonItem::BarButtonItem(Ref<View> customView) : customView_(std::move(customView)) {}

void BarButtonItem::setTitle(std::string t) {
    // Setting an equal title notifies no one.
    if (t == title_) return;
    willChangeValueForKey("title");
    title_ = std::move(t);
    didChangeValueForKey("title");
}

void BarButtonItem::setEnabled(bool e) {
    if (e == enabled_) return;
    willChangeValueForKey("enabled");
    enabled_ = e;
    didChangeValueForKey("enabled");
}

bool BarButtonItem::press() {
    if (!enabled_ || !action_) return false;
    // The action may drop the last other reference to this item, so this one keeps it alive until
    // the call returns.
    auto keep = std::static_pointer_cast<BarButtonItem>(shared_from_this());
    action_(*this);
    return true;
}

}  // namespace os
