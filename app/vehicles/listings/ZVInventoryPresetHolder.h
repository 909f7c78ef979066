#pragma once
// A cars-for-sale screen that is handed the filters to start from, and the count they are known
// to give, before it loads (the overview's style and trim links).
#include <map>
#include <optional>
#include <string>
#include <vector>

class ZVInventoryPresetHolder {
public:
    using Filters = std::map<std::string, std::vector<std::string>>;
    virtual ~ZVInventoryPresetHolder() = default;
    virtual void setPreselectedFilters(std::optional<Filters> filters) = 0;
    virtual void setPreselectedCount(long count) = 0;
};
