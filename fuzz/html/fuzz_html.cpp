// The web view's page reader, its style sheet reader and the sanitiser for service HTML on
// arbitrary bytes: none may crash; the text must be tidy (no blank lines, no spaces at either end
// of a line), blocks hold no empty runs, and sanitised markup keeps only listed elements, no
// handler, no unsafe address or style, and is its own sanitised form.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "os/ui/HTMLDocument.h"
#include "os/ui/HTMLSanitizer.h"
#include "os/ui/HTMLStyle.h"
#include "os/ui/HTMLTokenizer.h"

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

// An address as a URL parser reads its scheme: blanks and controls at the start gone, tabs and
// line breaks anywhere, lower-cased.
std::string urlForm(const std::string& address) {
    std::size_t start = 0;
    while (start < address.size() && static_cast<unsigned char>(address[start]) <= 0x20) ++start;
    std::string out;
    for (std::size_t i = start; i < address.size(); ++i)
        if (address[i] != '\t' && address[i] != '\n' && address[i] != '\r') out += address[i];
    return lowerCopy(out);
}

// A srcset's addresses in their URL form: each candidate's first word, split at commas
// outside parentheses.
std::vector<std::string> srcsetAddresses(const std::string& value) {
    std::vector<std::string> out;
    std::size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while (i < value.size()) {
        while (i < value.size() && (blank(value[i]) || value[i] == ',')) ++i;
        std::string address;
        while (i < value.size() && !blank(value[i])) address += value[i++];
        bool ended = !address.empty() && address.back() == ',';
        while (!address.empty() && address.back() == ',') address.pop_back();
        if (!address.empty()) out.push_back(urlForm(address));
        if (ended) continue;
        int depth = 0;
        while (i < value.size() && (value[i] != ',' || depth > 0)) {
            depth += value[i] == '(' ? 1 : value[i] == ')' && depth > 0 ? -1 : 0;
            ++i;
        }
    }
    return out;
}

// The sanitiser's output read again as a browser reads it: only listed elements, no handler, no
// address of an unsafe scheme, no style value that could run or load anything; and sanitising
// it again changes nothing.
void checkSanitized(const std::string& html) {
    static const char* const kKept[] = {"h1", "h2", "h3", "h4", "h5", "h6", "p", "br", "hr", "blockquote", "div",
                                        "span", "ul", "ol", "li", "dl", "dt", "dd", "b", "strong", "i", "em", "u",
                                        "small", "sub", "sup", "a", "img"};
    os::HTMLTokenizer tokenizer(html);
    os::HTMLToken token;
    while (tokenizer.next(token)) {
        if (token.kind == os::HTMLToken::Kind::Comment) std::abort();
        if (token.kind != os::HTMLToken::Kind::StartTag && token.kind != os::HTMLToken::Kind::EndTag) continue;
        bool kept = false;
        for (const char* k : kKept) kept = kept || token.name == k;
        if (!kept) std::abort();
        for (const auto& a : token.attributes) {
            if (a.name.rfind("on", 0) == 0) std::abort();
            std::string compact;
            for (char c : a.value)
                if (static_cast<unsigned char>(c) > 0x20) compact += c;
            compact = lowerCopy(compact);
            std::vector<std::string> addresses;
            if (a.name == "href" || a.name == "src") addresses.push_back(urlForm(a.value));
            if (a.name == "srcset") addresses = srcsetAddresses(a.value);
            for (const char* scheme : {"javascript:", "vbscript:", "data:"}) {
                for (const auto& address : addresses)
                    if (address.rfind(scheme, 0) == 0) std::abort();
                if (a.name == "style" && compact.find(scheme) != std::string::npos) std::abort();
            }
            if (a.name == "style" && compact.find("expression(") != std::string::npos && compact.find('\\') == std::string::npos &&
                compact.find("/*") == std::string::npos)
                std::abort();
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
