/*
 * Applies edits given as UTF-16 ranges to UTF-8 strings. Callers clamp a range first, because
 * replace() does not.
 */
#include "os/ui/TextEditing.h"

#include <algorithm>

#include "os/ui/Keyboard.h"

namespace os::textediting {

TextRange clampedRange(TextRange range, std::size_t length) {
    // The location is limited first so the subtraction cannot wrap: for length 5, {4, 3} becomes
    // {4, 1} and {9, 2} becomes {5, 0}.
    range.location = std::min(range.location, length);
    range.length = std::min(range.length, length - range.location);
    return range;
}

std::size_t replace(std::string& text, TextRange range, std::string_view replacement) {
    AttributedString plain(text);
    std::size_t from = plain.byteOffset(range.location);
    std::size_t to = plain.byteOffset(range.end());
    text = text.substr(0, from) + std::string(replacement) + text.substr(to);
    return range.location + Keyboard::utf16Length(replacement);
}

std::optional<TextRange> backwardDeletionRange(std::string_view text, TextRange selection) {
    if (selection.length != 0) return selection;
    // A character beyond U+FFFF takes two units, so both go together.
    std::size_t units = Keyboard::utf16LengthOfCharacterBefore(text, selection.location);
    if (units == 0) return std::nullopt;
    return TextRange{selection.location - units, units};
}

}  // namespace os::textediting
