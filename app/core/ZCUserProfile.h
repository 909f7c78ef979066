#pragma once
// A community-site account: user name, password, token and expiry.
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZCUserProfile : public os::Object {
public:
    ZCUserProfile() = default;
    // The four fields from "username", "password", "token" and "expirationDate"; absent keys
    // (or values of another kind) give none.
    explicit ZCUserProfile(const os::Dictionary& dictionary);

    const std::optional<std::string>& username() const { return username_; }
    void setUsername(std::optional<std::string> v) { username_ = std::move(v); }
    const std::optional<std::string>& password() const { return password_; }
    void setPassword(std::optional<std::string> v) { password_ = std::move(v); }
    const std::optional<std::string>& token() const { return token_; }
    void setToken(std::optional<std::string> v) { token_ = std::move(v); }
    const std::optional<os::Date>& expirationDate() const { return expirationDate_; }
    void setExpirationDate(std::optional<os::Date> v) { expirationDate_ = v; }

    // Every present field under its key.
    os::Dictionary toDictionary() const;
    // Both user name and password present.
    bool isValid() const;
    void reset();

    // Never shows the password or the token.
    std::string description() const override;

private:
    std::optional<std::string> username_;
    std::optional<std::string> password_;
    std::optional<std::string> token_;
    std::optional<os::Date> expirationDate_;
};
