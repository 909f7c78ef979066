#pragma once
// A screen that embeds the results list: the suffix of the list's page names, the total number of
// matches after each page, and optionally the facet values of the search.
#include <optional>
#include <string>
#include <vector>

#include "os/base/OrderedMap.h"

class ZVInventoryDelegate {
public:
    // Facet key to value names, keys in the order the reply gave them.
    using FilterNames = os::OrderedMap<std::string, std::vector<std::string>>;

    virtual ~ZVInventoryDelegate() = default;
    virtual std::string pageNameSuffix() const = 0;
    virtual void setPageNameSuffix(std::string suffix) = 0;
    virtual void updateResultCountLabel(long count) = 0;
    // Whether updateFilters is implemented.
    virtual bool respondsToUpdateFilters() const { return false; }
    virtual void updateFilters(const FilterNames& filters) { (void)filters; }
};
