#pragma once
// What a web view takes from a page without running it: the <title>, the visible text (block
// elements start new lines, whitespace collapses, scripts and styles are dropped) and the links
// with their texts. Tags, attributes and character references are read as a browser's tokenizer
// reads them (HTMLTokenizer), in time linear in the page. Tolerant of any input: unclosed tags
// and stray brackets give text, never an error. For drawing, the body is also read as blocks
// (headings, paragraphs, list items, loose text) of runs that carry bold, italic and link, with
// the page's <style> text; no script runs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

struct HTMLLink {
    std::string href;  // as written, references decoded
    std::string text;
};

// A piece of a block's text with one look. A line break inside a block is "\n".
struct HTMLRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<std::string> href;  // inside a link
    bool operator==(const HTMLRun&) const = default;
};

struct HTMLBlock {
    std::string element;  // "p", "h1" ... "h6", "li", "div" ...; "" for text outside any block
    std::vector<HTMLRun> runs;  // whitespace collapsed, never empty
    int listDepth = 0;          // nesting of lists around a list item
    std::string text() const;
};

// An element written with an onclick handler, with its text (an image's alt text).
struct HTMLClickable {
    std::string tag;
    std::string onclick;  // as written, references decoded
    std::string text;
};

// What an onclick handler does, read without running it: an assignment to the window's location
// ("window.location='…'", "location.href=\"…\"") or a call of a page function with its plain
// arguments ("imageClick(this, 3)" gives "imageClick" with "this" and "3").
struct HTMLOnclick {
    std::optional<std::string> location;
    std::string function;
    std::vector<std::string> arguments;
};

class HTMLDocument {
public:
    static HTMLDocument parse(std::string_view html);
    // nullopt for a handler that is neither form.
    static std::optional<HTMLOnclick> readOnclick(std::string_view handler);

    const std::string& title() const { return title_; }
    const std::string& text() const { return text_; }
    const std::vector<HTMLLink>& links() const { return links_; }
    // The form actions, in page order.
    const std::vector<std::string>& formActions() const { return forms_; }
    const std::vector<HTMLBlock>& blocks() const { return blocks_; }
    // The text of every <style> element, in page order.
    const std::string& styleSheetText() const { return styleText_; }
    bool hasStyleSheet() const { return hasStyle_; }
    // The elements with an onclick handler, in page order.
    const std::vector<HTMLClickable>& clickables() const { return clickables_; }

private:
    std::string title_;
    std::string text_;
    std::vector<HTMLLink> links_;
    std::vector<std::string> forms_;
    std::vector<HTMLBlock> blocks_;
    std::string styleText_;
    bool hasStyle_ = false;
    std::vector<HTMLClickable> clickables_;
};

}  // namespace os
