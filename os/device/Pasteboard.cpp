/*
 * Keeps one optional text and a change counter under a single mutex; setting the same text again
 * or clearing an empty pasteboard still counts as a change.
 */
#include "os/device/Pasteboard.h"

#include "os/base/Singleton.h"

namespace os {

Ref<Pasteboard> Pasteboard::generalPasteboard() { return sharedSingleton<Pasteboard>(); }

std::optional<std::string> Pasteboard::string() const {
    std::lock_guard lock(mutex_);
    return text_;
}

void Pasteboard::setString(std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
    ++changes_;
}

std::int64_t Pasteboard::changeCount() const {
    std::lock_guard lock(mutex_);
    return changes_;
}

}  // namespace os
