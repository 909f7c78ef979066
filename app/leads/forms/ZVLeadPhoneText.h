#pragma once
// The lead forms' phone field: the text rebuilt after every edit ("(555) 123-4567",
// "1 (555) 123-4567", bare digits past eleven), the rule that a deletion the rebuild would undo
// also removes the digit before it, the validity test, a picked contact's number, and the
// name checks both forms share.
#include <cstddef>
#include <string>
#include <vector>

struct ZVLeadPhoneText {
    struct Parts {
        std::string digits;
        bool leadingOne = false;  // the first run of digits is exactly "1"
    };
    static Parts parts(const std::string& text);
    // The formatted form of a text.
    static std::string format(const std::string& text);
    // The field's text after replacing `length` UTF-16 units at `location` with `replacement`.
    static std::string edit(const std::string& current, std::size_t location, std::size_t length,
                            const std::string& replacement);
    // 10 digits, or 11 with a leading one.
    static bool isValid(const std::string& text);
    // A contact's number as the field takes it: its digits ("1" and ten more when 11 begin with
    // 1) through the formatter.
    static std::string fromContact(const std::string& number);

    // The words of a text split at blanks, empty ones dropped.
    static std::vector<std::string> words(const std::string& text);
    // True when the text holds anything but blanks and line feeds.
    static bool isPresent(const std::string& text);
};
