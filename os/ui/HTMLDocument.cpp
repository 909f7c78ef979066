#include "os/ui/HTMLDocument.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

namespace os {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void appendUTF8(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes the named entities pages commonly use and every numeric one; others stay as written.
std::string decodeEntities(std::string_view s) {
    static const std::pair<const char*, std::uint32_t> named[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0},
        {"copy", 0xA9}, {"reg", 0xAE}, {"trade", 0x2122}, {"mdash", 0x2014}, {"ndash", 0x2013},
        {"hellip", 0x2026}, {"rsquo", 0x2019}, {"lsquo", 0x2018}, {"rdquo", 0x201D}, {"ldquo", 0x201C},
        {"bull", 0x2022}, {"middot", 0xB7}, {"deg", 0xB0}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] != '&') {
            out += s[i++];
            continue;
        }
        auto semi = s.find(';', i);
        if (semi == std::string_view::npos || semi - i > 10) {
            out += s[i++];
            continue;
        }
        std::string_view name = s.substr(i + 1, semi - i - 1);
        std::optional<std::uint32_t> cp;
        if (!name.empty() && name[0] == '#') {
            bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            std::string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t v = 0;
            bool ok = !digits.empty();
            for (char c : digits) {
                int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : hex && std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10
                                                                                : -1;
                if (d < 0 || v > 0x10FFFF) {
                    ok = false;
                    break;
                }
                v = v * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
            }
            if (ok) cp = v;
        } else {
            for (auto& [n, v] : named)
                if (name == n) cp = v;
        }
        if (!cp) {
            out += s[i++];
            continue;
        }
        appendUTF8(out, *cp);
        i = semi + 1;
    }
    return out;
}

bool isBlock(const std::string& tag) {
    static const char* blocks[] = {"p", "div", "br", "li", "ul", "ol", "tr", "table", "h1", "h2", "h3", "h4",
                                   "h5", "h6", "section", "article", "header", "footer", "blockquote", "pre",
                                   "hr", "form", "dt", "dd", "dl", "nav", "body"};
    return std::any_of(std::begin(blocks), std::end(blocks), [&](const char* b) { return tag == b; });
}

// The value of `name` inside a tag's attribute text; nullopt when absent.
std::optional<std::string> attribute(std::string_view attrs, std::string_view name) {
    std::string low = lower(attrs);
    std::size_t pos = 0;
    while ((pos = low.find(name, pos)) != std::string::npos) {
        bool startOk = pos == 0 || std::isspace(static_cast<unsigned char>(low[pos - 1]));
        std::size_t p = pos + name.size();
        while (p < low.size() && std::isspace(static_cast<unsigned char>(low[p]))) ++p;
        if (!startOk || p >= low.size() || low[p] != '=') {
            pos += name.size();
            continue;
        }
        ++p;
        while (p < low.size() && std::isspace(static_cast<unsigned char>(low[p]))) ++p;
        if (p >= low.size()) return std::string();
        char q = attrs[p];
        std::size_t end;
        if (q == '"' || q == '\'') {
            end = attrs.find(q, p + 1);
            if (end == std::string_view::npos) end = attrs.size();
            return decodeEntities(attrs.substr(p + 1, end - p - 1));
        }
        end = p;
        while (end < attrs.size() && !std::isspace(static_cast<unsigned char>(attrs[end])) && attrs[end] != '>') ++end;
        return decodeEntities(attrs.substr(p, end - p));
    }
    return std::nullopt;
}

// Collapses runs of spaces and tabs, trims lines, drops blank lines at the ends and repeated ones.
std::string tidy(const std::string& raw) {
    std::string out;
    std::string lineText;
    bool pendingBreak = false;
    auto flush = [&] {
        while (!lineText.empty() && lineText.back() == ' ') lineText.pop_back();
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
    explicit BlockBuilder(std::vector<HTMLBlock>& out) : out_(out) {}
    int bold = 0, italic = 0;
    std::optional<std::string> href;
    std::string element;
    int listDepth = 0;

    void text(const std::string& t) {
        if (t.empty()) return;
        HTMLRun run{t, bold > 0, italic > 0, href};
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
        bool space = false, lineStart = true, any = false;
        for (auto& run : runs_) {
            std::string collapsed;
            for (char c : run.text) {
                if (c == '\n') {
                    // Spaces before a break go; a break at the block's start is kept only after text.
                    if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
                    else if (collapsed.empty() && space && !block.runs.empty()) {
                        auto& prev = block.runs.back().text;
                        if (!prev.empty() && prev.back() == ' ') prev.pop_back();
                    }
                    if (any) collapsed += '\n';
                    lineStart = true;
                    space = false;
                    continue;
                }
                bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\f';
                if (blank) {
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
            if (!last.empty()) break;
            block.runs.pop_back();
        }
        if (any && !block.runs.empty()) out_.push_back(std::move(block));
    }

private:
    std::vector<HTMLBlock>& out_;
    std::vector<HTMLRun> runs_;
};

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

std::optional<HTMLOnclick> HTMLDocument::readOnclick(std::string_view handler) {
    std::string h(handler);
    auto trim = [](std::string t) {
        std::size_t a = 0, b = t.size();
        while (a < b && std::isspace(static_cast<unsigned char>(t[a]))) ++a;
        while (b > a && (std::isspace(static_cast<unsigned char>(t[b - 1])) || t[b - 1] == ';')) --b;
        return t.substr(a, b - a);
    };
    h = trim(h);
    if (lower(h).rfind("javascript:", 0) == 0) h = trim(h.substr(11));
    // One statement only: a handler that does more is not read.
    for (const char* target : {"window.location.href", "window.location", "document.location", "location.href", "location"}) {
        std::string t(target);
        if (h.compare(0, t.size(), t) != 0) continue;
        std::string rest = trim(h.substr(t.size()));
        if (rest.empty() || rest[0] != '=') return std::nullopt;
        rest = trim(rest.substr(1));
        if (rest.size() < 2 || (rest[0] != '\'' && rest[0] != '"') || rest.back() != rest[0]) return std::nullopt;
        std::string address = rest.substr(1, rest.size() - 2);
        if (address.find(rest[0]) != std::string::npos) return std::nullopt;
        return HTMLOnclick{address, {}, {}};
    }
    std::size_t paren = h.find('(');
    if (paren == std::string::npos || paren == 0 || h.back() != ')') return std::nullopt;
    std::string name = trim(h.substr(0, paren));
    if (name.empty()) return std::nullopt;  // ";(x)": no function named
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$') return std::nullopt;
    if (std::isdigit(static_cast<unsigned char>(name[0]))) return std::nullopt;
    HTMLOnclick call{std::nullopt, name, {}};
    std::string inner = h.substr(paren + 1, h.size() - paren - 2);
    if (inner.find_first_of("()=;") != std::string::npos) return std::nullopt;
    std::size_t start = 0;
    while (start <= inner.size()) {
        std::size_t comma = inner.find(',', start);
        std::string argument = trim(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (argument.size() >= 2 && (argument[0] == '\'' || argument[0] == '"') && argument.back() == argument[0])
            argument = argument.substr(1, argument.size() - 2);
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
    bool inTitle = false;
    std::optional<HTMLLink> link;
    BlockBuilder blocks(doc.blocks_);
    std::vector<std::string> lists;  // "ul"/"ol" open around the text
    // Open elements with a handler: the clickable's index and how deep its tag nests.
    struct OpenClickable {
        std::size_t index;
        int depth;
    };
    std::vector<OpenClickable> open;
    std::size_t i = 0;
    auto addText = [&](std::string_view chunk) {
        std::string t = decodeEntities(chunk);
        for (auto& c : t)
            if (c == '\n') c = ' ';
        // A no-break space reads as a space.
        std::string clean;
        for (std::size_t k = 0; k < t.size(); ++k) {
            if (static_cast<unsigned char>(t[k]) == 0xC2 && k + 1 < t.size() && static_cast<unsigned char>(t[k + 1]) == 0xA0) {
                clean += ' ';
                ++k;
            } else {
                clean += t[k];
            }
        }
        if (inTitle) title += clean;
        else {
            raw += clean;
            blocks.text(clean);
        }
        if (link) link->text += clean;
        for (auto& o : open) doc.clickables_[o.index].text += clean;
    };
    while (i < html.size()) {
        auto lt = html.find('<', i);
        if (lt == std::string_view::npos) {
            addText(html.substr(i));
            break;
        }
        if (lt > i) addText(html.substr(i, lt - i));
        if (html.substr(lt, 4) == "<!--") {
            auto end = html.find("-->", lt + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        auto gt = html.find('>', lt);
        std::size_t nameStart = lt + 1;
        bool closing = nameStart < html.size() && html[nameStart] == '/';
        if (closing) ++nameStart;
        std::size_t nameEnd = nameStart;
        while (nameEnd < html.size() && (std::isalnum(static_cast<unsigned char>(html[nameEnd])) || html[nameEnd] == '!'))
            ++nameEnd;
        if (gt == std::string_view::npos || nameEnd == nameStart) {
            // A '<' that starts no tag is text.
            addText("<");
            i = lt + 1;
            continue;
        }
        std::string tag = lower(html.substr(nameStart, nameEnd - nameStart));
        std::string_view attrs = html.substr(nameEnd, gt - nameEnd);
        i = gt + 1;
        if (!closing && (tag == "script" || tag == "style")) {
            auto end = lower(html.substr(i)).find("</" + tag);
            if (tag == "style") {
                doc.hasStyle_ = true;
                doc.styleText_ += std::string(html.substr(i, end == std::string::npos ? std::string_view::npos : end));
                doc.styleText_ += '\n';
            }
            if (end == std::string::npos) {
                i = html.size();
            } else {
                auto close = html.find('>', i + end);
                i = close == std::string_view::npos ? html.size() : close + 1;
            }
            continue;
        }
        if (tag == "title") {
            inTitle = !closing;
            continue;
        }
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
            if (auto handler = attribute(attrs, "onclick")) {
                doc.clickables_.push_back(HTMLClickable{tag, *handler, {}});
                bool isVoid = tag == "img" || tag == "input" || tag == "br" || tag == "hr" || tag == "area" ||
                              (!attrs.empty() && attrs.back() == '/');
                if (isVoid) doc.clickables_.back().text = tidy(attribute(attrs, "alt").value_or(""));
                else open.push_back({doc.clickables_.size() - 1, 1});
            }
        if (tag == "a") {
            if (closing) blocks.href.reset();
            else if (auto href = attribute(attrs, "href")) blocks.href = *href;
            if (closing) {
                if (link) {
                    link->text = tidy(link->text);
                    doc.links_.push_back(std::move(*link));
                }
                link.reset();
            } else if (auto href = attribute(attrs, "href")) {
                if (link) {  // an unclosed link ends where the next begins
                    link->text = tidy(link->text);
                    doc.links_.push_back(std::move(*link));
                }
                link = HTMLLink{*href, {}};
            }
            continue;
        }
        if (tag == "form" && !closing) doc.forms_.push_back(attribute(attrs, "action").value_or(""));
        if (tag == "img" && !closing)
            if (auto alt = attribute(attrs, "alt")) addText(*alt);
        if (tag == "b" || tag == "strong") blocks.bold = std::max(0, blocks.bold + (closing ? -1 : 1));
        else if (tag == "i" || tag == "em") blocks.italic = std::max(0, blocks.italic + (closing ? -1 : 1));
        else if (tag == "br") blocks.lineBreak();
        else if (tag == "ul" || tag == "ol") {
            if (!closing) lists.push_back(tag);
            else if (!lists.empty()) lists.pop_back();
            blocks.start("", 0);
        } else if (tag == "li") {
            blocks.start(closing ? "" : "li", static_cast<int>(std::max<std::size_t>(lists.size(), 1)));
        } else if (isHeadingOrParagraph(tag) || tag == "body" || tag == "hr") {
            blocks.start(closing || tag == "body" || tag == "hr" ? "" : tag);
        }
        if (isBlock(tag)) {
            raw += '\n';
            for (auto& o : open) doc.clickables_[o.index].text += ' ';
        }
        else if (tag == "td" || tag == "th") raw += ' ';
    }
    if (link) {
        link->text = tidy(link->text);
        doc.links_.push_back(std::move(*link));
    }
    blocks.flush();
    for (auto& o : open) doc.clickables_[o.index].text = tidy(doc.clickables_[o.index].text);
    doc.title_ = tidy(title);
    doc.text_ = tidy(raw);
    return doc;
}

}  // namespace os
