#pragma once
// Reading keyed archives made by KeyedArchiver. Undecodable, truncated or damaged data, unknown
// classes and classes the caller did not allow give nullopt / nullptr with an error and a log
// line; nothing throws.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Value.h"

namespace os {

class KeyedUnarchiver {
public:
    // The root value, archivable objects made again (any registered class allowed).
    static std::optional<Value> unarchiveObjectWithData(const Data& data, Error* error = nullptr);
    // The same, refusing any object whose class is not in `allowedClasses`.
    static std::optional<Value> unarchiveObjectWithData(const Data& data,
                                                        const std::vector<std::string>& allowedClasses,
                                                        Error* error = nullptr);
    static std::optional<Value> unarchiveObjectWithFile(const std::string& path, Error* error = nullptr);
    // The root object when it is a T; nullptr otherwise (a root of another kind is refused).
    template <class T> static Ref<T> unarchivedObjectOfClass(const Data& data, Error* error = nullptr) {
        auto root = unarchiveObjectWithData(data, error);
        if (!root) return nullptr;
        auto object = root->objectAs<T>();
        if (!object) refuseRoot(error);
        return object;
    }

    // Decoding, inside initWithCoder. A missing key gives null / nullptr / NO / 0.
    bool containsValueForKey(const std::string& key) const { return fields_.contains(key); }
    Value decodeObjectForKey(const std::string& key) const;
    // The object when it is a T, else nullptr.
    template <class T> Ref<T> decodeObjectOfClassForKey(const std::string& key) const {
        return decodeObjectForKey(key).objectAs<T>();
    }
    std::optional<std::string> decodeStringForKey(const std::string& key) const;
    // Numbers and booleans convert to each other; anything else reads as NO / 0.
    bool decodeBoolForKey(const std::string& key) const;
    std::int32_t decodeInt32ForKey(const std::string& key) const;  // saturated to 32 bits
    std::int64_t decodeIntegerForKey(const std::string& key) const;
    double decodeDoubleForKey(const std::string& key) const;

    explicit KeyedUnarchiver(Dictionary fields) : fields_(std::move(fields)) {}
    const Dictionary& fields() const { return fields_; }

private:
    Dictionary fields_;
    static void refuseRoot(Error* error);
};

}  // namespace os
