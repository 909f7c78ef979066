#pragma once
// Layout shared by the keyed archiver and unarchiver.
#include <cstdint>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/storage/Archivable.h"

namespace os::archive_detail {

inline constexpr char kMagic[4] = {'Z', 'V', 'K', 'A'};

enum Tag : std::uint8_t {
    kNull = 'n',
    kFalse = 'f',
    kTrue = 't',
    kInteger = 'i',   // 8 bytes, little endian, two's complement
    kReal = 'r',      // 8 bytes: the IEEE 754 bits, little endian
    kText = 's',      // length (varint), bytes
    kData = 'b',      // length (varint), bytes
    kDate = 'd',      // 8 bytes: seconds since 1970 as a real
    kArray = 'a',     // count (varint), values
    kDictionary = 'm',// count (varint), (key text without tag, value) pairs
    kObject = 'o',    // class name, count (varint), (key, value) pairs
};

// An archivable object after encodeWithCoder: its class name and its keyed fields.
class ArchivedObject : public Object {
public:
    ArchivedObject(std::string className, Dictionary fields)
        : archivedClassName(std::move(className)), fields(std::move(fields)) {}
    std::string archivedClassName;
    Dictionary fields;
};

// A made object for a registered name, or an empty Made.
Made makeObject(const std::string& name);

}  // namespace os::archive_detail
