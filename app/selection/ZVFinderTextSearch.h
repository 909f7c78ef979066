#pragma once
// A text-search screen below the finder's result list: the list reports the search text with its
// page view.
#include <string>

class ZVFinderTextSearch {
public:
    virtual ~ZVFinderTextSearch() = default;
    virtual std::string searchBarText() const = 0;
};
