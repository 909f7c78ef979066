/*
 * Supplies the pieces that the research pages join into their HTML strings. A resource or address
 * that cannot be used becomes an empty string, so callers can append the result without a check.
 */
#include "app/research/pages/ZHPageHTML.h"

#include "app/core/StringHTML.h"
#include "os/base/Log.h"
#include "os/net/URL.h"
#include "os/storage/Bundle.h"

namespace zhhtml {

std::string escape(const std::string& text) { return stringByEscapingHTML(text); }

std::string bundleText(const std::string& name, const std::string& type, const std::string& what) {
    auto bundle = os::Bundle::mainBundle();
    auto path = bundle->pathForResource(name, type);
    os::Error error;
    // A missing path skips the read, and the log line below then names the file instead of quoting
    // the error.
    auto text = path ? os::Bundle::stringWithContentsOfFile(*path, &error) : std::nullopt;
    if (!text) {
        os::log(os::LogLevel::Error, what + " " + (path ? error.description() : name + "." + type + " is missing"));
        return {};
    }
    return *text;
}

std::string bundleFileURL(const std::string& name, const std::string& type) {
    auto url = os::Bundle::mainBundle()->URLForResource(name, type);
    return url ? escape(*url) : std::string();
}

std::string webAddress(const std::optional<std::string>& address) {
    if (!address) return {};
    auto url = os::URL::URLWithString(*address);
    // A relative or ftp address ends here as ""; an accepted one keeps its own spelling apart from
    // the escaping.
    if (!url || (url->scheme() != "http" && url->scheme() != "https")) return {};
    return escape(*address);
}

}  // namespace zhhtml
