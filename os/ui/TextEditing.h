#pragma once
// Edit steps shared by the text inputs. Ranges count UTF-16 units; texts are UTF-8.
#include <optional>
#include <string>
#include <string_view>

#include "os/gfx/AttributedString.h"

namespace os::textediting {

// `range` clamped to a text of `length` units.
TextRange clampedRange(TextRange range, std::size_t length);

// Replaces `range` of `text` with `replacement`; gives the caret after the inserted text.
std::size_t replace(std::string& text, TextRange range, std::string_view replacement);

// What a backward delete removes: the selection, else the character before the caret;
// nullopt with the caret at the start.
std::optional<TextRange> backwardDeletionRange(std::string_view text, TextRange selection);

}  // namespace os::textediting
