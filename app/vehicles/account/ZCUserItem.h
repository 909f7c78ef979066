#pragma once
// The base record of everything a user owns at the back end (saved searches and listings).
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZCUserItem : public os::Object {
public:
    std::optional<std::string> itemId;
    std::optional<std::string> userId;
    std::optional<os::Date> dateCreated;
    std::optional<os::Date> dateModified;
    bool deleted = false;

    std::string className() const override { return "ZCUserItem"; }
};
