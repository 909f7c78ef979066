#pragma once
// What the lead form and the SecondGo sign-up share about their entries: the table their fields
// are made from and the checks and complaints about an e-mail address and phone number.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"

namespace os {
class TextField;
class TextFieldDelegate;
class View;
enum class KeyboardType;
enum class ReturnKeyType;
enum class TextAutocapitalizationType;
}  // namespace os

namespace zvleads {

inline constexpr const char* kMissingEntriesMessage = "Please enter a first and last name,\ne-mail address and phone number";
inline constexpr const char* kInvalidEmailMessage = "Please enter a valid email address";
inline constexpr const char* kInvalidPhoneMessage = "Please enter a valid 10 digit phone number";

struct ContactField {
    const char* placeholder;
    os::KeyboardType keyboard;
    os::ReturnKeyType returnKey;
    std::optional<os::TextAutocapitalizationType> capitalization;  // none: the field's own
};

// The fields of `table`, in its order, added to `parent`: the form's font, no autocorrection,
// reporting to `delegate`.
std::vector<os::Ref<os::TextField>> makeContactFields(os::View& parent, std::initializer_list<ContactField> table,
                                                      const std::shared_ptr<os::TextFieldDelegate>& delegate);
// After a form's own checks: the complaint about the e-mail address or else the phone number,
// none when both will do.
std::optional<std::string> emailOrPhoneComplaint(const std::string& email, const std::string& phone);

}  // namespace zvleads
