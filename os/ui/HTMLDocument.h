#pragma once
// What a web view takes from a page without running it: the <title>, the visible text (block
// elements start new lines, whitespace collapses, scripts and styles are dropped, common entities
// decoded) and the links with their texts. Tolerant of any input: unclosed tags and stray
// brackets give text, never an error.
#include <string>
#include <string_view>
#include <vector>

namespace os {

struct HTMLLink {
    std::string href;  // as written, entities decoded
    std::string text;
};

class HTMLDocument {
public:
    static HTMLDocument parse(std::string_view html);

    const std::string& title() const { return title_; }
    const std::string& text() const { return text_; }
    const std::vector<HTMLLink>& links() const { return links_; }
    // The form actions, in page order.
    const std::vector<std::string>& formActions() const { return forms_; }

private:
    std::string title_;
    std::string text_;
    std::vector<HTMLLink> links_;
    std::vector<std::string> forms_;
};

}  // namespace os
