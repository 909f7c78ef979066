// The web view's page reader on arbitrary bytes: it must not crash, and its text must be tidy
// (no blank lines, no spaces at either end of a line), whatever the markup.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "os/ui/HTMLDocument.h"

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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!data) return 0;
    auto doc = os::HTMLDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    checkTidy(doc.text());
    checkTidy(doc.title());
    for (const auto& link : doc.links()) checkTidy(link.text);
    return 0;
}
