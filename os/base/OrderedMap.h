#pragma once
// A small map that yields its keys in the order they were first inserted. Lookups are linear:
// meant for a handful of keys. References to values stay valid while other keys are inserted.
#include <algorithm>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <utility>

namespace os {

template <class Key, class Value>
class OrderedMap {
public:
    using value_type = std::pair<const Key, Value>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(const OrderedMap&) = default;
    OrderedMap(OrderedMap&&) noexcept = default;
    // Keys are const in place, so a copy is built whole and swapped in.
    OrderedMap& operator=(const OrderedMap& o) {
        if (this != &o) {
            std::list<value_type> copy(o.entries_);
            entries_.swap(copy);
        }
        return *this;
    }
    OrderedMap& operator=(OrderedMap&&) noexcept = default;
    ~OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& e : entries) insertOrAssign(e.first, e.second);
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    template <class K> iterator find(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    template <class K> const_iterator find(const K& key) const {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    template <class K> bool contains(const K& key) const { return find(key) != end(); }
    template <class K> std::size_t count(const K& key) const { return contains(key) ? 1 : 0; }

    // The key's value; a new key is appended with a default value.
    Value& operator[](const Key& key) {
        if (auto it = find(key); it != end()) return it->second;
        return entries_.emplace_back(key, Value{}).second;
    }
    template <class K> Value& at(const K& key) {
        if (auto it = find(key); it != end()) return it->second;
        throw std::out_of_range("OrderedMap::at");
    }
    template <class K> const Value& at(const K& key) const {
        if (auto it = find(key); it != end()) return it->second;
        throw std::out_of_range("OrderedMap::at");
    }
    // An existing key keeps its place.
    void insertOrAssign(const Key& key, Value value) { (*this)[key] = std::move(value); }
    template <class K> std::size_t erase(const K& key) {
        auto it = find(key);
        if (it == end()) return 0;
        entries_.erase(it);
        return 1;
    }

    // Same keys in the same order with equal values.
    bool operator==(const OrderedMap& o) const { return entries_ == o.entries_; }

private:
    std::list<value_type> entries_;
};

}  // namespace os
