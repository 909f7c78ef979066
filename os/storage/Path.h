#pragma once
// Path text helpers. Paths are plain "/"-separated texts; nothing here touches the disk.
#include <optional>
#include <string>
#include <string_view>

namespace os::path {

// `base` and `component` joined by exactly one "/". A component holding "/" names sub-folders
// ("a/b" under "/x" is "/x/a/b"). An empty side gives the other one.
std::string join(std::string_view base, std::string_view component);

// The path without one trailing "/" ("/x/" -> "/x", "/x//" -> "/x/"); "/" stays "/".
std::string removingTrailingSlash(std::string_view p);

// The last component ("/a/b.txt" -> "b.txt", "/a/b/" -> "b", "/" -> "/", "" -> "").
std::string lastComponent(std::string_view p);
// The path without its last component ("/a/b" -> "/a", "b" -> "", "/a" -> "/").
std::string deletingLastComponent(std::string_view p);

// The extension of the last component, without the dot ("b.tar.gz" -> "gz"); "" when it has
// none, including names that only start with a dot (".plist" -> "").
std::string extension(std::string_view p);
// The path without the extension of its last component ("/a/b.txt" -> "/a/b").
std::string deletingExtension(std::string_view p);
// The last component without its extension ("/a/b.txt" -> "b").
std::string nameWithoutExtension(std::string_view p);
// The path with "." and `ext` appended ("" leaves it as it is).
std::string appendingExtension(std::string_view p, std::string_view ext);

// "file://" and the absolute path, percent-encoded as UTF-8 ("/a b" -> "file:///a%20b").
// A relative path is taken from the current folder.
std::string fileURL(std::string_view p);
// The path of a "file://" URL text, percent-decoded; nullopt for any other text.
std::optional<std::string> pathFromFileURL(std::string_view url);
// `text` percent-encoded as UTF-8 bytes: unreserved bytes (A-Z a-z 0-9 - . _ ~) and those in
// `alsoKeep` stay, every other byte becomes "%XX" (upper-case hex).
std::string percentEncoded(std::string_view text, std::string_view alsoKeep = {});
// A path as is, or the path of a file URL text: for APIs that take either.
std::string pathFromPathOrURL(std::string_view pathOrURL);

}  // namespace os::path
