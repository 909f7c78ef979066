#pragma once
// A re-entrant lock (see Synchronized.h for one keyed on an object's address).

#include <mutex>

namespace os {

class RecursiveLock {
public:
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool tryLock() { return mutex_.try_lock(); }

    // Lockable names, so std::lock_guard / std::unique_lock work.
    bool try_lock() { return tryLock(); }

private:
    std::recursive_mutex mutex_;
};

}  // namespace os
