#pragma once
// One section of the filter sheet: the sort choices or one facet's values, with its header
// title, whether several values may be chosen, and whether its rows are shown (at first not).
#include <string>
#include <vector>

#include "app/listings/filter/ZVFilter.h"

class ZVFilterGroup : public os::Object {
public:
    ZVFilterGroup(std::string name, std::string title, bool allowsMultipleSelection, std::vector<os::Ref<ZVFilter>> filters)
        : name(std::move(name)),
          title(std::move(title)),
          allowsMultipleSelection(allowsMultipleSelection),
          filters(std::move(filters)) {}

    std::string name;
    std::string title;
    bool allowsMultipleSelection = false;
    std::vector<os::Ref<ZVFilter>> filters;
    bool expanded = false;

    std::string className() const override { return "ZVFilterGroup"; }
};
