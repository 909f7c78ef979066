#pragma once
// Plain text out of HTML snippets from the back end.

#include <string>
#include <string_view>

namespace os::text {

// Removes every "<...>" with at least one character inside; a lone "<" or "<>" stays.
std::string strippingHtmlTags(std::string_view html);
// Decodes "&amp;"-style named entities (the HTML 4 Latin-1, symbol and punctuation sets) and
// numeric ones ("&#174;", "&#xAE;"). Unknown or malformed entities stay as they are; a numeric
// entity that names no character gives U+FFFD.
std::string decodingHtmlEntities(std::string_view html);

}  // namespace os::text
