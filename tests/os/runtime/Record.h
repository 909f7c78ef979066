#pragma once
// A list of strings appended to from several threads.
#include <mutex>
#include <string>
#include <vector>

struct Record {
    std::mutex mutex;
    std::vector<std::string> items;
    void add(std::string s) {
        std::lock_guard lock(mutex);
        items.push_back(std::move(s));
    }
    std::vector<std::string> get() {
        std::lock_guard lock(mutex);
        return items;
    }
};
