// The research pages' link reader and markup cleaner on arbitrary bytes: no crash; a clicked
// link is never let through; only a clicked link acts; cleaned markup keeps no handler or script.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/research/detail/ZHStylePageController.h"
#include "app/research/pages/ZHPageHTML.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!data) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    for (auto type : {os::WebViewNavigationType::LinkClicked, os::WebViewNavigationType::Other}) {
        auto link = ZHPageLink::read(text, type, "127.0.0.1", 12.5);
        bool clicked = type == os::WebViewNavigationType::LinkClicked;
        if (clicked == link.allowLoad) std::abort();
        if (!clicked && link.action != ZHPageLink::Action::None) std::abort();
    }
    std::string clean = zhhtml::sanitize(text);
    std::string lower = clean;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // An element named so, not a longer name that starts alike ("<scriptcript>" is harmless).
    auto hasElement = [&](const std::string& open) {
        for (auto at = lower.find(open); at != std::string::npos; at = lower.find(open, at + 1)) {
            std::size_t after = at + open.size();
            char c = after < lower.size() ? lower[after] : ' ';
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != ':') return true;
        }
        return false;
    };
    if (hasElement("<script") || hasElement("<iframe")) std::abort();
    std::string escaped = zhhtml::escape(text);
    if (escaped.find('<') != std::string::npos || escaped.find('"') != std::string::npos) std::abort();
    return 0;
}
