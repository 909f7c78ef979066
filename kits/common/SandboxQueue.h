#pragma once
// An append-only queue of records kept in one file of the sandbox: Library/<folder>/<name>.jsonl,
// one compact JSON value a line, in a file only the user may read (0600, in a 0700 folder).
// Appends are written on a serial queue of their own, so callers on any thread never wait for
// the disk. The path is worked out at each write, so a new sandbox root
// (a relaunch, the next test) gets a queue of its own. Without a Library folder nothing is kept.
// The file holds at most limit() records: an append beyond it drops the oldest ones first and
// says how many in a log line. A dropped record's line is overwritten with spaces in place, and
// blank lines are skipped on reading; the file is rewritten without them now and then, so an
// append costs the same however full the queue is.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {
class DispatchQueue;
}

namespace os::kit {

class SandboxQueue : public Object {
public:
    static constexpr std::size_t kDefaultLimit = 1000;

    SandboxQueue(std::string folder, std::string name);
    ~SandboxQueue() override;

    // Queues the record; a record that cannot be written as JSON is kept as its description.
    void append(Value record);
    // The records on disk, oldest first, after every earlier append has been written. Lines that
    // do not read as JSON are skipped.
    std::vector<Value> records() const;
    // Drops the first `count` records (those handed on), keeping any appended since.
    void removeFirst(std::size_t count);
    void clear();

    std::size_t limit() const;
    void setLimit(std::size_t records);  // at least 1

    // The file's path in the current sandbox; empty when there is no Library folder.
    std::string path() const;

private:
    std::string folder_;
    std::string name_;
    Ref<DispatchQueue> queue_;
    std::size_t limit_ = kDefaultLimit;            // read and written on queue_
    struct FileState {
        std::uint64_t size = 0;  // bytes, as last written or read
        std::uint64_t head = 0;  // where the oldest kept record starts
        std::size_t live = 0;    // kept records (lines with something on them)
        std::size_t blank = 0;   // blanked or empty lines
    };
    std::map<std::string, FileState> files_;  // per file, on queue_; absent: not read yet
    bool failing_ = false;                    // the last write failed; on queue_

    FileState& fileState(const std::string& target);
    bool blankOldest(const std::string& target, FileState& state);
    void rewrite(const std::string& target);
};

}  // namespace os::kit
