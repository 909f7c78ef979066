#include "kits/common/SandboxQueue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "os/base/Log.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"

namespace os::kit {

namespace {

// Kept records are written at the end; dropped ones are overwritten with spaces where they stand
// (their data is gone at once, and a blank line reads as nothing), and the file is rewritten
// without them once they are as many as the records kept, and at least this many.
constexpr std::size_t kBlankBeforeRewrite = 64;

bool isBlank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!isBlank(line)) lines.push_back(line);
    }
    return lines;
}

std::uint64_t fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// Records may hold personal data: the file is 0600 in a folder only the user may enter.
bool appendPrivately(const std::string& target, const std::string& line) {
    std::string folder = target.substr(0, target.rfind('/'));
    FileManager::defaultManager()->createDirectoryAtPath(folder, true, nullptr, 0700);
    int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    for (std::size_t done = 0; ok && done < line.size();) {
        ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && ok;
}

bool writePrivately(const std::string& target, const std::string& text) {
    return FileManager::defaultManager()->writeData(Data(text.begin(), text.end()), target, true, nullptr, 0600);
}

// The line starting at `at` (without its newline); `ended` tells whether a newline closed it.
bool readLineAt(int fd, std::uint64_t at, std::string& line, bool& ended) {
    line.clear();
    ended = false;
    char chunk[4096];
    for (std::uint64_t pos = at;;) {
        ssize_t n = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(pos));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        auto* newline = static_cast<const char*>(std::memchr(chunk, '\n', static_cast<std::size_t>(n)));
        line.append(chunk, newline ? static_cast<std::size_t>(newline - chunk) : static_cast<std::size_t>(n));
        if (newline) {
            ended = true;
            return true;
        }
        pos += static_cast<std::uint64_t>(n);
    }
}

bool writeAt(int fd, const std::string& text, std::uint64_t at) {
    for (std::size_t done = 0; done < text.size();) {
        ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

SandboxQueue::SandboxQueue(std::string folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)), queue_(DispatchQueue::serial("kit.queue." + name_)) {}

// Blocks still queued use this object: they run first.
SandboxQueue::~SandboxQueue() { queue_->sync([] {}); }

std::string SandboxQueue::path() const {
    std::string library = Sandbox::libraryPath();
    if (library.empty()) return {};
    return library + "/" + folder_ + "/" + name_ + ".jsonl";
}

// What is known of the file; read again when its size is not the one last seen (a new sandbox,
// a file changed or removed by someone else).
SandboxQueue::FileState& SandboxQueue::fileState(const std::string& target) {
    std::uint64_t size = fileSize(target);
    auto found = files_.find(target);
    if (found != files_.end() && found->second.size == size) return found->second;
    FileState state;
    std::ifstream in(target);
    std::string line;
    std::uint64_t at = 0;
    bool headFound = false;
    while (std::getline(in, line)) {
        if (isBlank(line)) {
            ++state.blank;
        } else {
            ++state.live;
            if (!std::exchange(headFound, true)) state.head = at;
        }
        at += line.size() + 1;
    }
    state.size = size;
    if (!headFound) state.head = size;
    return files_[target] = state;
}

bool SandboxQueue::blankOldest(const std::string& target, FileState& state) {
    int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = false;
    std::string line;
    for (std::uint64_t at = state.head; at < state.size;) {
        bool ended = false;
        if (!readLineAt(fd, at, line, ended)) break;
        std::uint64_t next = at + line.size() + (ended ? 1 : 0);
        if (isBlank(line)) {  // an empty line among the records
            if (line.empty() && !ended) break;
            at = next;
            continue;
        }
        ok = writeAt(fd, std::string(line.size(), ' '), at);
        if (ok) state.head = next;
        break;
    }
    if (::close(fd) != 0) ok = false;
    if (!ok) return false;
    --state.live;
    ++state.blank;
    return true;
}

// The file as the kept records alone, the newest limit_ of them.
void SandboxQueue::rewrite(const std::string& target) {
    files_.erase(target);
    auto lines = readLines(target);
    std::size_t drop = lines.size() > limit_ ? lines.size() - limit_ : 0;
    std::ostringstream rest;
    for (std::size_t i = drop; i < lines.size(); ++i) rest << lines[i] << '\n';
    writePrivately(target, rest.str());
}

std::size_t SandboxQueue::limit() const {
    std::size_t result = 0;
    queue_->sync([&] { result = limit_; });
    return result;
}

void SandboxQueue::setLimit(std::size_t records) {
    queue_->sync([&] { limit_ = std::max<std::size_t>(1, records); });
}

void SandboxQueue::append(Value record) {
    std::string target = path();
    if (target.empty()) return;
    queue_->async([this, target, record = std::move(record), folder = folder_] {
        auto written = JSONWriter::write(record, JSONWriter::Options{.allowFragments = true});
        std::string line = written ? written.value() : JSONWriter::write(Value(record.description()),
                                                                         JSONWriter::Options{.allowFragments = true})
                                                           .value();
        line += '\n';
        FileState& state = fileState(target);
        if (!appendPrivately(target, line)) {
            files_.erase(target);
            // Once until a write succeeds again: the warning itself may come back as a record.
            if (!std::exchange(failing_, true)) os::log(LogLevel::Warn, "kit queue: cannot write to " + folder);
            return;
        }
        failing_ = false;
        state.size += line.size();
        ++state.live;
        if (state.live <= limit_) return;
        // Full: the oldest records go first.
        std::size_t drop = state.live - limit_;
        for (std::size_t i = 0; i < drop; ++i) {
            if (!blankOldest(target, state)) {
                rewrite(target);
                break;
            }
        }
        if (files_.count(target) && state.blank >= std::max(state.live, kBlankBeforeRewrite)) rewrite(target);
        os::log(LogLevel::Warn, "kit queue: " + folder + " holds at most " + std::to_string(limit_) +
                                    " records; dropped the " + std::to_string(drop) + " oldest");
    });
}

std::vector<Value> SandboxQueue::records() const {
    std::string target = path();
    std::vector<Value> result;
    if (target.empty()) return result;
    queue_->sync([&] {
        for (const auto& line : readLines(target)) {
            auto read = JSONReader::read(line, JSONReader::Options{.allowFragments = true});
            if (read) result.push_back(std::move(read).value());
        }
    });
    return result;
}

void SandboxQueue::removeFirst(std::size_t count) {
    std::string target = path();
    if (target.empty() || count == 0) return;
    queue_->async([this, target, count] {
        files_.erase(target);
        // Count records as records() does: unreadable lines among the first ones go with them.
        auto lines = readLines(target);
        std::size_t removed = 0, i = 0;
        for (; i < lines.size() && removed < count; ++i)
            if (JSONReader::read(lines[i], JSONReader::Options{.allowFragments = true})) ++removed;
        std::ostringstream rest;
        for (; i < lines.size(); ++i) rest << lines[i] << '\n';
        writePrivately(target, rest.str());
    });
}

void SandboxQueue::clear() {
    std::string target = path();
    if (target.empty()) return;
    queue_->async([this, target] {
        files_.erase(target);
        if (FileManager::defaultManager()->fileExistsAtPath(target))
            FileManager::defaultManager()->removeItemAtPath(target);
    });
}

}  // namespace os::kit
