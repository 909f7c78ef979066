/*
 * Takes path texts apart, joins them, and converts them to and from file URLs. The component and
 * extension functions drop trailing slashes before they look for the last "/" or ".", so a folder
 * path gives the same answer with or without them. Dot components such as ".." are kept as
 * ordinary text. fileURL and pathFromFileURL are a pair: the first escapes the bytes that the
 * second would take for a query, a fragment or an escape.
 */
#include "os/storage/Path.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace os::path {

// A leading "/" does not make the component absolute: "/x//" and "//a" give "/x/a".
std::string join(std::string_view base, std::string_view component) {
    if (base.empty()) return std::string(component);
    if (component.empty()) return std::string(base);
    std::string out(base);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    while (!component.empty() && component.front() == '/') component.remove_prefix(1);
    // A root base already ends in the separator, so "/" and "a" give "/a", not "//a".
    if (out != "/") out += '/';
    out += component;
    return out;
}

std::string removingTrailingSlash(std::string_view p) {
    if (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    return std::string(p);
}

std::string lastComponent(std::string_view p) {
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    if (p == "/") return "/";
    auto slash = p.rfind('/');
    return std::string(slash == std::string_view::npos ? p : p.substr(slash + 1));
}

std::string deletingLastComponent(std::string_view p) {
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    if (p == "/") return "/";
    auto slash = p.rfind('/');
    // An empty result means that the path names no folder, while "/" below means that the folder
    // is the root.
    if (slash == std::string_view::npos) return "";
    if (slash == 0) return "/";
    return std::string(p.substr(0, slash));
}

namespace {
// Position of the extension's dot in the last component of `p`, or npos.
std::size_t extensionDot(std::string_view p) {
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    auto slash = p.rfind('/');
    std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    auto dot = p.rfind('.');
    // The dot must lie after the first character of the last component and before the path's last
    // character. In "/a/b.txt" the component starts at 3 and the dot is at 4, so 4 is returned;
    // "/a.d/c", ".plist" and "b." have none.
    if (dot == std::string_view::npos || dot <= start || dot + 1 >= p.size()) return std::string_view::npos;
    return dot;
}
}  // namespace

std::string extension(std::string_view p) {
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    // extensionDot trims its own copy of the view. Without the same trim here, "/a/b.txt/" would
    // give "txt/".
    auto dot = extensionDot(p);
    return dot == std::string_view::npos ? std::string() : std::string(p.substr(dot + 1));
}

std::string deletingExtension(std::string_view p) {
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    // Just the last extension goes, so "b.tar.gz" becomes "b.tar". Trailing slashes are dropped
    // even when there is no extension.
    auto dot = extensionDot(p);
    return std::string(dot == std::string_view::npos ? p : p.substr(0, dot));
}

std::string nameWithoutExtension(std::string_view p) { return deletingExtension(lastComponent(p)); }

std::string appendingExtension(std::string_view p, std::string_view ext) {
    // The slash goes first so that "/x/" with "txt" gives "/x.txt", not "/x/.txt".
    std::string out = removingTrailingSlash(p);
    if (!ext.empty()) {
        out += '.';
        out += ext;
    }
    return out;
}

std::string fileURL(std::string_view p) {
    std::string absolute(p);
    if (absolute.empty() || absolute.front() != '/') {
        std::error_code ec;
        auto cwd = std::filesystem::current_path(ec);
        // An empty path gives the current folder itself. If that folder cannot be found, the path
        // is taken from "/".
        absolute = join(ec ? std::string("/") : cwd.string(), absolute);
    }
    // "%", "?" and "#" are not in the kept set, so they are escaped and pathFromFileURL gives them
    // back as part of the path.
    return "file://" + percentEncoded(absolute, "/!$&'()*+,;=:@");
}

std::string percentEncoded(std::string_view text, std::string_view alsoKeep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps the shift and the table index in range for bytes above 7F: C3 A9
    // becomes "%C3%A9".
    for (unsigned char c : text) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~' ||
                    (c != 0 && alsoKeep.find(static_cast<char>(c)) != std::string_view::npos);
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> pathFromFileURL(std::string_view url) {
    constexpr std::string_view scheme = "file://";
    if (url.size() < scheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return std::nullopt;
    url.remove_prefix(scheme.size());
    // An authority of "localhost" (or none) is the only one a file URL may carry here.
    if (url.substr(0, 9) == "localhost") url.remove_prefix(9);
    if (url.empty() || url.front() != '/') return std::nullopt;
    // Cut before decoding, so an escaped "%3F" stays in the path as "?" while a bare "?" ends it.
    auto cut = url.find_first_of("?#");
    if (cut != std::string_view::npos) url = url.substr(0, cut);
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size()) {
            int h = hexValue(url[i + 1]), l = hexValue(url[i + 2]);
            if (h >= 0 && l >= 0) {
                char c = static_cast<char>(h * 16 + l);
                // "%00" is refused because a zero byte would end the path early wherever it is
                // used as a C string.
                if (c == '\0') return std::nullopt;
                out += c;
                i += 2;
                continue;
            }
        }
        // Reached when two hex digits do not follow the "%"; the whole URL is refused, not copied
        // as it stands.
        if (url[i] == '%') return std::nullopt;
        out += url[i];
    }
    return out;
}

std::string pathFromPathOrURL(std::string_view pathOrURL) {
    // A malformed file URL also comes back unchanged, as if it were a path.
    if (auto p = pathFromFileURL(pathOrURL)) return *p;
    return std::string(pathOrURL);
}

}  // namespace os::path
