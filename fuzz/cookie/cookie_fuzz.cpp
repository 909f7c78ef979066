// The Set-Cookie parser and the cookie date reader on arbitrary bytes; accepted cookies must go
// through a store and back into a Cookie header.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "os/net/HTTPCookie.h"
#include "os/net/HTTPCookieStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!data) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    static const auto url = os::URL::URLWithString("https://www.example.com/shop/cart?x=1");
    const double now = 1768478400.0;
    (void)os::HTTPCookie::parseCookieDate(text);
    auto cookie = os::HTTPCookie::parseSetCookie(text, *url, now);
    if (!cookie) return 0;
    if (cookie->name().empty() || cookie->domain().empty() || cookie->path().empty() || cookie->path()[0] != '/')
        std::abort();
    os::HTTPCookieStorage store;
    store.setCookie(cookie);
    std::string header = os::HTTPCookie::cookieHeaderValue(store.cookiesForURL(*url));
    if (header.find('\n') != std::string::npos || header.find('\r') != std::string::npos) std::abort();
    (void)cookie->description();
    return 0;
}
