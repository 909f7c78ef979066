#include "kits/common/SandboxQueue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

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
    FileManager::defaultManager()->createDirectoryAtPath(folder, true);
    ::chmod(folder.c_str(), 0700);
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

}  // namespace

SandboxQueue::SandboxQueue(std::string folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)), queue_(DispatchQueue::serial("kit.queue." + name_)) {}

SandboxQueue::~SandboxQueue() = default;

std::string SandboxQueue::path() const {
    std::string library = Sandbox::libraryPath();
    if (library.empty()) return {};
    return library + "/" + folder_ + "/" + name_ + ".jsonl";
}

void SandboxQueue::append(Value record) {
    std::string target = path();
    if (target.empty()) return;
    queue_->async([target, record = std::move(record), folder = folder_] {
        auto written = JSONWriter::write(record, JSONWriter::Options{.allowFragments = true});
        std::string line = written ? written.value() : JSONWriter::write(Value(record.description()),
                                                                         JSONWriter::Options{.allowFragments = true})
                                                           .value();
        line += '\n';
        if (!appendPrivately(target, line)) os::log(LogLevel::Warn, "kit queue: cannot write to " + folder);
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
    queue_->async([target, count] {
        // Count records as records() does: unreadable lines among the first ones go with them.
        auto lines = readLines(target);
        std::size_t removed = 0, i = 0;
        for (; i < lines.size() && removed < count; ++i)
            if (JSONReader::read(lines[i], JSONReader::Options{.allowFragments = true})) ++removed;
        std::ostringstream rest;
        for (; i < lines.size(); ++i) rest << lines[i] << '\n';
        std::string text = rest.str();
        FileManager::defaultManager()->writeData(Data(text.begin(), text.end()), target, true, nullptr, 0600);
    });
}

void SandboxQueue::clear() {
    std::string target = path();
    if (target.empty()) return;
    queue_->async([target] {
        if (FileManager::defaultManager()->fileExistsAtPath(target))
            FileManager::defaultManager()->removeItemAtPath(target);
    });
}

}  // namespace os::kit
