// The web view's onclick reading on arbitrary bytes, as a handler and inside a page: it must not
// crash, and what it reads must be one form or the other.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "os/ui/HTMLDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!data) return 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto read = os::HTMLDocument::readOnclick(text)) {
        if (read->location && !read->function.empty()) std::abort();
        if (!read->location && read->function.empty()) std::abort();
    }
    auto doc = os::HTMLDocument::parse(text);
    for (const auto& c : doc.clickables()) (void)os::HTMLDocument::readOnclick(c.onclick);
    return 0;
}
