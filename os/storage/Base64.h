#pragma once
// Base64 (RFC 4648, standard alphabet) for the storage module.
#include <optional>
#include <string>
#include <string_view>

#include "os/base/Value.h"

namespace os::storage_detail {

std::string base64Encode(const Data& data, std::size_t lineLength = 0);
// Skips ASCII white space; refuses any other character outside the alphabet, misplaced or
// missing padding, and stray bits.
std::optional<Data> base64Decode(std::string_view text);

}  // namespace os::storage_detail
