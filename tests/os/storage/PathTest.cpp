/*
 * Pins down how paths are joined, split and turned into file URLs and back, by comparing exact
 * strings. The two URL directions mirror each other, so an encoded path decodes to the text it
 * came from, and a URL that cannot name a local file gives nullopt.
 */
#include <gtest/gtest.h>

#include "os/storage/Path.h"

using namespace os;

TEST(PathTest, JoinMakesSubFoldersAndAvoidsDoubleSlashes) {
    EXPECT_EQ(path::join("/x", "a/b"), "/x/a/b");
    EXPECT_EQ(path::join("/x/", "/a"), "/x/a");
    EXPECT_EQ(path::join("/", "a"), "/a");
    EXPECT_EQ(path::join("", "a"), "a");
    EXPECT_EQ(path::join("/x", ""), "/x");
}

TEST(PathTest, ComponentsAndExtensions) {
    // An extension needs a name before its dot and text after it: ".plist" and "name." have none
    // and keep their dots, while "b.tar.gz" gives up only "gz". A trailing slash adds no empty
    // component, so "/a/b/" splits like "/a/b".
    struct Case {
        const char* path;
        const char* last;
        const char* ext;
        const char* stem;
        const char* withoutExt;
        const char* parent;
    } cases[] = {
        {"/a/b.txt", "b.txt", "txt", "b", "/a/b", "/a"},
        {"/a/b.tar.gz", "b.tar.gz", "gz", "b.tar", "/a/b.tar", "/a"},
        {"/a/b/", "b", "", "b", "/a/b", "/a"},
        {"/a.d/b", "b", "", "b", "/a.d/b", "/a.d"},
        {"/a/.plist", ".plist", "", ".plist", "/a/.plist", "/a"},
        {"name.", "name.", "", "name.", "name.", ""},
        {"/", "/", "", "/", "/", "/"},
        {"", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(path::lastComponent(c.path), c.last);
        EXPECT_EQ(path::extension(c.path), c.ext);
        EXPECT_EQ(path::nameWithoutExtension(c.path), c.stem);
        EXPECT_EQ(path::deletingExtension(c.path), c.withoutExt);
        EXPECT_EQ(path::deletingLastComponent(c.path), c.parent);
    }
}

TEST(PathTest, RemovesOnlyOneTrailingSlash) {
    EXPECT_EQ(path::removingTrailingSlash("/x/"), "/x");
    EXPECT_EQ(path::removingTrailingSlash("/x//"), "/x/");
    EXPECT_EQ(path::removingTrailingSlash("/x"), "/x");
    // The root keeps its slash, since removing it would leave an empty path.
    EXPECT_EQ(path::removingTrailingSlash("/"), "/");
}

TEST(PathTest, FileURLsEncodeAndDecode) {
    EXPECT_EQ(path::fileURL("/var/app/A b/c%d#e.png"), "file:///var/app/A%20b/c%25d%23e.png");
    // Escaping works on UTF-8 bytes, so the one letter C3 A9 becomes two escapes.
    EXPECT_EQ(path::fileURL("/r\xC3\xA9s"), "file:///r%C3%A9s");
    EXPECT_EQ(path::pathFromFileURL("file:///var/app/A%20b/c%25d%23e.png"), "/var/app/A b/c%d#e.png");
    EXPECT_EQ(path::pathFromFileURL("file://localhost/x"), "/x");
    EXPECT_EQ(path::pathFromFileURL("http://x/y"), std::nullopt);
    EXPECT_EQ(path::pathFromFileURL("file://host/x"), std::nullopt);
    // A decoded NUL would end a C string early, so the whole URL is refused.
    EXPECT_EQ(path::pathFromFileURL("file:///a%00b"), std::nullopt);
    EXPECT_EQ(path::pathFromFileURL("file:///a%zz"), std::nullopt);
    EXPECT_EQ(path::pathFromPathOrURL("/plain/path"), "/plain/path");
}
