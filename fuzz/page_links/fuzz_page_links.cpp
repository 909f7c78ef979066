// The research pages' link reader and text escaping on arbitrary bytes: no crash; a clicked link
// is never let through; only a clicked link acts; escaped text holds no markup.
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
    std::string escaped = zhhtml::escape(text);
    if (escaped.find('<') != std::string::npos || escaped.find('"') != std::string::npos) std::abort();
    return 0;
}
