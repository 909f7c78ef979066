#pragma once
// Plain text out of service HTML: tags removed, named and numeric character references decoded;
// and plain text made safe to put into HTML.

#include <string>
#include <string_view>

// Removes every "<...>" (at least one character inside), trims white space and line feeds at both
// ends, then decodes character references in one pass as the two functions below do: a named one
// of the table, a decimal "&#N;", anything else of the form "&...;" removed.
std::string stringByStrippingHTML(std::string_view text);

// Replaces every "&name;" of the named-entity table (the four markup characters, the HTML 4
// special and Latin-1 sets) by its character, in one left-to-right pass: replaced text is not
// read again, so «&amp;lt;» gives «&lt;». Other text stays as it is.
std::string stringBySubstitutingNamedHTMLEntities(std::string_view text);

// Replaces every "&#N;" (decimal) by the character N; every other "&...;" without blanks or
// another "&" inside it is removed, as are references to no character (0, negative, surrogates,
// above U+10FFFF, out of the 32-bit range): «a&#0;b» gives «ab», «&hellip;» gives "".
std::string stringBySubstitutingUnicodeHTMLEntities(std::string_view text);

// Text for HTML content or a double- or single-quoted attribute: & < > " ' become references.
std::string stringByEscapingHTML(std::string_view text);
