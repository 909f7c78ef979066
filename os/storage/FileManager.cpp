/*
 * Does file work through POSIX calls and std::filesystem, turning an errno or error_code into one
 * Error shape with a code chosen by direction, read or write. Writes funnel into writeData, which
 * fills a hidden sibling and renames it over the target; isLeftoverTemporaryName parses the names
 * that step makes, so the two must change together. Higher operations build on lower ones: setting
 * a damaged file aside moves, lists and removes, and a move between file systems falls back to a
 * copy. After a successful write or copy the item is stamped, which matters while the virtual
 * clock runs. No state is shared but the counter behind temporary names.
 */
#include "os/storage/FileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "os/runtime/Clock.h"
#include "os/storage/Path.h"

namespace os {

const char* const kFileErrorDomain = "NSCocoaErrorDomain";

namespace fs = std::filesystem;

namespace {

// A null `error` means the caller wants no details, so callers pass theirs on unchecked. With
// `err` 0 the failure has no system cause, and neither the reason text nor the POSIX code is set.
void fail(Error* error, long code, const std::string& description, int err = 0) {
    if (!error) return;
    Dictionary info;
    info.set(kLocalizedDescriptionKey, description);
    if (err != 0) info.set(kLocalizedFailureReasonKey, std::string(std::strerror(err)));
    if (err != 0) info.set("NSPOSIXErrorCode", static_cast<long>(err));
    *error = Error(kFileErrorDomain, code, std::move(info));
}

// ENOTDIR counts as missing too: when a parent in the path is a plain file, nothing can exist
// below it.
long readCode(int err) { return err == ENOENT || err == ENOTDIR ? kFileReadNoSuchFileError : kFileReadUnknownError; }
// The same errno gets another code here than in readCode: ENOENT is 4 for a write and 260 for a
// read. Lack of permission has a code of its own here, while readCode reports it as unknown.
long writeCode(int err) {
    if (err == EEXIST) return kFileWriteFileExistsError;
    if (err == EACCES || err == EPERM || err == EROFS) return kFileWriteNoPermissionError;
    if (err == ENOENT || err == ENOTDIR) return kFileNoSuchFileError;
    return kFileWriteUnknownError;
}

// write() may take fewer bytes than asked, so the pointer and the count advance by what it took.
// On false, errno still holds the cause, which writeData picks up.
bool writeAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            // A signal came before any byte was written; the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

const char* const kTemporaryMark = ".tmp-";

// ".<name>.tmp-<pid>-<n>" in the target's folder.
std::string temporarySibling(const std::string& path) {
    // The pid keeps processes apart and the counter keeps writes within one process apart, also
    // across threads. In process 42 the first two writes of "/d/a.txt" use "/d/.a.txt.tmp-42-0"
    // and "/d/.a.txt.tmp-42-1". The name stays in the target's folder because rename() cannot
    // cross file systems.
    static std::atomic<unsigned> counter{0};
    std::string dir = path::deletingLastComponent(path);
    std::string name = "." + path::lastComponent(path) + kTemporaryMark + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1));
    return dir.empty() ? name : path::join(dir, name);
}

// Names the caller's path, not the temporary one, which would mean nothing to whoever reads the
// message.
void failWrite(Error* error, const std::string& path, int err) {
    if (err == EISDIR)
        fail(error, kFileWriteUnknownError, "\"" + path + "\" is a folder.", EISDIR);
    else
        fail(error, writeCode(err), "The file \"" + path + "\" could not be written.", err);
}

// Empty text is refused explicitly, since all_of is true for an empty range.
bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Ref<FileManager> FileManager::defaultManager() {
    // Never destroyed: exit-time handlers (the user defaults' last synchronize) still write files.
    static const auto* manager = new Ref<FileManager>(make<FileManager>());
    return *manager;
}

bool FileManager::fileExistsAtPath(const std::string& path) const { return fileExistsAtPath(path, nullptr); }

bool FileManager::fileExistsAtPath(const std::string& path, bool* isDirectory) const {
    // stat() follows symbolic links, so a link whose target is gone counts as missing here, though
    // moveItemAtPath and copyItemAtPath see it as an existing destination.
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        // Set on failure too, so the caller's flag is defined whatever the result.
        if (isDirectory) *isDirectory = false;
        return false;
    }
    if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool FileManager::isWritableFileAtPath(const std::string& path) const {
    // access() judges by the process's real user id and is true for folders as well. A missing
    // file is not writable, even where it could be created.
    return !path.empty() && ::access(path.c_str(), W_OK) == 0;
}

bool FileManager::isReadableFileAtPath(const std::string& path) const {
    return !path.empty() && ::access(path.c_str(), R_OK) == 0;
}

bool FileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories, Error* error,
                                        std::optional<unsigned> permissions) {
    if (path.empty()) {
        fail(error, kFileWriteUnknownError, "No path given for the folder.");
        return false;
    }
    bool isDir = false;
    if (fileExistsAtPath(path, &isDir)) {
        // An existing folder is a success only with intermediates, which makes such calls
        // repeatable. A plain file at the path fails either way.
        if (!isDir || !withIntermediateDirectories) {
            fail(error, kFileWriteFileExistsError, "\"" + path + "\" already exists.", EEXIST);
            return false;
        }
    } else {
        std::error_code ec;
        if (withIntermediateDirectories) {
            fs::create_directories(path, ec);
        } else {
            fs::create_directory(path, ec);
        }
        if (ec) {
            fail(error, writeCode(ec.value()), "The folder \"" + path + "\" could not be created.", ec.value());
            return false;
        }
    }
    // A separate chmod, because the mode given when a folder is created is reduced by the
    // process's mask, and because a folder found in place needs it as well.
    if (permissions && ::chmod(path.c_str(), static_cast<mode_t>(*permissions)) != 0) {
        // Saved at once: building the message may change errno.
        int err = errno;
        fail(error, writeCode(err), "The folder \"" + path + "\" could not be given its permissions.", err);
        return false;
    }
    return true;
}

bool FileManager::createFileAtPath(const std::string& path, const std::optional<Data>& contents) {
    // With a named empty Data both arms of the conditional are const lvalues, so the caller's
    // bytes are not copied just to be passed on.
    static const Data empty;
    return writeData(contents ? *contents : empty, path, true, nullptr);
}

bool FileManager::writeData(const Data& data, const std::string& path, bool atomically, Error* error,
                            std::optional<unsigned> permissions) {
    if (path.empty()) {
        fail(error, kFileWriteUnknownError, "No path given for the file.");
        return false;
    }
    // A folder at the path is found by the open (in place) or the rename (atomic), not looked for first.
    std::string target = atomically ? temporarySibling(path) : path;
    // O_EXCL makes the open fail if the temporary name is taken, so another writer's file is never
    // reused. In place, O_TRUNC drops the old contents at once, before the new ones are written.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (atomically ? O_EXCL : O_TRUNC);
    ::mode_t mode = permissions ? static_cast<::mode_t>(*permissions & 07777) : 0644;
    int fd = ::open(target.c_str(), flags, mode);
    if (fd < 0) {
        // Nothing is unlinked here: the open failed, so this call owns no temporary file.
        failWrite(error, path, errno);
        return false;
    }
    // The mode is set before the first byte goes in. open() applies its mode just to files it
    // creates, and less the mask: 0666 under mask 022 would give 0644. fchmod settles both cases.
    bool ok = (!permissions || ::fchmod(fd, mode) == 0) && writeAll(fd, data.data(), data.size());
    // errno must be read before close(), which can overwrite it.
    int err = ok ? 0 : errno;
    // No fsync: the rename alone gives readers (and a relaunch after the process ends, however it
    // ends) the old or the new contents. A flush to the disk at each write would only guard
    // against the machine losing power, and cost milliseconds apiece, up to tens under load.
    if (::close(fd) != 0 && ok) {
        // close() can report a write error that was held back, so it counts as a failed write; an
        // earlier error is kept as the more telling one.
        ok = false;
        err = errno;
    }
    // Renaming comes after a complete write and a good close, so a partial file cannot replace the
    // target.
    if (ok && atomically && ::rename(target.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        // Only the temporary file is removed. In place, `target` is the caller's own path, which
        // stays with whatever was written.
        if (atomically) ::unlink(target.c_str());
        failWrite(error, path, err);
        return false;
    }
    stampWithClock(path);
    return true;
}

bool FileManager::writeText(const std::string& text, const std::string& path, bool atomically, Error* error) {
    // The bytes are stored as they are, with no encoding check or line end conversion.
    return writeData(Data(text.begin(), text.end()), path, atomically, error);
}

std::optional<Data> FileManager::contentsAtPath(const std::string& path, Error* error, std::uint64_t maxSize) const {
    // An empty path skips the open, so errno would be stale; ENOENT stands in for it below.
    int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int err = path.empty() ? ENOENT : errno;
        fail(error, readCode(err), "The file \"" + path + "\" could not be opened.", err);
        return std::nullopt;
    }
    // Zeroed so that the S_ISDIR test below reads a defined mode even when fstat itself failed.
    struct stat st {};
    // A folder can be opened read-only, so it must be refused here. Asking the descriptor, not the
    // path, describes the very file that will be read.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        fail(error, kFileReadUnknownError, "The file \"" + path + "\" could not be read.", err);
        return std::nullopt;
    }
    // Closes the descriptor itself, so both callers can return its result directly.
    auto tooLarge = [&] {
        ::close(fd);
        fail(error, kFileReadTooLargeError,
             "The file \"" + path + "\" is larger than " + std::to_string(maxSize) + " bytes.", EFBIG);
        return std::nullopt;
    };
    // The size is checked as positive before the cast, as a negative one would turn into a huge
    // unsigned number.
    if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) > maxSize) return tooLarge();
    // Read straight into the result: the size the file has and a byte, so that the read that
    // finds the end needs no more room; more if the file grows meanwhile.
    Data out((st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0) + 1);
    // Bytes filled so far; `out` is larger than this until the final resize. For a 10-byte file
    // `out` has 11: the first read gives 10, the second has one byte of room and gives 0, which
    // ends the loop.
    std::size_t used = 0;
    for (;;) {
        // Files that report size 0 but have contents start with one byte of room and jump to
        // 65536; after that the room doubles. Without free room read() would be asked for 0 bytes
        // and its 0 taken for the end.
        if (used == out.size()) out.resize(std::max<std::size_t>(out.size() * 2, 64 * 1024));
        ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            fail(error, kFileReadUnknownError, "The file \"" + path + "\" could not be read.", err);
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        if (used > maxSize) return tooLarge();  // grew while read
    }
    out.resize(used);
    ::close(fd);
    return out;
}

std::optional<std::string> FileManager::textContentsAtPath(const std::string& path, Error* error) const {
    auto data = contentsAtPath(path, error);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

bool FileManager::removeItemAtPath(const std::string& path, Error* error) {
    struct stat st;
    // lstat() looks at a link itself, so a dangling link can be removed. The check is needed
    // because remove_all treats a missing path as success.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) {
        fail(error, kFileNoSuchFileError, "\"" + path + "\" could not be removed: it does not exist.", ENOENT);
        return false;
    }
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        fail(error, writeCode(ec.value()), "\"" + path + "\" could not be removed.", ec.value());
        return false;
    }
    return true;
}

std::optional<std::string> FileManager::setAsideDamagedItemAtPath(const std::string& path, Error* error) {
    // Whole seconds from os::Clock, so the stamp follows the virtual clock in tests.
    std::string stamp = std::to_string(static_cast<long long>(std::floor(Clock::now())));
    std::string aside = path + ".corrupt-" + stamp;
    // Two copies in one second get "-1", then "-2". The search ends at "-999"; if that is taken as
    // well, the move below refuses it and the call fails without overwriting a copy.
    for (int n = 1; fileExistsAtPath(aside) && n < 1000; ++n) aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (!moveItemAtPath(path, aside, error)) return std::nullopt;
    // Keep the newest few copies: by their seconds, then their "-<n>".
    std::string folder = path::deletingLastComponent(path);
    std::string prefix = path::lastComponent(path) + ".corrupt-";
    struct Copy {
        long long seconds;
        long long n;
        std::string name;
    };
    std::vector<Copy> copies;
    // An unreadable folder gives an empty list: nothing is pruned, but the file has been moved and
    // the call still succeeds.
    for (const auto& name : contentsOfDirectoryAtPath(folder.empty() ? "." : folder).value_or(std::vector<std::string>{})) {
        if (name.rfind(prefix, 0) != 0) continue;
        std::string rest = name.substr(prefix.size());
        char* end = nullptr;
        // `end` stops at the first non-digit: "1700000000-2" gives seconds 1700000000 and n 2, and
        // a name without "-<n>" gets n 0. A suffix that does not start with a number is left
        // alone.
        long long seconds = std::strtoll(rest.c_str(), &end, 10);
        if (end == rest.c_str()) continue;
        long long n = *end == '-' ? std::strtoll(end + 1, nullptr, 10) : 0;
        copies.push_back({seconds, n, name});
    }
    // Compared as numbers, newest first: as text, "-10" would sort before "-9".
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.seconds != b.seconds ? a.seconds > b.seconds : a.n > b.n;
    });
    // Indexes 0 to 2 are kept. A copy that cannot be removed does not fail the call.
    for (std::size_t i = kKeptSetAsideCopies; i < copies.size(); ++i) removeItemAtPath(path::join(folder, copies[i].name));
    return aside;
}

bool FileManager::moveItemAtPath(const std::string& from, const std::string& to, Error* error) {
    struct stat st;
    if (from.empty() || ::lstat(from.c_str(), &st) != 0) {
        fail(error, kFileNoSuchFileError, "\"" + from + "\" could not be moved: it does not exist.", ENOENT);
        return false;
    }
    // Checked first because rename() silently replaces an existing file. lstat() makes a dangling
    // link at the destination count as taken.
    if (to.empty() || ::lstat(to.c_str(), &st) == 0) {
        fail(error, kFileWriteFileExistsError, "\"" + from + "\" could not be moved: \"" + to + "\" exists.", EEXIST);
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    int err = errno;
    if (err == EXDEV) {  // another file system: copy, then remove the original
        Error copyError;
        if (!copyItemAtPath(from, to, &copyError)) {
            if (error) *error = copyError;
            return false;
        }
        std::error_code ec;
        // Runs after the copy has succeeded, so a failed copy leaves the original in place.
        fs::remove_all(from, ec);
        return true;
    }
    fail(error, writeCode(err), "\"" + from + "\" could not be moved to \"" + to + "\".", err);
    return false;
}

bool FileManager::copyItemAtPath(const std::string& from, const std::string& to, Error* error) {
    struct stat st;
    if (from.empty() || ::stat(from.c_str(), &st) != 0) {
        fail(error, kFileReadNoSuchFileError, "\"" + from + "\" could not be copied: it does not exist.", ENOENT);
        return false;
    }
    if (to.empty() || ::lstat(to.c_str(), &st) == 0) {
        fail(error, kFileWriteFileExistsError, "\"" + from + "\" could not be copied: \"" + to + "\" exists.", EEXIST);
        return false;
    }
    std::error_code ec;
    // Folders are copied with their contents, and symbolic links as links, so nothing outside the
    // tree is pulled in through one.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        fail(error, writeCode(ec.value()), "\"" + from + "\" could not be copied to \"" + to + "\".", ec.value());
        return false;
    }
    stampWithClock(to);
    return true;
}

std::optional<std::vector<std::string>> FileManager::contentsOfDirectoryAtPath(const std::string& path,
                                                                               Error* error) const {
    DIR* dir = path.empty() ? nullptr : ::opendir(path.c_str());
    if (!dir) {
        int err = path.empty() ? ENOENT : errno;
        fail(error, readCode(err), "The folder \"" + path + "\" could not be read.", err);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (auto* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // The entries for the folder itself and its parent are left out, so a caller that walks
        // down the tree does not loop.
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(dir);
    // readdir() gives no defined order; sorting makes results repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<FileAttributes> FileManager::attributesOfItemAtPath(const std::string& path, Error* error) const {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        int err = path.empty() ? ENOENT : errno;
        fail(error, readCode(err), "The attributes of \"" + path + "\" could not be read.", err);
        return std::nullopt;
    }
    FileAttributes a;
    a.isDirectory = S_ISDIR(st.st_mode);
    a.size = static_cast<std::uint64_t>(st.st_size);
    // Seconds and nanoseconds are joined in one double, which for present-day dates resolves about
    // a quarter of a microsecond, so a date may not come back to the nanosecond.
    a.modificationDate = Date{static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9};
    return a;
}

std::optional<Date> FileManager::modificationDateOfItemAtPath(const std::string& path) const {
    auto a = attributesOfItemAtPath(path);
    if (!a) return std::nullopt;
    return a->modificationDate;
}

bool FileManager::setModificationDate(const std::string& path, Date date, Error* error) {
    // floor, not truncation, keeps the fraction non-negative before 1970 too: -0.25 becomes -1
    // second and 750000000 nanoseconds.
    double whole = std::floor(date.secondsSince1970);
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is; tv_sec is ignored with this value.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(whole);
    times[1].tv_nsec = static_cast<long>(std::llround((date.secondsSince1970 - whole) * 1e9));
    // Rounding can reach a full second: a fraction of 0.9999999999 becomes 1000000000 ns, which
    // utimensat refuses, so it is carried into the seconds.
    if (times[1].tv_nsec >= 1000000000L) {
        times[1].tv_sec += 1;
        times[1].tv_nsec -= 1000000000L;
    }
    if (path.empty() || ::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        int err = path.empty() ? ENOENT : errno;
        fail(error, writeCode(err), "The date of \"" + path + "\" could not be set.", err);
        return false;
    }
    return true;
}

bool FileManager::isLeftoverTemporaryName(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return false;
    // The last mark counts, since the file's own name may contain ".tmp-". A position below 2
    // would mean no name between the dot and the mark.
    auto mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark < 2) return false;
    std::string_view rest = std::string_view(name).substr(mark + std::strlen(kTemporaryMark));
    auto dash = rest.find('-');
    // Both numbers must be pure digits, which also rejects a second dash. In ".a.txt.tmp-42-0",
    // `rest` is "42-0", split into "42" and "0".
    if (dash == std::string_view::npos || !allDigits(rest.substr(0, dash)) || !allDigits(rest.substr(dash + 1)))
        return false;
    return rest.substr(0, dash) != std::to_string(::getpid());
}

void FileManager::stampWithClock(const std::string& path) {
    // A failed stamp is ignored: the contents are already in place, and the write counts as done.
    if (Clock::isVirtual()) defaultManager()->setModificationDate(path, Clock::date());
}

std::optional<std::string> FileManager::pathForDirectory(Sandbox::Folder folder, bool create, Error* error) {
    std::string p = Sandbox::pathForFolder(folder);
    if (p.empty()) {
        fail(error, kFileNoSuchFileError, "The folder could not be found.", ENOENT);
        return std::nullopt;
    }
    // Without `create` the path is returned unchecked and may not exist on disk yet. With it, a
    // folder that is already there is fine, since intermediates are allowed.
    if (create && !createDirectoryAtPath(p, true, error)) return std::nullopt;
    return p;
}

}  // namespace os
