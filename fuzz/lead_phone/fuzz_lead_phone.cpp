// Feeds arbitrary bytes to the lead forms' phone field as a sequence of edits (typing, pasting,
// deleting at any place) and to the checks: every text the field shows settles when rebuilt
// again, holds only digits and the separators and no more digits than it was given, Backspace
// always removes a digit, and the validity test agrees with the digit count; a contact's number
// always shows as such a text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/leads/forms/ZVLeadPhoneText.h"

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_lead_phone: %s\n", what);
    std::abort();
}

std::size_t digitCount(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += c >= '0' && c <= '9';
    return n;
}

void checkShown(const std::string& text) {
    for (char c : text) check((c >= '0' && c <= '9') || c == '(' || c == ')' || c == ' ' || c == '-', "a stray character");
    // Rebuilding again settles after one more pass ("(1" shows "1", which then reads "1 ").
    std::string again = ZVLeadPhoneText::format(text);
    check(ZVLeadPhoneText::format(again) == again, "the rebuilt form does not settle");
    auto parts = ZVLeadPhoneText::parts(text);
    bool valid = parts.digits.size() == 10 || (parts.digits.size() == 11 && parts.leadingOne);
    check(ZVLeadPhoneText::isValid(text) == valid, "validity disagrees with the digits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string field;
    std::size_t i = 0;
    // Each edit: one byte of kind and place, then for a paste a length byte and the text.
    while (i < input.size()) {
        unsigned char op = static_cast<unsigned char>(input[i++]);
        std::size_t length = field.size();  // the field's text is ASCII: units are bytes
        std::size_t at = length ? op % (length + 1) : 0;
        std::string before = field;
        if (op & 0x80) {
            std::size_t count = i < input.size() ? static_cast<unsigned char>(input[i++]) % 24 : 0;
            std::string pasted = input.substr(i, count);
            i += pasted.size();
            field = ZVLeadPhoneText::edit(field, at, 0, pasted);
            check(digitCount(field) <= digitCount(before) + digitCount(pasted), "digits appeared");
        } else if (length > 0 && (op & 0x40)) {
            // Backspace with the caret at the end, where the formatter leaves it.
            field = ZVLeadPhoneText::edit(field, length - 1, 1, "");
            check(digitCount(field) < digitCount(before), "Backspace made no progress");
        } else if (length > 0) {
            field = ZVLeadPhoneText::edit(field, at == length ? length - 1 : at, 1, "");
            check(digitCount(field) <= digitCount(before), "a deletion added digits");
        }
        checkShown(field);
    }
    checkShown(ZVLeadPhoneText::fromContact(input));
    (void)ZVLeadPhoneText::words(input);
    (void)ZVLeadPhoneText::isPresent(input);
    // Ranges past the end of any text are clamped.
    checkShown(ZVLeadPhoneText::edit(input, input.size() + 5, 3, input));
    return 0;
}
