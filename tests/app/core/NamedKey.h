#pragma once
// A key that equals every other key of the same name.
#include <functional>
#include <string>

#include "os/base/Object.h"

class NamedKey : public os::Object {
public:
    explicit NamedKey(std::string name) : name_(std::move(name)) {}
    bool isEqual(const os::Object& other) const override {
        auto* o = dynamic_cast<const NamedKey*>(&other);
        return o && o->name_ == name_;
    }
    std::size_t hash() const override { return std::hash<std::string>()(name_); }

private:
    std::string name_;
};
