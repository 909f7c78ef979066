#pragma once
// A row of the catalogue tree as the list screens show it: a make, a model or a model year.

#include <optional>
#include <string>

class ZVMakeModelYear {
public:
    virtual ~ZVMakeModelYear() = default;
    virtual std::optional<std::string> name() const = 0;
    virtual std::optional<std::string> subtitle() const = 0;
};
