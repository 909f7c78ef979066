#pragma once
// Fields that several threads read and write, each access under the owner's lock.

#include <mutex>
#include <utility>

namespace zclocked {

// A copy of `field`, read under `mutex`.
template <class Mutex, class T> T read(Mutex& mutex, const T& field) {
    std::lock_guard lock(mutex);
    return field;
}

// Assigns `value` to `field` under `mutex`.
template <class Mutex, class T, class V> void write(Mutex& mutex, T& field, V&& value) {
    std::lock_guard lock(mutex);
    field = std::forward<V>(value);
}

}  // namespace zclocked
