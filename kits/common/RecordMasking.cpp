/*
 * Copies values with their sensitive parts replaced; the input is left unchanged. maskedValue()
 * walks arrays and dictionaries recursively and hands texts to maskedText(), which scans once from
 * left to right. Both leave the choice of keys to isSensitiveKey().
 */
#include "kits/common/RecordMasking.h"

#include <array>
#include <cctype>

namespace os::kit {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool RecordMasking::isSensitiveKey(std::string_view key) {
    static constexpr std::array<std::string_view, 5> kKeys = {"password", "email", "phone", "fname", "lname"};
    for (std::string_view k : kKeys)
        if (equalsIgnoringCase(key, k)) return true;
    // The length check comes first because size() - 5 would wrap around for a shorter key.
    // "refreshToken" matches, "tokens" does not.
    return key.size() >= 5 && equalsIgnoringCase(key.substr(key.size() - 5), "token");
}

std::string RecordMasking::maskedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        out += c;
        ++i;
        if (c != '?' && c != '&') continue;
        // i may equal the text's size here, a position compare() still accepts.
        if (c == '&' && text.compare(i, 4, "amp;") == 0) {  // an HTML-escaped separator
            out += "amp;";
            i += 4;
        }
        std::size_t keyEnd = text.find_first_of("=&#?", i);
        // i has not moved, so the main loop copies this stretch and still sees a separator in it:
        // in "?a&email=x" the "&" starts the next key.
        if (keyEnd == std::string_view::npos || text[keyEnd] != '=') continue;
        if (!isSensitiveKey(text.substr(i, keyEnd - i))) continue;
        std::size_t valueEnd = text.find_first_of("&# \t\r\n\"'<>", keyEnd + 1);
        if (valueEnd == std::string_view::npos) valueEnd = text.size();
        out.append(text.substr(i, keyEnd + 1 - i));
        // An empty value stays empty. "?email=a&x=1" becomes "?email=<masked>&x=1", with i left on
        // the "&" so that x is examined too.
        if (valueEnd > keyEnd + 1) out += kMask;
        i = valueEnd;
    }
    return out;
}

Value RecordMasking::maskedValue(const Value& value) {
    if (const std::string* text = value.text()) return Value(maskedText(*text));
    if (const Array* array = value.array()) {
        Array out;
        out.reserve(array->size());
        for (const auto& v : *array) out.push_back(maskedValue(v));
        return Value(std::move(out));
    }
    if (const Dictionary* dictionary = value.dictionary()) {
        Dictionary out;
        // A sensitive entry is replaced whole, even when it holds an array or dictionary.
        for (const auto& [k, v] : *dictionary) out.set(k, isSensitiveKey(k) ? Value(kMask) : maskedValue(v));
        return Value(std::move(out));
    }
    return value;
}

}  // namespace os::kit
