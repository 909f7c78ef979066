/*
 * Keeps the phone field's text in one canonical form by reducing it to digits and rebuilding the
 * punctuation. parts does the reduction, format the rebuilding, and edit, isValid and fromContact
 * rest on them, so a change to the leading-one rule reaches all of these.
 */
#include "app/leads/forms/ZVLeadPhoneText.h"

namespace {

bool isDigitChar(char c) { return c >= '0' && c <= '9'; }

// The byte offset of a UTF-16 index in UTF-8 text (clamped to the end).
std::size_t byteOffsetOfUnit(const std::string& s, std::size_t units) {
    // A UTF-8 sequence of four bytes counts as two UTF-16 units, the shorter ones as one. An index
    // that falls between those two units therefore lands after the whole character, and a
    // truncated last sequence is cut to the bytes left.
    std::size_t i = 0, u = 0;
    while (i < s.size() && u < units) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > s.size()) len = s.size() - i;
        u += len == 4 ? 2 : 1;
        i += len;
    }
    return i;
}

}  // namespace

ZVLeadPhoneText::Parts ZVLeadPhoneText::parts(const std::string& text) {
    Parts p;
    // Leading one: the first piece of the split is exactly "1", so the text must begin with it.
    p.leadingOne = !text.empty() && text[0] == '1' && (text.size() == 1 || !isDigitChar(text[1]));
    for (char c : text)
        if (isDigitChar(c)) p.digits.push_back(c);
    return p;
}

std::string ZVLeadPhoneText::format(const std::string& text) {
    Parts p = parts(text);
    std::size_t n = p.digits.size();
    // Too many digits for the pattern: they are returned bare, so nothing typed is lost.
    if (n == 0 || n >= 12 || (n == 11 && !p.leadingOne)) return p.digits;
    std::string out;
    std::size_t i = 0;
    if (p.leadingOne) {
        out = "1 ";
        i = 1;
    }
    // The strict comparison leaves a group open until a digit follows it: "555" stays bare, "5551"
    // becomes "(555) 1", and "5551234" becomes "(555) 123-4".
    if (n - i > 3) {
        out += "(" + p.digits.substr(i, 3) + ") ";
        i += 3;
    }
    if (n - i > 3) {
        out += p.digits.substr(i, 3) + "-";
        i += 3;
    }
    out += p.digits.substr(i);
    return out;
}

std::string ZVLeadPhoneText::edit(const std::string& current, std::size_t location, std::size_t length,
                                  const std::string& replacement) {
    std::size_t from = byteOffsetOfUnit(current, location);
    std::size_t to = byteOffsetOfUnit(current, location + length);
    std::string next = current.substr(0, from) + replacement + current.substr(to);
    std::string formatted = format(next);
    // A deletion the rebuild would put back (a separator, the blank after "1") takes the digit
    // before it too, so Backspace always makes progress.
    if (replacement.empty() && length > 0 && formatted == current) {
        // Deleting the hyphen of "(555) 123-4567" rebuilds the same text, so the search goes back
        // from the cut to the 3 and removes it, giving "(555) 124-567". With no digit before the
        // cut the text stays as it was.
        std::size_t cut = std::string::npos;
        for (std::size_t i = std::min(from, next.size()); i > 0; --i)
            if (isDigitChar(next[i - 1])) {
                cut = i - 1;
                break;
            }
        if (cut != std::string::npos) {
            next.erase(cut, 1);
            formatted = format(next);
        }
    }
    return formatted;
}

bool ZVLeadPhoneText::isValid(const std::string& text) {
    Parts p = parts(text);
    return p.digits.size() == 10 || (p.digits.size() == 11 && p.leadingOne);
}

std::string ZVLeadPhoneText::fromContact(const std::string& number) {
    std::string digits = parts(number).digits;
    // The blank makes parts see a leading one; "15551234567" without it would stay bare digits.
    if (digits.size() == 11 && digits[0] == '1') digits = "1 " + digits.substr(1);
    return format(digits);
}

std::vector<std::string> ZVLeadPhoneText::words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

bool ZVLeadPhoneText::isPresent(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return true;
    return false;
}
