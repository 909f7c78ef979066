#pragma once
// Makes HTML from a service safe to put into a page: removes script, style, iframe, object and
// embed elements with their content, every "on..." attribute and every attribute whose address
// is "javascript:". Ordinary markup (paragraphs, lists, emphasis, links) stays; attributes are
// written again double-quoted, comments and declarations go, and a "<" that starts no tag
// becomes "&lt;". Any input gives a result, never an error.
#include <string>
#include <string_view>

namespace os {

class HTMLSanitizer {
public:
    static std::string sanitized(std::string_view html);
};

}  // namespace os
