/*
 * Makes a form's text fields from a table and picks the complaint about a bad e-mail address or
 * phone number. The table decides both the settings of the fields and the order in which the
 * caller gets them back.
 */
#include "app/leads/forms/ZVContactFields.h"

#include "app/core/ZCTextUtil.h"
#include "app/leads/forms/ZVLeadPhoneText.h"
#include "os/gfx/Font.h"
#include "os/ui/TextField.h"

namespace zvleads {

std::vector<os::Ref<os::TextField>> makeContactFields(os::View& parent, std::initializer_list<ContactField> table,
                                                      const std::shared_ptr<os::TextFieldDelegate>& delegate) {
    std::vector<os::Ref<os::TextField>> fields;
    for (const auto& entry : table) {
        // The field is made without a frame; placing it is left to the caller.
        auto f = os::make<os::TextField>();
        f->setPlaceholder(entry.placeholder);
        f->setFont(os::Font::fontWithName("HelveticaNeue", 16));
        f->setKeyboardType(entry.keyboard);
        f->setReturnKeyType(entry.returnKey);
        f->setAutocorrectionType(os::TextAutocorrectionType::No);
        if (entry.capitalization) f->setAutocapitalizationType(*entry.capitalization);
        f->setDelegate(delegate);
        parent.addSubview(f);
        fields.push_back(f);
    }
    return fields;
}

std::optional<std::string> emailOrPhoneComplaint(const std::string& email, const std::string& phone) {
    // With both entries wrong only the e-mail complaint comes back; the phone number is not looked
    // at until the address passes.
    if (!ZCTextUtil::isValidEmailAddress(email)) return std::string(kInvalidEmailMessage);
    if (!ZVLeadPhoneText::isValid(phone)) return std::string(kInvalidPhoneMessage);
    return std::nullopt;
}

}  // namespace zvleads
