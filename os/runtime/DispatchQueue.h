#pragma once
// Dispatch queues: the main queue (drained by the main run loop), serial and concurrent queues
// with a width, all on real threads; delayed blocks follow os::Clock.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "os/base/Executor.h"
#include "os/base/Object.h"

namespace os {

class DispatchQueue : public Object, public Executor {
public:
    using Block = std::function<void()>;

    static Ref<DispatchQueue> main();
    static Ref<DispatchQueue> global();  // concurrent, width = hardware threads
    static Ref<DispatchQueue> serial(const std::string& label);
    static Ref<DispatchQueue> concurrent(const std::string& label, int width);

    const std::string& label() const;
    int width() const;

    void async(Block block) override;
    // A serial queue that is idle runs `block` at once on the calling thread, as its next block
    // (current() is this queue meanwhile; blocks queued meanwhile follow on a thread of their own).
    // Otherwise, and for main and concurrent queues, it is queued as async() does. For a thread that
    // would otherwise hand the block over and wait for it.
    void runHereOrAsync(Block block);
    // Blocks until done; an exception thrown by the block reaches the caller. Called from a serial
    // queue (or main) onto itself it would deadlock: it throws NSInternalInconsistencyException.
    void sync(Block block);
    void after(double seconds, Block block);  // seconds on os::Clock; 0 or less: the next turn

    static bool isMainThread();
    // The queue running the current block, or nullptr on a thread no queue owns.
    static DispatchQueue* current();
    bool isCurrent() const;

    // Implementation detail, public for make<>.
    struct Impl;
    explicit DispatchQueue(std::unique_ptr<Impl> impl);
    ~DispatchQueue() override;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// Runs `block` exactly once across threads (for singletons, formatters and tables).
// Local statics are thread-safe in C++ too; this is for the places that keep a flag.
struct OnceFlag {
    std::once_flag flag;
};
void dispatchOnce(OnceFlag& flag, const std::function<void()>& block);

}  // namespace os
