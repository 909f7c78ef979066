/*
 * Turns a dictionary into account fields and back under the same four keys, so that what
 * toDictionary writes the constructor can read again. A missing field leaves its key out.
 */
#include "app/core/ZCUserProfile.h"

namespace {

// Checks the kind of the value too, so a number under "username" gives nullopt, just as a missing
// key does.
std::optional<std::string> textFor(const os::Dictionary& d, std::string_view key) {
    const os::Value* v = d.find(key);
    if (!v || !v->text()) return std::nullopt;
    return *v->text();
}

}  // namespace

ZCUserProfile::ZCUserProfile(const os::Dictionary& dictionary)
    : username_(textFor(dictionary, "username")),
      password_(textFor(dictionary, "password")),
      token_(textFor(dictionary, "token")) {
    if (const os::Value* v = dictionary.find("expirationDate"); v && v->date()) expirationDate_ = *v->date();
}

os::Dictionary ZCUserProfile::toDictionary() const {
    os::Dictionary d;
    if (username_) d.set("username", os::Value(*username_));
    if (password_) d.set("password", os::Value(*password_));
    if (token_) d.set("token", os::Value(*token_));
    if (expirationDate_) d.set("expirationDate", os::Value(*expirationDate_));
    return d;
}

// Only presence counts: an empty text passes, and neither the token nor the expiry is looked at.
bool ZCUserProfile::isValid() const { return username_.has_value() && password_.has_value(); }

void ZCUserProfile::reset() {
    username_.reset();
    password_.reset();
    token_.reset();
    expirationDate_.reset();
}

std::string ZCUserProfile::description() const {
    return "<ZCUserProfile: username=" + username_.value_or("(null)") + ">";
}
