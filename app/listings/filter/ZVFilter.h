#pragma once
// One option of the filter sheet: a facet value (or a sort choice), the key it belongs to and
// whether it is chosen. The sheet changes the flag in place.
#include <string>

#include "os/base/Object.h"

class ZVFilter : public os::Object {
public:
    ZVFilter(std::string name, std::string key, bool selected)
        : name(std::move(name)), key(std::move(key)), selected(selected) {}

    std::string name;
    std::string key;
    bool selected = false;

    std::string className() const override { return "ZVFilter"; }
};
