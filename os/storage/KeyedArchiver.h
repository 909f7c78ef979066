#pragma once
// Keyed archives: a root value (texts, numbers, booleans, dates, data, arrays, dictionaries with
// nulls inside them, and archivable objects, nested to any depth up to kMaxDepth) to data and back.
//
// The format is our own: the magic "ZVKA", a version byte, then one tagged value. Doubles are
// stored as their bits, so they come back bit-exactly. An object shared by two places is written
// twice and read back as two objects; a cycle is refused.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "os/base/Error.h"
#include "os/base/Value.h"
#include "os/storage/Archivable.h"
#include "os/storage/KeyedUnarchiver.h"

namespace os {

extern const char* const kArchiveErrorDomain;  // "ArchiveErrorDomain"
enum ArchiveErrorCode : long {
    kArchiveNotArchivableError = 1,  // an object that is not archivable, or not registered
    kArchiveCycleError = 2,
    kArchiveTooDeepError = 3,
    kArchiveCorruptError = 4,         // not an archive, a truncated or damaged one
    kArchiveUnknownClassError = 5,    // a class name nobody registered
    kArchiveUnexpectedClassError = 6, // a class the caller did not allow
    kArchiveFileError = 7,
};

class KeyedArchiver {
public:
    static constexpr int kMaxDepth = 256;
    static constexpr std::uint8_t kVersion = 1;

    // The archive of `root`; nullopt with an error (and a log line) when something in it cannot
    // be archived.
    static std::optional<Data> archivedDataWithRootObject(const Value& root, Error* error = nullptr);
    // Archives `root` into `path` atomically.
    static bool archiveRootObjectToFile(const Value& root, const std::string& path, Error* error = nullptr);

    // Encoding, inside encodeWithCoder. A null value leaves the key absent. Encoding a key again
    // replaces the earlier value.
    void encodeObjectForKey(const Value& object, const std::string& key);
    void encodeBoolForKey(bool value, const std::string& key);
    void encodeInt32ForKey(std::int32_t value, const std::string& key);
    void encodeIntegerForKey(std::int64_t value, const std::string& key);
    void encodeDoubleForKey(double value, const std::string& key);

    struct State;
    KeyedArchiver(std::shared_ptr<State> state, int depth);
    const Dictionary& fields() const { return fields_; }

private:
    std::shared_ptr<State> state_;
    int depth_;
    Dictionary fields_;
};

}  // namespace os
