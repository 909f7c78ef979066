#include "app/research/pages/ZHPageHTML.h"

#include <algorithm>
#include <cctype>

#include "os/base/Log.h"
#include "os/net/URL.h"
#include "os/storage/Bundle.h"

namespace zhhtml {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':'; }

bool dangerousElement(const std::string& name) {
    static const char* kNames[] = {"script", "style", "iframe", "object", "embed"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; });
}

// A "javascript:" address, whatever blanks and control characters are put in it.
bool scriptAddress(const std::string& value) {
    std::string compact;
    for (char c : value)
        if (static_cast<unsigned char>(c) > 0x20) compact += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return compact.find("javascript:") != std::string::npos || compact.find("vbscript:") != std::string::npos;
}

// The end of the tag that starts at `open` ('<'), quotes respected; npos when unterminated.
std::size_t tagEnd(const std::string& s, std::size_t open) {
    char quote = 0;
    for (std::size_t i = open + 1; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string::npos;
}

// Rebuilds a start tag's inside ("a href='x' onclick='y'") without unsafe attributes.
std::string cleanTag(const std::string& inside) {
    std::size_t i = 0;
    while (i < inside.size() && isNameChar(inside[i])) ++i;
    std::string out = inside.substr(0, i);
    bool selfClosing = false;
    while (i < inside.size()) {
        while (i < inside.size() && (std::isspace(static_cast<unsigned char>(inside[i])) || inside[i] == '/')) {
            if (inside[i] == '/') selfClosing = true;
            ++i;
        }
        std::size_t start = i;
        while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i])) && inside[i] != '=' &&
               inside[i] != '/' )
            ++i;
        std::string name = inside.substr(start, i - start);
        if (name.empty()) {
            if (i < inside.size()) ++i;
            continue;
        }
        selfClosing = false;
        std::string value;
        bool hasValue = false;
        while (i < inside.size() && std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
        if (i < inside.size() && inside[i] == '=') {
            hasValue = true;
            ++i;
            while (i < inside.size() && std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
            if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
                char q = inside[i++];
                std::size_t end = inside.find(q, i);
                if (end == std::string::npos) end = inside.size();
                value = inside.substr(i, end - i);
                i = end < inside.size() ? end + 1 : end;
            } else {
                std::size_t vs = i;
                while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
                value = inside.substr(vs, i - vs);
            }
        }
        std::string key = lower(name);
        if (key.rfind("on", 0) == 0 || !std::all_of(key.begin(), key.end(), isNameChar)) continue;
        if (hasValue && scriptAddress(value)) continue;
        out += " " + key;
        if (hasValue) out += "=\"" + escape(value) + "\"";
    }
    if (selfClosing) out += "/";
    return out;
}

}  // namespace

std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string sanitize(const std::string& s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t open = s.find('<', i);
        if (open == std::string::npos) {
            out += s.substr(i);
            break;
        }
        out += s.substr(i, open - i);
        if (s.compare(open, 4, "<!--") == 0) {
            std::size_t end = s.find("-->", open + 4);
            i = end == std::string::npos ? s.size() : end + 3;
            continue;
        }
        char next = open + 1 < s.size() ? s[open + 1] : ' ';
        if (!std::isalpha(static_cast<unsigned char>(next)) && next != '/' && next != '!' && next != '?') {
            out += "&lt;";  // a lone "<" is text
            i = open + 1;
            continue;
        }
        std::size_t close = tagEnd(s, open);
        if (close == std::string::npos) {  // an unterminated tag is dropped with the rest
            break;
        }
        std::string inside = s.substr(open + 1, close - open - 1);
        bool closing = !inside.empty() && inside[0] == '/';
        std::size_t n = closing ? 1 : 0;
        std::size_t nameEnd = n;
        while (nameEnd < inside.size() && isNameChar(inside[nameEnd])) ++nameEnd;
        std::string name = lower(inside.substr(n, nameEnd - n));
        i = close + 1;
        if (name.empty()) {
            if (!inside.empty() && (inside[0] == '!' || inside[0] == '?')) continue;  // declarations
            out += "&lt;";
            i = open + 1;
            continue;
        }
        if (dangerousElement(name)) {
            if (!closing && (inside.empty() || inside.back() != '/')) {
                // Everything up to the element's end tag goes with it.
                std::string rest = lower(s.substr(i));
                std::size_t endTag = rest.find("</" + name);
                if (endTag == std::string::npos) {
                    i = s.size();
                } else {
                    std::size_t endClose = s.find('>', i + endTag);
                    i = endClose == std::string::npos ? s.size() : endClose + 1;
                }
            }
            continue;
        }
        if (closing) out += "</" + name + ">";
        else out += "<" + cleanTag(inside) + ">";
    }
    return out;
}

std::string bundleText(const std::string& name, const std::string& type, const std::string& what) {
    auto bundle = os::Bundle::mainBundle();
    auto path = bundle->pathForResource(name, type);
    os::Error error;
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
    if (!url || (url->scheme() != "http" && url->scheme() != "https")) return {};
    return escape(*address);
}

}  // namespace zhhtml
