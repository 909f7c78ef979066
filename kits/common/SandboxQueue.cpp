#include "kits/common/SandboxQueue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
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

void writePrivately(const std::string& target, const std::string& text) {
    FileManager::defaultManager()->writeData(Data(text.begin(), text.end()), target, true, nullptr, 0600);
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

std::size_t SandboxQueue::lineCount(const std::string& target) {
    auto found = counts_.find(target);
    if (found != counts_.end()) return found->second;
    return counts_[target] = readLines(target).size();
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
        std::size_t count = lineCount(target);
        if (!appendPrivately(target, line + '\n')) {
            // Once until a write succeeds again: the warning itself may come back as a record.
            if (!std::exchange(failing_, true)) os::log(LogLevel::Warn, "kit queue: cannot write to " + folder);
            return;
        }
        failing_ = false;
        counts_[target] = ++count;
        if (count <= limit_) return;
        // Full: the oldest records go first.
        auto lines = readLines(target);
        std::size_t drop = lines.size() > limit_ ? lines.size() - limit_ : 0;
        std::ostringstream rest;
        for (std::size_t i = drop; i < lines.size(); ++i) rest << lines[i] << '\n';
        writePrivately(target, rest.str());
        counts_[target] = lines.size() - drop;
        if (drop == 0) return;  // the file had changed under the count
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
        counts_.erase(target);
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
        counts_.erase(target);
        if (FileManager::defaultManager()->fileExistsAtPath(target))
            FileManager::defaultManager()->removeItemAtPath(target);
    });
}

}  // namespace os::kit
