#pragma once
// The top-level object of an inventory reply body; nothing when the body is absent, is not JSON or
// has no object on top.

#include <optional>

#include "app/core/ZCJSONUtility.h"
#include "os/base/Value.h"

inline std::optional<os::Value> inventoryReplyObject(const std::optional<os::Data>& data) {
    std::optional<os::Value> reply;
    if (!data) return reply;
    ZCJSONUtility::createDictionaryFromDataCallback(data, [&](std::optional<os::Dictionary> d, std::optional<os::Error>) {
        if (d) reply = os::Value(std::move(*d));
    });
    return reply;
}
