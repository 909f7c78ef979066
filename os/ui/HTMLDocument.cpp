/*
 * Reads HTML in one pass over the tokenizer's output into styled blocks, plain text, a title,
 * style text, links, clickables and form actions. Body text and image alt text go through one
 * function in parse, which feeds the plain text, the block builder, the open link and the open
 * clickables together, while tags change state or mark boundaries. Whitespace is collapsed late,
 * when a piece is closed, so whatever is still open at the end of the input has to be closed
 * before the document is returned. Interpreting an onclick handler is a separate step that parse
 * leaves to its callers.
 */
#include "os/ui/HTMLDocument.h"

#include "os/ui/HTMLTokenizer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

namespace os {

namespace {

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
// UTF-8 text can be where char is signed.
std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Decides where the plain text gets a line boundary; isHeadingOrParagraph decides which tags name
// a styled block.
bool isBlock(const std::string& tag) {
    static const char* blocks[] = {"p", "div", "br", "li", "ul", "ol", "tr", "table", "h1", "h2", "h3", "h4",
                                   "h5", "h6", "section", "article", "header", "footer", "blockquote", "pre",
                                   "hr", "form", "dt", "dd", "dl", "nav", "body"};
    return std::any_of(std::begin(blocks), std::end(blocks), [&](const char* b) { return tag == b; });
}

// Collapses runs of spaces and tabs, trims lines, drops blank lines at the ends and repeated ones.
std::string tidy(const std::string& raw) {
    std::string out;
    std::string lineText;
    // A newline is only noted here and acted on at the next character, so a run of them counts
    // once and trailing ones add nothing. "a \n\n b" becomes "a\nb".
    bool pendingBreak = false;
    auto flush = [&] {
        while (!lineText.empty() && lineText.back() == ' ') lineText.pop_back();
        // Lines left empty after trimming add no separator, so the result has no blank lines and
        // no newline at either end.
        if (!lineText.empty()) {
            if (!out.empty()) out += '\n';
            out += lineText;
        }
        lineText.clear();
    };
    for (char c : raw) {
        if (c == '\n') {
            pendingBreak = true;
            continue;
        }
        if (pendingBreak) {
            flush();
            pendingBreak = false;
        }
        bool space = c == ' ' || c == '\t' || c == '\r' || c == '\f';
        if (space) {
            if (!lineText.empty() && lineText.back() != ' ') lineText += ' ';
        } else {
            lineText += c;
        }
    }
    flush();
    return out;
}

// Gathers the runs of the block being read and closes it with whitespace collapsed.
class BlockBuilder {
public:
    // Writes straight into the caller's vector, which has to outlive the builder. A block appears
    // there only at a flush.
    explicit BlockBuilder(std::vector<HTMLBlock>& out) : out_(out) {}
    // Nesting counts kept by the caller. Like href, they survive start(), so styling left open in
    // one block carries on into the next.
    int bold = 0, italic = 0;
    std::optional<std::string> href;
    std::string element;
    int listDepth = 0;

    void text(const std::string& t) {
        if (t.empty()) return;
        HTMLRun run{t, bold > 0, italic > 0, href};
        // Neighbours with equal style are merged, so "a", a break and "b" in plain style form the
        // single run "a\nb".
        if (!runs_.empty() && runs_.back().bold == run.bold && runs_.back().italic == run.italic &&
            runs_.back().href == run.href)
            runs_.back().text += t;
        else
            runs_.push_back(std::move(run));
    }
    void lineBreak() { text("\n"); }
    // Ends the current block; the next one is `next`.
    void start(std::string next, int depth = 0) {
        flush();
        element = std::move(next);
        listDepth = depth;
    }
    void flush() {
        HTMLBlock block{element, {}, listDepth};
        // These flags live across runs because spacing is decided for the block as a whole: "a "
        // in bold followed by " b" in plain keeps one space, not two.
        bool space = false, lineStart = true, any = false;
        for (auto& run : runs_) {
            std::string collapsed;
            for (char c : run.text) {
                if (c == '\n') {
                    // Spaces before a break go; a break at the block's start is kept only after text.
                    if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
                    else if (collapsed.empty() && space && !block.runs.empty()) {
                        // The space before the break may already sit in the previous run: a bold
                        // "a " followed by a plain "\nb" has its first run cut back to "a".
                        auto& prev = block.runs.back().text;
                        if (!prev.empty() && prev.back() == ' ') prev.pop_back();
                        if (prev.empty()) block.runs.pop_back();
                    }
                    // Breaks before the first visible character are dropped, so a block never
                    // opens with an empty line.
                    if (any) collapsed += '\n';
                    lineStart = true;
                    space = false;
                    continue;
                }
                bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\f';
                if (blank) {
                    // Blanks at the start of a line are dropped; later ones shrink to a single
                    // space.
                    if (!lineStart && !space) collapsed += ' ';
                    space = true;
                    continue;
                }
                collapsed += c;
                space = false;
                lineStart = false;
                any = true;
            }
            if (!collapsed.empty()) block.runs.push_back({std::move(collapsed), run.bold, run.italic, run.href});
        }
        runs_.clear();
        // Trailing spaces and breaks go; empty runs are dropped.
        while (!block.runs.empty()) {
            auto& last = block.runs.back().text;
            while (!last.empty() && (last.back() == ' ' || last.back() == '\n')) last.pop_back();
            // Stops at the first run from the end that still has text. A last run of only blanks
            // or breaks is removed and the one before it is trimmed in turn.
            if (!last.empty()) break;
            block.runs.pop_back();
        }
        // Blocks without visible text are not stored, so tags can call start() freely, even
        // several times in a row.
        if (any && !block.runs.empty()) out_.push_back(std::move(block));
    }

private:
    std::vector<HTMLBlock>& out_;
    std::vector<HTMLRun> runs_;
};

// Tags whose name becomes the block's element. parse treats br, li, ul, ol, hr and body apart from
// these.
bool isHeadingOrParagraph(const std::string& tag) {
    static const char* blocks[] = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "div", "blockquote", "pre",
                                   "dt", "dd", "section", "article", "header", "footer", "nav", "form", "table", "tr"};
    return std::any_of(std::begin(blocks), std::end(blocks), [&](const char* b) { return tag == b; });
}

}  // namespace

std::string HTMLBlock::text() const {
    std::string out;
    for (const auto& r : runs) out += r.text;
    return out;
}

// Accepts two shapes, a location assigned one quoted string or a single call with simple
// arguments, and returns nullopt for the rest. An assignment fills only the address; a call fills
// the function name and arguments.
std::optional<HTMLOnclick> HTMLDocument::readOnclick(std::string_view handler) {
    std::string h(handler);
    auto trim = [](std::string t) {
        std::size_t a = 0, b = t.size();
        while (a < b && std::isspace(static_cast<unsigned char>(t[a]))) ++a;
        while (b > a && (std::isspace(static_cast<unsigned char>(t[b - 1])) || t[b - 1] == ';')) --b;
        return t.substr(a, b - a);
    };
    h = trim(h);
    // The prefix is matched in any case, but cut from the original string so that names and
    // addresses keep theirs. 11 is the length of "javascript:".
    if (lower(h).rfind("javascript:", 0) == 0) h = trim(h.substr(11));
    // One statement only: a handler that does more is not read.
    for (const char* target : {"window.location.href", "window.location", "document.location", "location.href", "location"}) {
        // Longer targets come first because the first matching prefix decides. If window.location
        // were tried before window.location.href, the rest would start with ".href" instead of "="
        // and be refused.
        std::string t(target);
        if (h.compare(0, t.size(), t) != 0) continue;
        std::string rest = trim(h.substr(t.size()));
        if (rest.empty() || rest[0] != '=') return std::nullopt;
        rest = trim(rest.substr(1));
        if (rest.size() < 2 || (rest[0] != '\'' && rest[0] != '"') || rest.back() != rest[0]) return std::nullopt;
        std::string address = rest.substr(1, rest.size() - 2);
        // The quote may not occur again inside, which refuses expressions such as 'a' + 'b' that
        // also begin and end with a quote.
        if (address.find(rest[0]) != std::string::npos) return std::nullopt;
        return HTMLOnclick{address, {}, {}};
    }
    std::size_t paren = h.find('(');
    // The npos test also covers an empty handler, for which back() would be undefined.
    if (paren == std::string::npos || paren == 0 || h.back() != ')') return std::nullopt;
    std::string name = trim(h.substr(0, paren));
    if (name.empty()) return std::nullopt;  // ";(x)": no function named
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$') return std::nullopt;
    if (std::isdigit(static_cast<unsigned char>(name[0]))) return std::nullopt;
    HTMLOnclick call{std::nullopt, name, {}};
    // For open('a', 2) the parenthesis is at 4 and the size is 12, so this takes 6 characters from
    // 5: 'a', 2. The arguments become a and 2.
    std::string inner = h.substr(paren + 1, h.size() - paren - 2);
    // Catches nested calls and second statements: in a();b() the text between the first "(" and
    // the last ")" is ");b(".
    if (inner.find_first_of("()=;") != std::string::npos) return std::nullopt;
    std::size_t start = 0;
    while (start <= inner.size()) {
        std::size_t comma = inner.find(',', start);
        std::string argument = trim(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (argument.size() >= 2 && (argument[0] == '\'' || argument[0] == '"') && argument.back() == argument[0])
            argument = argument.substr(1, argument.size() - 2);
        // An empty piece counts only when a comma follows it: f() has no arguments, while f(,x)
        // has an empty one and x.
        if (!argument.empty() || comma != std::string::npos) call.arguments.push_back(argument);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return call;
}

HTMLDocument HTMLDocument::parse(std::string_view html) {
    HTMLDocument doc;
    std::string raw;  // text with '\n' for block boundaries and source newlines as spaces
    std::string title;
    std::optional<HTMLLink> link;
    BlockBuilder blocks(doc.blocks_);
    std::vector<std::string> lists;  // "ul"/"ol" open around the text
    // Open elements with a handler: the clickable's index and how deep its tag nests. Only the
    // innermost few gather text, so deep nesting keeps reading linear.
    struct OpenClickable {
        // An index rather than a pointer, since the clickables vector may reallocate as more are
        // added.
        std::size_t index;
        int depth;
    };
    // While this many are open, a further clickable is still recorded, but it isn't opened and its
    // text stays empty unless it is a void element with alt text.
    constexpr std::size_t kMaxOpenClickables = 16;
    std::vector<OpenClickable> open;
    auto addText = [&](std::string t) {
        // In the plain text '\n' stands for a block boundary, so source newlines must become
        // spaces before they are added.
        for (auto& c : t)
            if (c == '\n') c = ' ';
        // A no-break space reads as a space.
        std::string clean;
        clean.reserve(t.size());
        for (std::size_t k = 0; k < t.size(); ++k) {
            // The no-break space is the UTF-8 pair C2 A0. Turned into a plain space, it later
            // collapses like one.
            if (static_cast<unsigned char>(t[k]) == 0xC2 && k + 1 < t.size() && static_cast<unsigned char>(t[k + 1]) == 0xA0) {
                clean += ' ';
                ++k;
            } else {
                clean += t[k];
            }
        }
        raw += clean;
        blocks.text(clean);
        if (link) link->text += clean;
        for (auto& o : open) doc.clickables_[o.index].text += clean;
    };
    HTMLTokenizer tokenizer(html);
    HTMLToken token;
    std::string rawFor;  // the element whose contents the next raw text token holds
    while (tokenizer.next(token)) {
        if (token.kind == HTMLToken::Kind::Comment) continue;
        if (token.kind == HTMLToken::Kind::Text) {
            if (!token.rawText) addText(std::move(token.text));
            else if (rawFor == "title") {
                for (auto& c : token.text)
                    if (c == '\n') c = ' ';
                title += token.text;
            }
            else if (rawFor == "style") doc.styleText_ += token.text + "\n";
            else if (rawFor == "textarea") addText(std::move(token.text));
            continue;
        }
        bool closing = token.kind == HTMLToken::Kind::EndTag;
        const std::string& tag = token.name;
        if (!closing) {
            // Set before the skip below, so the raw text after a style or title tag finds its
            // element. Raw text of elements not named above, such as script, is dropped.
            rawFor = tag;
            if (tag == "style") doc.hasStyle_ = true;
        }
        if (tag == "script" || tag == "style" || tag == "title" || tag == "xmp" || tag == "iframe" ||
            tag == "noembed" || tag == "noframes" || tag == "noscript")
            continue;
        // Counts nested elements of the same tag so that the right end tag closes the clickable: a
        // div holding another div goes 1, 2, 1, 0. This runs before a new clickable is opened, so
        // its own start tag isn't counted twice.
        for (auto it = open.begin(); it != open.end();) {
            auto& c = doc.clickables_[it->index];
            if (c.tag == tag && !closing) ++it->depth;
            if (c.tag == tag && closing && --it->depth == 0) {
                c.text = tidy(c.text);
                it = open.erase(it);
            } else {
                ++it;
            }
        }
        if (!closing)
            if (auto handler = token.attribute("onclick")) {
                doc.clickables_.push_back(HTMLClickable{tag, *handler, {}});
                // Void and self-closed elements have no end tag to wait for, so they are never
                // opened and take their text from alt.
                bool isVoid = tag == "img" || tag == "input" || tag == "br" || tag == "hr" || tag == "area" ||
                              token.selfClosing;
                auto alt = token.attribute("alt");
                if (isVoid) doc.clickables_.back().text = tidy(alt ? *alt : std::string());
                else if (open.size() < kMaxOpenClickables) open.push_back({doc.clickables_.size() - 1, 1});
            }
        if (tag == "a") {
            auto href = closing ? nullptr : token.attribute("href");
            if (closing) blocks.href.reset();
            else if (href) blocks.href = *href;
            if (closing) {
                if (link) {
                    link->text = tidy(link->text);
                    doc.links_.push_back(std::move(*link));
                }
                link.reset();
            } else if (href) {
                if (link) {  // an unclosed link ends where the next begins
                    link->text = tidy(link->text);
                    doc.links_.push_back(std::move(*link));
                }
                link = HTMLLink{*href, {}};
            }
            continue;
        }
        if (tag == "form" && !closing) {
            auto action = token.attribute("action");
            // A form without an action adds an empty string, which keeps one entry per form start
            // tag.
            doc.forms_.push_back(action ? *action : std::string());
        }
        if (tag == "img" && !closing)
            if (auto alt = token.attribute("alt")) addText(*alt);
        // Clamped at zero so that a stray end tag can't cancel the next start tag.
        if (tag == "b" || tag == "strong") blocks.bold = std::max(0, blocks.bold + (closing ? -1 : 1));
        else if (tag == "i" || tag == "em") blocks.italic = std::max(0, blocks.italic + (closing ? -1 : 1));
        else if (tag == "br") blocks.lineBreak();
        else if (tag == "ul" || tag == "ol") {
            // An end tag closes the innermost list whichever of the two kinds it names; a stray
            // one is ignored.
            if (!closing) lists.push_back(tag);
            else if (!lists.empty()) lists.pop_back();
            blocks.start("", 0);
        } else if (tag == "li") {
            // Depth is the number of open lists, at least 1, so an item outside any list still
            // counts as depth 1.
            blocks.start(closing ? "" : "li", static_cast<int>(std::max<std::size_t>(lists.size(), 1)));
        } else if (isHeadingOrParagraph(tag) || tag == "body" || tag == "hr") {
            // Text after an end tag, body or hr goes into a block with an empty element name.
            blocks.start(closing || tag == "body" || tag == "hr" ? "" : tag);
        }
        if (isBlock(tag)) {
            raw += '\n';
            // Clickables get a space instead of a newline, so words from neighbouring blocks stay
            // apart on one line.
            for (auto& o : open) doc.clickables_[o.index].text += ' ';
        }
        else if (tag == "td" || tag == "th") raw += ' ';
    }
    // A link with no end tag is still recorded, with the text up to the end of the input.
    if (link) {
        link->text = tidy(link->text);
        doc.links_.push_back(std::move(*link));
    }
    // Blocks are stored only when the next one starts, so the last needs this flush.
    blocks.flush();
    for (auto& o : open) doc.clickables_[o.index].text = tidy(doc.clickables_[o.index].text);
    doc.title_ = tidy(title);
    doc.text_ = tidy(raw);
    return doc;
}

}  // namespace os
