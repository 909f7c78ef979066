/*
 * Writes a login's id and kind as one line of text, with "(null)" for an absent one.
 */
#include "app/vehicles/account/ZCUserLogin.h"

std::string ZCUserLogin::description() const {
    auto field = [](const std::optional<std::string>& v) { return v ? *v : std::string("(null)"); };
    return "<" + className() + ": self.authId=" + field(authId_) + ", self.authType=" + field(authType_) + ">";
}
