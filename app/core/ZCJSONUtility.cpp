/*
 * Parses a body, then sorts the outcome into three cases for the callback: the wanted container, a
 * different top level, or a reader error. The dictionary and array methods share readData(); the
 * content method goes through JSONContent instead.
 */
#include "app/core/ZCJSONUtility.h"

#include "os/json/JSONReader.h"

namespace {

os::JSONResult<os::Value> readData(const std::optional<os::Data>& data) {
    // A static empty body lets both branches be lvalues, so a present body is passed on without
    // being copied.
    static const os::Data empty;
    return os::JSONReader::read(data ? *data : empty);
}

}  // namespace

void ZCJSONUtility::createDictionaryFromDataCallback(const std::optional<os::Data>& data,
                                                     const DictionaryCallback& callback) {
    auto result = readData(data);
    if (!callback) return;
    if (!result.ok()) return callback(std::nullopt, result.error());
    // The result is local, so its container can be moved out. A body of [1,2] has no dictionary
    // and falls through to the call with two empty values.
    if (os::Dictionary* dictionary = result.value().dictionary()) return callback(std::move(*dictionary), std::nullopt);
    callback(std::nullopt, std::nullopt);
}

void ZCJSONUtility::createContentFromDataCallback(const std::optional<os::Data>& data,
                                                  const ContentCallback& callback) {
    auto result = data ? os::JSONContent::read(*data) : os::JSONContent::read(std::string_view());
    // Calling an empty std::function would throw, so a missing callback ends here.
    if (!callback) return;
    if (!result.ok()) return callback(std::nullopt, result.error());
    callback(std::move(result).value(), std::nullopt);
}

void ZCJSONUtility::createArrayFromDataCallback(const std::optional<os::Data>& data, const ArrayCallback& callback) {
    auto result = readData(data);
    if (!callback) return;
    if (!result.ok()) return callback(std::nullopt, result.error());
    if (os::Array* array = result.value().array()) return callback(std::move(*array), std::nullopt);
    callback(std::nullopt, std::nullopt);
}
