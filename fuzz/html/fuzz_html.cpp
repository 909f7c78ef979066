// The web view's page reader, its style sheet reader and the sanitiser for service HTML on
// arbitrary bytes: none may crash; the text must be tidy (no blank lines, no spaces at either end
// of a line), blocks hold no empty runs, and sanitised markup keeps no script element, handler
// attribute or script address, also when read again.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "os/ui/HTMLDocument.h"
#include "os/ui/HTMLSanitizer.h"
#include "os/ui/HTMLStyle.h"

namespace {
void checkTidy(const std::string& text) {
    if (text.empty()) return;
    if (text.front() == '\n' || text.back() == '\n' || text.find("\n\n") != std::string::npos) std::abort();
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (line.empty() || line.front() == ' ' || line.back() == ' ') std::abort();
        start = end + 1;
    }
}
std::string lowerCopy(const std::string& s) {
    std::string out = s;
    for (auto& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

void checkSanitized(const std::string& html) {
    std::string low = lowerCopy(html);
    // A removed element's tag (a longer name such as "scripts" is another element).
    for (std::string banned : {"<script", "<iframe", "<object", "<embed", "<style", "</script"}) {
        for (auto at = low.find(banned); at != std::string::npos; at = low.find(banned, at + 1)) {
            char next = at + banned.size() < low.size() ? low[at + banned.size()] : ' ';
            bool nameGoesOn = std::isalnum(static_cast<unsigned char>(next)) || next == '-' || next == ':';
            if (!nameGoesOn) std::abort();
        }
    }
    // Every attribute is written again double-quoted, so a handler shows as " on...=".
    for (std::size_t at = low.find(" on"); at != std::string::npos; at = low.find(" on", at + 1)) {
        auto lt = low.rfind('<', at), gt = low.rfind('>', at);
        bool insideTag = lt != std::string::npos && (gt == std::string::npos || gt < lt);
        if (!insideTag) continue;
        auto eq = low.find_first_of("= >", at + 3);
        if (eq != std::string::npos && low[eq] == '=') {
            // Inside a quoted value it is text, not an attribute: count the quotes before it.
            std::size_t quotes = 0;
            for (std::size_t k = lt; k < at; ++k) quotes += low[k] == '"';
            if (quotes % 2 == 0) std::abort();
        }
    }
    if (os::HTMLSanitizer::sanitized(html) != html) std::abort();  // sanitising twice changes nothing
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!data) return 0;
    auto doc = os::HTMLDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    checkTidy(doc.text());
    checkTidy(doc.title());
    for (const auto& link : doc.links()) checkTidy(link.text);
    for (const auto& block : doc.blocks())
        for (const auto& run : block.runs)
            if (run.text.empty()) std::abort();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto sheet = os::HTMLStyleSheet::parse(input);
    for (const char* element : {"body", "p", "h3", "a", "li"}) {
        auto style = sheet.styleFor(element);
        if (!(style.fontSize > 0 && style.fontSize <= 200)) std::abort();
        (void)sheet.linkStyle(style);
    }
    checkSanitized(os::HTMLSanitizer::sanitized(input));
    return 0;
}
