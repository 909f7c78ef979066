#pragma once
// One login of an account: an outside login's id, kind and token, fixed at creation. The
// description never shows the token.
#include <optional>
#include <string>

#include "os/base/Object.h"

class ZCUserLogin : public os::Object {
public:
    ZCUserLogin(std::optional<std::string> authId, std::optional<std::string> authType,
                std::optional<std::string> authToken)
        : authId_(std::move(authId)), authType_(std::move(authType)), authToken_(std::move(authToken)) {}

    const std::optional<std::string>& authId() const { return authId_; }
    const std::optional<std::string>& authType() const { return authType_; }
    const std::optional<std::string>& authToken() const { return authToken_; }

    std::string description() const override;
    std::string className() const override { return "ZCUserLogin"; }

private:
    const std::optional<std::string> authId_, authType_, authToken_;
};
