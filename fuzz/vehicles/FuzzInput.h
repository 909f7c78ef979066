#pragma once
// The input of the reader fuzz targets: the bytes as JSON (any top-level value), or nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "os/json/JSONReader.h"

inline std::optional<os::Value> fuzzJSON(const std::uint8_t* data, std::size_t size) {
    if (!data) return std::nullopt;
    os::JSONReader::Options options;
    options.allowFragments = true;
    auto read = os::JSONReader::read(std::string_view(reinterpret_cast<const char*>(data), size), options);
    if (!read.ok()) return std::nullopt;
    return std::move(read).value();
}
