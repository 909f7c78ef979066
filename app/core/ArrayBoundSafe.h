#pragma once
// Reading an array element without a range check at every call: nil outside the range.

#include <vector>

#include "os/base/Value.h"

// The element, or nullptr when the index is negative or not below the count.
template <class T> const T* boundSafeObjectAtIndex(const std::vector<T>& array, long index) {
    if (index < 0 || static_cast<unsigned long>(index) >= array.size()) return nullptr;
    return &array[static_cast<std::size_t>(index)];
}

// The same on a value holding an array; nullptr too when the value is not an array.
inline const os::Value* boundSafeObjectAtIndex(const os::Value& array, long index) {
    const os::Array* a = array.array();
    return a ? boundSafeObjectAtIndex(*a, index) : nullptr;
}

// For arrays of references: the reference, or nullptr outside the range.
template <class T> os::Ref<T> boundSafeRefAtIndex(const std::vector<os::Ref<T>>& array, long index) {
    const os::Ref<T>* element = boundSafeObjectAtIndex(array, index);
    return element ? *element : nullptr;
}
