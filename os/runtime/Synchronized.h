#pragma once
// synchronized(key, fn): a re-entrant lock keyed on an object's address.

#include <type_traits>
#include <utility>

namespace os {

// Holds the re-entrant lock of `key` for its lifetime. Locks of keys nobody holds are freed.
class SynchronizedScope {
public:
    explicit SynchronizedScope(const void* key);
    ~SynchronizedScope();
    SynchronizedScope(const SynchronizedScope&) = delete;
    SynchronizedScope& operator=(const SynchronizedScope&) = delete;

private:
    const void* key_;
    void* entry_;
};

// Runs `fn` holding the re-entrant lock of `key`; returns what `fn` returns.
template <class F>
auto synchronized(const void* key, F&& fn) -> std::invoke_result_t<F> {
    SynchronizedScope scope(key);
    return std::forward<F>(fn)();
}

}  // namespace os
