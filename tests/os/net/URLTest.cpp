/*
 * Pins down how URL text is parsed, taken apart, resolved against a base, and escaped. Text that
 * breaks the grammar yields a null pointer and no partly filled object, so the refusal tests
 * compare with nullptr and the others look at the accessors. The original text is kept as given;
 * decoding and lower-casing happen in the accessors, and equality goes by that text.
 */
#include "os/net/URL.h"

#include <gtest/gtest.h>

namespace os {
namespace {

TEST(URLTest, RejectsTextsTheParserMustRefuse) {
    // A percent sign needs two hex digits after it, in the query as well as in the path. The port
    // must be all digits and fit 16 bits, so 99999 is over the top value of 65535.
    const char* bad[] = {
        "",
        "http://host/a b",          // space
        "http://host/a\tb",         // control
        "http://host/caf\xC3\xA9",  // non-ASCII
        "http://host/a\"b", "http://host/<a>", "http://host/a\\b", "http://host/a^b", "http://host/a`b",
        "http://host/{a}", "http://host/a|b",
        "http://host/%", "http://host/%2", "http://host/%zz", "http://host/?q=%G1",
        "http://host/#a#b",          // second fragment mark
        "http://ho st/", "http://host:12ab/", "http://host:99999/", "http://[::1/", "http://[zz]/",
        "1a:b",                      // relative reference whose first segment holds ":"
    };
    for (const char* text : bad) EXPECT_EQ(URL::URLWithString(text), nullptr) << text;
}

TEST(URLTest, IPv6LiteralsFollowTheAddressGrammar) {
    // An address has eight groups of one to four hex digits, and "::" may stand in once for
    // missing groups. A dotted tail must come last, with four numbers up to 255 and no leading
    // zero. A zone needs "%25" followed by a name.
    const char* bad[] = {
        "http://[0::0::0]/", "http://[:]/", "http://[]/", "http://[:::]/", "http://[1:2:3:4:5:6:7:8:9]/",
        "http://[1:2:3:4:5:6:7]/", "http://[12345::]/", "http://[1::2:]/", "http://[:1::2]/",
        "http://[::1.2.3]/", "http://[::1.2.3.256]/", "http://[::01.2.3.4]/", "http://[1.2.3.4::]/",
        "http://[::1%]/", "http://[::1%en0]/", "http://[::1%25]/", "http://[g::1]/", "http://[::1.2.3.4.5]/",
    };
    for (const char* text : bad) EXPECT_EQ(URL::URLWithString(text), nullptr) << text;
    const char* good[] = {
        "http://[::]/", "http://[::1]/", "http://[1:2:3:4:5:6:7:8]/", "http://[1:2:3:4:5:6:7::]/",
        "http://[::2:3:4:5:6:7:8]/", "http://[fe80::1%25en0]/", "http://[::ffff:192.0.2.1]/",
        "http://[1:2:3:4:5:6:1.2.3.4]/", "http://[ABCD:ef01::]:8080/", "http://[v1.x:y]/",
    };
    for (const char* text : good) EXPECT_NE(URL::URLWithString(text), nullptr) << text;
}

TEST(URLTest, AcceptsBracketsSecondQuestionMarkAndSubDelims) {
    // Brackets are accepted outside the host too, and a second "?" is plain query text. "%7C" is
    // the escaped form of the bar that is refused when written raw.
    const char* good[] = {
        "http://host/a?x[]=1&y[k]=2", "http://host/[a]", "http://host/a?b?c", "http://host/?q=a:b;c",
        "http://host/?v=%7C(x)", "tel:555-1234", "/relative/path", "style://12345", "http://[::1]:8080/x",
        "mailto:someone@example.com", "http://host/a#frag?x/y",
    };
    for (const char* text : good) EXPECT_NE(URL::URLWithString(text), nullptr) << text;
}

TEST(URLTest, Accessors) {
    auto u = URL::URLWithString("HTTP://user:pw@Example.com:8080/a/b%20c/d.json?x=1&y=[2]?z#top");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->absoluteString(), "HTTP://user:pw@Example.com:8080/a/b%20c/d.json?x=1&y=[2]?z#top");
    // The scheme is lower-cased here, while the full text above and the host below keep their
    // case.
    EXPECT_EQ(u->scheme(), "http");
    EXPECT_EQ(u->host(), "Example.com");
    EXPECT_EQ(u->port(), 8080);
    EXPECT_EQ(u->user(), "user");
    EXPECT_EQ(u->password(), "pw");
    // The path is decoded, and the percent-encoded form beside it keeps "%20".
    EXPECT_EQ(u->path(), "/a/b c/d.json");
    EXPECT_EQ(u->percentEncodedPath(), "/a/b%20c/d.json");
    // The query runs from the first "?" to the "#", so the second "?" belongs to it.
    EXPECT_EQ(u->query(), "x=1&y=[2]?z");
    EXPECT_EQ(u->fragment(), "top");
    EXPECT_EQ(u->lastPathComponent(), "d.json");
    EXPECT_EQ(u->pathExtension(), "json");
    // The leading slash is a component of its own, and each component is decoded.
    EXPECT_EQ(u->pathComponents(), (std::vector<std::string>{"/", "a", "b c", "d.json"}));

    auto bare = URL::URLWithString("http://host");
    // Port 0 stands for no port in the text; hasPort() tells the two apart.
    EXPECT_EQ(bare->port(), 0);
    EXPECT_FALSE(bare->hasPort());
    EXPECT_EQ(bare->path(), "");
    EXPECT_EQ(bare->query(), std::nullopt);
    // An HTTP request line can't have an empty target, so an empty path becomes "/".
    EXPECT_EQ(bare->requestTarget(), "/");

    auto v6 = URL::URLWithString("http://[::1]:81/");
    // The brackets belong to the URL text, not to the host.
    EXPECT_EQ(v6->host(), "::1");
    EXPECT_EQ(v6->port(), 81);

    auto image = URL::URLWithString("image://index/x/y/s/");
    EXPECT_EQ(image->host(), "index");
    // path() drops the trailing slash that the text has.
    EXPECT_EQ(image->path(), "/x/y/s");
    EXPECT_EQ(image->pathComponents(), (std::vector<std::string>{"/", "x", "y", "s"}));

    auto tel = URL::URLWithString("tel:555-1234");
    EXPECT_EQ(tel->scheme(), "tel");
    EXPECT_EQ(tel->host(), "");
    EXPECT_EQ(tel->path(), "555-1234");

    auto empty = URL::URLWithString("http://host/?");
    EXPECT_EQ(empty->query(), "");
}

TEST(URLTest, ResolvesAgainstABase) {
    // The last segment is "d;p", and a relative path replaces it whole. For "../../../g" the
    // folder is /b/c/: two steps reach the root, the third has nothing left to remove, and the
    // result is /g. An empty reference or a lone fragment keeps the base's query.
    auto base = URL::URLWithString("http://a/b/c/d;p?q");
    struct Case {
        const char* ref;
        const char* expected;
    } cases[] = {
        {"g", "http://a/b/c/g"},      {"./g", "http://a/b/c/g"},      {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},         {"//g", "http://g"},            {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},  {"#s", "http://a/b/c/d;p?q#s"}, {"", "http://a/b/c/d;p?q"},
        {"..", "http://a/b/"},        {"../g", "http://a/b/g"},       {"../../../g", "http://a/g"},
        {"/./g", "http://a/g"},       {"g;x=1/../y", "http://a/b/c/y"}, {"https://other/x", "https://other/x"},
    };
    for (auto& c : cases) {
        auto r = URL::URLWithStringRelativeToURL(c.ref, base);
        ASSERT_TRUE(r) << c.ref;
        EXPECT_EQ(r->absoluteString(), c.expected) << c.ref;
    }
    EXPECT_EQ(URL::URLWithStringRelativeToURL("a b", base), nullptr);
    // A path that becomes "//..." without an authority must not turn into one.
    auto odd = URL::URLWithStringRelativeToURL("p:/.//@:c?z", base);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->host(), "");
    EXPECT_EQ(odd->absoluteString(), "p:/.//@:c?z");
    EXPECT_EQ(URL::URLWithStringRelativeToURL("/x", URL::URLWithString("http://host"))->absoluteString(), "http://host/x");
    EXPECT_EQ(URL::URLWithStringRelativeToURL("x", URL::URLWithString("http://host"))->absoluteString(), "http://host/x");
}

TEST(URLTest, FileURLsAndAppending) {
    auto f = URL::fileURLWithPath("/tmp/my file#1.txt");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isFileURL());
    // The argument is a plain path, so "#" must become "%23" or it would start a fragment.
    EXPECT_EQ(f->absoluteString(), "file:///tmp/my%20file%231.txt");
    EXPECT_EQ(f->path(), "/tmp/my file#1.txt");
    // The second argument marks a folder, which shows as a trailing slash.
    EXPECT_EQ(URL::fileURLWithPath("/tmp/dir", true)->absoluteString(), "file:///tmp/dir/");

    auto base = URL::URLWithString("http://host/api?x=1");
    // The component goes at the end of the path, before the query, and is escaped on the way.
    EXPECT_EQ(base->URLByAppendingPathComponent("a b")->absoluteString(), "http://host/api/a%20b?x=1");
    EXPECT_EQ(URL::URLWithString("http://host/p#f")->URLByRemovingFragment()->absoluteString(), "http://host/p");
}

TEST(URLTest, PercentDecoding) {
    // "%2F" becomes a real slash, so after decoding it can't be told from a separator.
    EXPECT_EQ(URL::percentDecode("a%20b%2Fc"), "a b/c");
    // These two bytes together are one UTF-8 character; "%E9" below is an incomplete sequence and
    // gives no value.
    EXPECT_EQ(URL::percentDecode("%C3%A9"), "\xC3\xA9");
    EXPECT_EQ(URL::percentDecode("%"), std::nullopt);
    EXPECT_EQ(URL::percentDecode("%E9"), std::nullopt);  // not UTF-8
}

TEST(URLTest, EqualityIsByText) {
    auto a = URL::URLWithString("http://host/a");
    EXPECT_TRUE(a->isEqual(*URL::URLWithString("http://host/a")));
    // A trailing slash makes a different URL even where path() would drop it.
    EXPECT_FALSE(a->isEqual(*URL::URLWithString("http://host/a/")));
    EXPECT_EQ(a->hash(), URL::URLWithString("http://host/a")->hash());
}

}  // namespace
}  // namespace os
