#pragma once
// An account user as the back end knows it. The description never shows the token.
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZCUser : public os::Object {
public:
    std::optional<std::string> userId, authId, authType, zemvaleToken, firstName, lastName, email;
    std::optional<os::Date> dateCreated, dateModified;

    std::string description() const override;
    std::string className() const override { return "ZCUser"; }
};
