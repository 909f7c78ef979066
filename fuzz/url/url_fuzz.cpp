// The URL parser on arbitrary bytes: it must not crash, and whatever it accepts must read back
// the same and resolve to something that parses too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "os/net/URL.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!data) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto url = os::URL::URLWithString(text);
    static const auto base = os::URL::URLWithString("http://a/b/c/d;p?q");
    auto resolved = os::URL::URLWithStringRelativeToURL(text, base);
    if (!url) return 0;
    if (url->absoluteString() != text) std::abort();
    auto again = os::URL::URLWithString(url->absoluteString());
    if (!again || !again->isEqual(*url)) std::abort();
    (void)url->host();
    (void)url->port();
    (void)url->user();
    (void)url->password();
    (void)url->path();
    (void)url->query();
    (void)url->fragment();
    (void)url->requestTarget();
    (void)url->pathComponents();
    (void)url->pathExtension();
    (void)os::URL::percentDecode(text);
    if (url->isAbsolute() && url->URLByRemovingFragment() == nullptr) std::abort();
    (void)url->URLByAppendingPathComponent(text);
    if (!resolved) std::abort();  // a valid reference always resolves against a valid base
    if (!os::URL::URLWithString(resolved->absoluteString())) std::abort();
    (void)os::URL::URLWithStringRelativeToURL("../x?y#z", url);
    return 0;
}
