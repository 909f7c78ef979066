#pragma once
// Files and folders on disk. Failures give false / nullopt and, when asked, an os::Error in
// kFileErrorDomain; nothing here throws on bad input.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/storage/Sandbox.h"

namespace os {

extern const char* const kFileErrorDomain;  // "NSCocoaErrorDomain"
// Codes of kFileErrorDomain.
enum FileErrorCode : long {
    kFileNoSuchFileError = 4,
    kFileReadUnknownError = 256,
    kFileReadNoSuchFileError = 260,
    kFileReadTooLargeError = 263,
    kFileWriteUnknownError = 512,
    kFileWriteFileExistsError = 516,
    kFileWriteNoPermissionError = 513,
};

struct FileAttributes {
    bool isDirectory = false;
    std::uint64_t size = 0;
    Date modificationDate;
};

class FileManager : public Object {
public:
    // The shared manager. It keeps no state, so it needs no reset.
    static Ref<FileManager> defaultManager();

    bool fileExistsAtPath(const std::string& path) const;
    bool fileExistsAtPath(const std::string& path, bool* isDirectory) const;
    bool isWritableFileAtPath(const std::string& path) const;
    bool isReadableFileAtPath(const std::string& path) const;

    // With `permissions` (such as 0700 for a private folder) the folder gets exactly those, also
    // when it exists already; the intermediate folders keep the usual ones.
    bool createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories, Error* error = nullptr,
                               std::optional<unsigned> permissions = std::nullopt);

    // The file's whole contents, replacing any old file (atomically); nullopt data makes an
    // empty file. The parent folder must exist.
    bool createFileAtPath(const std::string& path, const std::optional<Data>& contents = std::nullopt);
    // Writes `data` to `path`. Atomically: into a temporary file of the same folder, then renamed
    // over the target, so readers see the old or the new contents, never a part. With
    // `permissions` (such as 0600 for a private file) the file gets exactly those, whatever the
    // process's mask; without, 0644 less the mask.
    bool writeData(const Data& data, const std::string& path, bool atomically, Error* error = nullptr,
                   std::optional<unsigned> permissions = std::nullopt);
    bool writeText(const std::string& text, const std::string& path, bool atomically, Error* error = nullptr);

    // The whole file; nullopt when it cannot be read (missing, a folder, no permission), and with
    // kFileReadTooLargeError, before anything is read into memory, when it is larger than `maxSize`.
    std::optional<Data> contentsAtPath(const std::string& path, Error* error = nullptr,
                                       std::uint64_t maxSize = UINT64_MAX) const;
    std::optional<std::string> textContentsAtPath(const std::string& path, Error* error = nullptr) const;

    // Removes a file, or a folder with everything in it. A missing item is an error.
    bool removeItemAtPath(const std::string& path, Error* error = nullptr);
    // Sets a damaged file aside for inspection: renamed "<name>.corrupt-<seconds>" (with "-<n>"
    // when that exists) in its folder; of a file's set-aside copies only the newest
    // kKeptSetAsideCopies stay. The new path, or nullopt when the file could not be moved.
    static constexpr std::size_t kKeptSetAsideCopies = 3;
    std::optional<std::string> setAsideDamagedItemAtPath(const std::string& path, Error* error = nullptr);

    // Fails when the destination exists, as the platform does.
    bool moveItemAtPath(const std::string& from, const std::string& to, Error* error = nullptr);
    bool copyItemAtPath(const std::string& from, const std::string& to, Error* error = nullptr);

    // Names of the folder's entries, sorted; nullopt when it is not a readable folder.
    std::optional<std::vector<std::string>> contentsOfDirectoryAtPath(const std::string& path,
                                                                      Error* error = nullptr) const;

    std::optional<FileAttributes> attributesOfItemAtPath(const std::string& path, Error* error = nullptr) const;
    std::optional<Date> modificationDateOfItemAtPath(const std::string& path) const;
    // Sets the modification date (tests, and the clock-driven dates below).
    bool setModificationDate(const std::string& path, Date date, Error* error = nullptr);

    // The path of a sandbox folder, created when `create` is set. nullopt with an error when the
    // folder is missing (Sandbox::setFolderMissing) or cannot be created.
    std::optional<std::string> pathForDirectory(Sandbox::Folder folder, bool create, Error* error = nullptr);

    // While the virtual clock is on, every write stamps the file with os::Clock::now(), so
    // "age = now - modification date" follows the test's clock.
    static void stampWithClock(const std::string& path);

    // True for the name (last path component) of an atomic write's temporary file that another
    // process left when it was cut short before the rename; this process's own may be in flight.
    static bool isLeftoverTemporaryName(const std::string& name);
};

}  // namespace os
