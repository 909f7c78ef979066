/*
 * Writes a user's fields as one line of text. Two field() overloads, chosen by type, turn a string
 * or a date into text and an absent one into "(null)", so a half-filled user still prints.
 */
#include "app/vehicles/account/ZCUser.h"

namespace {

std::string field(const std::optional<std::string>& v) { return v ? *v : "(null)"; }
std::string field(const std::optional<os::Date>& v) { return v ? os::Value(*v).description() : "(null)"; }

}  // namespace

std::string ZCUser::description() const {
    return "<" + className() + ": self.userId=" + field(userId) + ", self.authId=" + field(authId) +
           ", self.authType=" + field(authType) + ", self.firstName=" + field(firstName) +
           ", self.lastName=" + field(lastName) + ", self.email=" + field(email) +
           ", self.dateCreated=" + field(dateCreated) + ", self.dateModified=" + field(dateModified) + ">";
}
