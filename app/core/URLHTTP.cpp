/*
 * Finds a query parameter by scanning the URL's text from one separator to the next, without
 * splitting it into a list first.
 */
#include "app/core/URLHTTP.h"

std::optional<std::string> valueForParameter(const os::URL& url, std::string_view name) {
    return valueForParameter(std::string_view(url.absoluteString()), name);
}

std::optional<std::string> valueForParameter(std::string_view text, std::string_view name) {
    std::size_t question = text.find('?');
    if (question == std::string_view::npos) return std::nullopt;
    std::string_view query = text.substr(question);
    std::size_t pos = 0;  // at a "?" or "&" that begins a parameter
    while (pos < query.size()) {
        std::string_view parameter = query.substr(pos + 1);
        // Requiring "=" right after the name keeps «id» from matching «idx=1».
        if (parameter.starts_with(name) && parameter.size() > name.size() && parameter[name.size()] == '=') {
            std::string_view value = parameter.substr(name.size() + 1);
            // Without a further "&", find gives npos and substr keeps the whole rest.
            value = value.substr(0, value.find('&'));
            // The first match decides: «?id=&id=7» gives nullopt, not «7».
            if (value.empty()) return std::nullopt;
            return std::string(value);
        }
        std::size_t next = query.find('&', pos + 1);
        if (next == std::string_view::npos) break;
        pos = next;
    }
    return std::nullopt;
}
