#pragma once
// A parsed URL. Parsing is strict (RFC 3986, with "[" and "]" also allowed outside the host):
// a space, a control or non-ASCII character, one of  " < > \ ^ ` { | } , a second "#", or a "%"
// not followed by two hex digits makes the text fail to parse (nullptr), and so does a bracketed
// host that is not an IPv6 address (with an optional "%25" zone) or an IPvFuture literal.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/base/Object.h"

namespace os {

class URL : public Object {
public:
    // nullptr when the text is not a valid URL (absolute or relative reference).
    static Ref<URL> URLWithString(std::string_view text);
    // The text resolved against `base` (RFC 3986 section 5); nullptr when either part is invalid.
    static Ref<URL> URLWithStringRelativeToURL(std::string_view text, const Ref<URL>& base);
    // "file://" + the absolute path, percent-encoded where needed. A relative path is taken
    // from the current directory. `isDirectory` adds a trailing "/".
    static Ref<URL> fileURLWithPath(std::string_view path, bool isDirectory = false);

    // True when the text parses.
    static bool isValid(std::string_view text);
    // Decodes %XX escapes; nullopt when an escape is malformed or the result is not valid UTF-8.
    static std::optional<std::string> percentDecode(std::string_view text);

    // The full text: as given for a parsed URL, the resolved text for a relative one.
    const std::string& absoluteString() const { return text_; }
    // Empty when there is none. Scheme and host compare case-insensitively; scheme() is lower case.
    const std::string& scheme() const { return scheme_; }
    // Host without the IPv6 brackets, percent-decoded; empty when there is no authority.
    std::string host() const;
    // The port, 0 when absent.
    int port() const { return port_.value_or(0); }
    bool hasPort() const { return port_.has_value(); }
    std::string user() const;
    std::string password() const;
    // Percent-decoded path, without a trailing "/" unless the path is "/" itself.
    std::string path() const;
    // The path as written (still percent-encoded, trailing "/" kept).
    const std::string& percentEncodedPath() const { return path_; }
    // Query and fragment as written (not decoded); nullopt when absent, "" when empty.
    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }
    // Path plus "?query": what goes on an HTTP request line ("/" when the path is empty).
    std::string requestTarget() const;
    // scheme://authority
    std::string origin() const;

    // "/a/b/c.png" -> {"/", "a", "b", "c.png"}; decoded.
    std::vector<std::string> pathComponents() const;
    std::string lastPathComponent() const;
    std::string pathExtension() const;

    bool isFileURL() const { return scheme_ == "file"; }
    bool isAbsolute() const { return !scheme_.empty(); }
    bool hasAuthority() const { return hasAuthority_; }

    // A new URL with "/component" appended to the path (the component is percent-encoded).
    Ref<URL> URLByAppendingPathComponent(std::string_view component) const;
    // This URL without its fragment.
    Ref<URL> URLByRemovingFragment() const;
    // The text of this URL without its fragment (no parse).
    std::string absoluteStringWithoutFragment() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override { return text_; }
    std::string className() const override { return "URL"; }

    // Implementation detail, public for make<>.
    URL() = default;

private:
    static Ref<URL> parse(std::string_view text);

    std::string text_;
    std::string scheme_;
    bool hasAuthority_ = false;
    std::string userInfo_;
    std::string host_;  // as written (brackets removed)
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

}  // namespace os
