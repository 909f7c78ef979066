#pragma once
// Makes HTML from a service safe to put into a page, on an allow-list: the markup of review and
// article texts stays (headings, paragraphs, line breaks, rules, quotes, lists, emphasis, links,
// images, span and div), every other element goes. Script, style, iframe, object, embed, applet,
// form controls, svg, math, template and the like go with their content; any other element not
// on the list (meta, form, font...) goes but its text stays. Attributes are kept only where the
// list names them: title, class, lang, dir and style anywhere, href on links, src, srcset, alt,
// width and height on images, start on ordered lists. An address (href, src, each srcset
// candidate) is judged after references are decoded, the way a browser reads it: a relative one
// or one with the http, https or mailto scheme stays, any other (javascript:, vbscript:, data:...)
// drops the attribute. A style value goes when, with its CSS escapes and comments read, it holds
// expression(), a url() of another scheme, a script address, a binding or an @import.
// The result is written anew: text and values escaped, values double-quoted, elements closed
// (an end tag with no open element goes; open ones close at the end; nesting stops at 256), so
// sanitising it again gives the same text. Any input gives a result, never an error, in time
// linear in its length.
#include <cstddef>
#include <string>
#include <string_view>

namespace os {

class HTMLSanitizer {
public:
    static std::string sanitized(std::string_view html);
    // A service text of at most kFieldLimit bytes is sanitised whole; a longer one is cut there
    // (at a character boundary, logged with `what`) first, so one oversized field cannot hold up
    // the screen that shows it.
    static constexpr std::size_t kFieldLimit = 64 * 1024;
    static std::string sanitizedField(std::string_view html, std::string_view what);
    // Whether an address may stay in sanitised markup.
    static bool isSafeAddress(std::string_view address);
};

}  // namespace os
