#pragma once
// Turns a response body into the top-level container a caller expects. Both methods call their
// callback exactly once, before they return, on the calling thread:
//   (container, none) when the top level is of the requested kind;
//   (none, none) for valid JSON whose top level is the other kind;
//   (none, the reader's error) for anything that is not JSON with an object or array on top
//   (empty or absent data, truncated text, a bare number, text or null).

#include <functional>
#include <optional>

#include "os/base/Error.h"
#include "os/base/Value.h"

class ZCJSONUtility {
public:
    using DictionaryCallback = std::function<void(std::optional<os::Dictionary> dictionary, std::optional<os::Error> error)>;
    using ArrayCallback = std::function<void(std::optional<os::Array> array, std::optional<os::Error> error)>;

    ZCJSONUtility() = default;

    static void createDictionaryFromDataCallback(const std::optional<os::Data>& data, const DictionaryCallback& callback);
    static void createArrayFromDataCallback(const std::optional<os::Data>& data, const ArrayCallback& callback);
};
