#pragma once
// Outside text in the inventory requests' paths: percent-encoded as a URL component, with the
// segments "." and ".." written out so that no value can move the request to another path.

#include <optional>
#include <string>

#include "app/core/ZCTextUtil.h"

inline std::string inventoryPathSegment(const std::optional<std::string>& text) {
    std::string encoded = ZCTextUtil::encodeURLComponent(text).value_or("");
    if (encoded == ".") return "%2E";
    if (encoded == "..") return "%2E%2E";
    return encoded;
}
