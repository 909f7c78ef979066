#pragma once
// What the research pages put into their HTML: service texts escaped and the bundle's style
// sheets and script (service markup goes through os::HTMLSanitizer).
#include <optional>
#include <string>

namespace zhhtml {

// "&", "<", ">", double and single quote as entities; fit for text and quoted attributes.
std::string escape(const std::string& text);
inline std::string escape(const std::optional<std::string>& text) { return escape(text.value_or("")); }
// The UTF-8 text of a bundle resource, "" (logged as `what`) when it cannot be read.
std::string bundleText(const std::string& name, const std::string& type, const std::string& what);
// The file address of a bundle resource, "" when it is missing.
std::string bundleFileURL(const std::string& name, const std::string& type);
// An http or https address, escaped for an attribute; "" for anything else.
std::string webAddress(const std::optional<std::string>& address);

}  // namespace zhhtml
