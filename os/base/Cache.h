#pragma once
// A thread-safe key-value cache bounded by entry count and by total cost (0: no bound). Adding
// beyond a bound evicts the least recently used entries first; a lookup counts as a use. Entries
// may vanish at any time (removeAll on memory pressure), so every lookup must tolerate a miss.
#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace os {

template <class Key, class Value, class Hash = std::hash<Key>> class Cache {
public:
    Cache(std::size_t countLimit = 0, std::size_t totalCostLimit = 0)
        : countLimit_(countLimit), totalCostLimit_(totalCostLimit) {}

    std::optional<Value> objectForKey(const Key& key) {
        std::lock_guard lock(mutex_);
        auto found = index_.find(key);
        if (found == index_.end()) return std::nullopt;
        order_.splice(order_.begin(), order_, found->second);
        return found->second->value;
    }

    void setObjectForKey(Value value, const Key& key, std::size_t cost = 0) {
        std::lock_guard lock(mutex_);
        if (auto found = index_.find(key); found != index_.end()) {
            totalCost_ -= found->second->cost;
            order_.erase(found->second);
            index_.erase(found);
        }
        order_.push_front(Entry{key, std::move(value), cost});
        index_.emplace(key, order_.begin());
        totalCost_ += cost;
        trim();
    }

    void removeObjectForKey(const Key& key) {
        std::lock_guard lock(mutex_);
        if (auto found = index_.find(key); found != index_.end()) {
            totalCost_ -= found->second->cost;
            order_.erase(found->second);
            index_.erase(found);
        }
    }

    void removeAllObjects() {
        std::lock_guard lock(mutex_);
        order_.clear();
        index_.clear();
        totalCost_ = 0;
    }

    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return index_.size();
    }
    std::size_t totalCost() const {
        std::lock_guard lock(mutex_);
        return totalCost_;
    }
    std::size_t countLimit() const { return countLimit_; }
    std::size_t totalCostLimit() const { return totalCostLimit_; }

private:
    struct Entry {
        Key key;
        Value value;
        std::size_t cost;
    };
    void trim() {
        while (!order_.empty() && ((countLimit_ && index_.size() > countLimit_) ||
                                   (totalCostLimit_ && totalCost_ > totalCostLimit_))) {
            totalCost_ -= order_.back().cost;
            index_.erase(order_.back().key);
            order_.pop_back();
        }
    }

    mutable std::mutex mutex_;
    const std::size_t countLimit_;
    const std::size_t totalCostLimit_;
    std::size_t totalCost_ = 0;
    std::list<Entry> order_;  // most recent first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace os
