#pragma once
// The general pasteboard: one text, or none. Thread-safe.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "os/base/Object.h"

namespace os {

class Pasteboard : public Object {
public:
    // The process-wide pasteboard; a singleton reset empties it.
    static Ref<Pasteboard> generalPasteboard();

    std::optional<std::string> string() const;
    // nullopt clears it.
    void setString(std::optional<std::string> text);
    // Goes up by one on every change.
    std::int64_t changeCount() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::string> text_;
    std::int64_t changes_ = 0;
};

}  // namespace os
