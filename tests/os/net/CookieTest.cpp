/*
 * Exercises cookie parsing, request matching, the in-memory store and the cookie file on disk. The
 * parsing tests go through parse(), which fixes both the request URL and the time, so the expected
 * domains, paths and expiry dates follow from constants. The storage tests start from Clock::now()
 * and move time with testing::advance(), so a cookie can expire without sleeping. The file tests
 * work in the Cookies folder under Sandbox::libraryPath(), and the damaged-file test empties that
 * folder before it writes each case.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "os/net/HTTPCookie.h"
#include "os/net/HTTPCookieStorage.h"
#include "os/base/Log.h"
#include "os/runtime/Clock.h"
#include "os/storage/Sandbox.h"
#include "os/testing/Testing.h"

namespace os {
namespace {

const double kNow = 1768478400.0;  // 2026-01-15 12:00:00 UTC

// The default URL is two levels deep so that the default path differs from "/": a cookie with no
// usable Path gets "/shop". Its host has a label before example.com, so a Domain attribute can
// name a parent of it. A refused header comes back as null.
Ref<HTTPCookie> parse(const std::string& header, const char* url = "http://www.example.com/shop/cart") {
    return HTTPCookie::parseSetCookie(header, *URL::URLWithString(url), kNow);
}

TEST(CookieTest, ParsesSetCookie) {
    auto c = parse("sid=abc123; Domain=.Example.com; Path=/; Max-Age=3600; Secure; HttpOnly; SameSite=Lax");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), "sid");
    EXPECT_EQ(c->value(), "abc123");
    // Matching ignores case, so the domain is kept in one lower-case form with a leading dot.
    EXPECT_EQ(c->domain(), ".example.com");
    EXPECT_EQ(c->path(), "/");
    ASSERT_TRUE(c->expiresDate());
    // Max-Age counts from the time handed to the parser, not from the clock: 1768478400 + 3600.
    EXPECT_DOUBLE_EQ(c->expiresDate()->secondsSince1970, kNow + 3600);
    EXPECT_TRUE(c->isSecure());
    EXPECT_TRUE(c->isHTTPOnly());
    EXPECT_EQ(c->sameSite(), "lax");

    auto host = parse("a=1");
    ASSERT_TRUE(host);
    EXPECT_EQ(host->domain(), "www.example.com");  // host only
    EXPECT_EQ(host->path(), "/shop");              // default path
    EXPECT_TRUE(host->isSessionOnly());

    // Max-Age wins over Expires; Max-Age 0 expires at once.
    auto both = parse("a=1; Expires=Wed, 21 Oct 2015 07:28:00 GMT; Max-Age=10");
    EXPECT_DOUBLE_EQ(both->expiresDate()->secondsSince1970, kNow + 10);
    EXPECT_TRUE(parse("a=1; Max-Age=0")->isExpiredAt(kNow));
    // The date lies long before kNow, yet the cookie is still returned with its past date. The
    // store depends on that, since setting an expired cookie is how a stored one gets deleted.
    EXPECT_DOUBLE_EQ(parse("a=1; Expires=Wed, 21 Oct 2015 07:28:00 GMT")->expiresDate()->secondsSince1970, 1445412480.0);
}

TEST(CookieTest, RefusesMalformedOrForeignCookies) {
    const char* bad[] = {
        "novalue", "=v", "a=1; Domain=other.com", "a=1; Domain=com", "a=1; Domain=ample.com",
        "a b=1", "a=v\x01", 
    };
    for (const char* h : bad) EXPECT_EQ(parse(h), nullptr) << h;
    EXPECT_EQ(parse("a=" + std::string(5000, 'x')), nullptr);
    EXPECT_EQ(HTTPCookie::parseSetCookie("a=1", *URL::URLWithString("file:///tmp/x"), kNow), nullptr);

    // create() checks its fields without the header parser. A ";" in the value is refused because
    // it would end the value inside a Cookie header. The last call shows that the shared arguments
    // are acceptable by themselves.
    EXPECT_EQ(HTTPCookie::create("", "v", ".example.com", "/"), nullptr);
    EXPECT_EQ(HTTPCookie::create("n", "v", "", "/"), nullptr);
    EXPECT_EQ(HTTPCookie::create("n", "v", ".example.com", "relative"), nullptr);
    EXPECT_EQ(HTTPCookie::create("n", "a;b", ".example.com", "/"), nullptr);
    EXPECT_NE(HTTPCookie::create("n", "v", ".example.com", "/"), nullptr);
}

// The last Domain and the last Path attribute count; an empty Domain is ignored, and an empty
// Path or one not starting with "/" means the default path.
TEST(CookieTest, TheLastDomainAndPathAttributesCount) {
    // Order decides the outcome: with other.com first and example.com last the cookie is accepted,
    // and the reverse is refused, so an earlier foreign Domain does no harm. "Domain=" leaves the
    // earlier value standing, whereas "Path=" replaces /x and brings back the default /shop.
    struct Case {
        const char* header;
        const char* domain;  // nullptr: refused
        const char* path;
    } cases[] = {
        {"a=1; Domain=other.com; Domain=example.com", ".example.com", "/shop"},
        {"a=1; Domain=example.com; Domain=other.com", nullptr, ""},
        {"a=1; Domain=example.com; Domain=", ".example.com", "/shop"},
        {"a=1; Domain=; Domain=www.example.com", ".www.example.com", "/shop"},
        {"a=1; Path=/x; Path=", "www.example.com", "/shop"},
        {"a=1; Path=/x; Path=y", "www.example.com", "/shop"},
        {"a=1; Path=y; Path=/x", "www.example.com", "/x"},
        {"a=1; Path=/x; Path=/", "www.example.com", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        auto cookie = parse(c.header);
        // A refused cookie has nothing to compare, and continue keeps the remaining cases running.
        if (!c.domain) {
            EXPECT_EQ(cookie, nullptr);
            continue;
        }
        ASSERT_TRUE(cookie);
        EXPECT_EQ(cookie->domain(), c.domain);
        EXPECT_EQ(cookie->path(), c.path);
    }
}

// The first four texts spell the same instant with a full weekday and two-digit year (15 becomes
// 2015), with the year last, or with no weekday and single-digit time fields. Comparing optionals
// keeps the epoch, a real date of 0.0, apart from nullopt for text that is no date.
TEST(CookieTest, ReadsCookieDateForms) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"Wed, 21 Oct 2015 07:28:00 GMT", 1445412480.0},
        {"Wednesday, 21-Oct-15 07:28:00 GMT", 1445412480.0},
        {"Wed Oct 21 07:28:00 2015", 1445412480.0},
        {"21 oct 2015 7:28:0", 1445412480.0},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0.0},
        {"Sat, 29 Feb 2025 00:00:00 GMT", std::nullopt},  // no such day
        {"Wed, 32 Oct 2015 07:28:00 GMT", std::nullopt},
        {"Wed, 21 Oct 2015 25:28:00 GMT", std::nullopt},
        {"tomorrow", std::nullopt},
        {"", std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(HTTPCookie::parseCookieDate(c.text), c.expected) << c.text;
}

// The columns d, h and s are the expected matches of the domain, host-only and secure cookies.
// Path "/shop" covers "/shop/x" but not "/shopping", because a match must end at a "/" boundary.
// In the same way badexample.com ends in "example.com" but not in ".example.com", while
// example.com itself does match the dotted domain.
TEST(CookieTest, MatchesRequestsByDomainPathAndScheme) {
    auto domain = HTTPCookie::create("d", "1", ".example.com", "/");
    auto hostOnly = HTTPCookie::create("h", "1", "www.example.com", "/shop");
    // No path is set, yet the cookie must match the root URL in the table, so the default path has
    // to cover "/".
    HTTPCookie::Properties p;
    p.name = "s";
    p.value = "1";
    p.domain = ".example.com";
    p.secure = true;
    auto secure = HTTPCookie::create(p);
    struct Case {
        const char* url;
        bool d, h, s;
    } cases[] = {
        {"http://example.com/", true, false, false},
        {"http://www.example.com/shop/x", true, true, false},
        {"http://www.example.com/shopping", true, false, false},
        {"https://a.b.example.com/", true, false, true},
        {"http://badexample.com/", false, false, false},
    };
    for (auto& c : cases) {
        auto u = URL::URLWithString(c.url);
        EXPECT_EQ(domain->matchesURL(*u), c.d) << c.url;
        EXPECT_EQ(hostOnly->matchesURL(*u), c.h) << c.url;
        EXPECT_EQ(secure->matchesURL(*u), c.s) << c.url;
    }
}

TEST(CookieTest, StoreReplacesOrdersAndExpiresByTheClock) {
    HTTPCookieStorage store;
    double now = Clock::now();
    store.setCookie(HTTPCookie::create("a", "1", ".example.com", "/"));
    store.setCookie(HTTPCookie::create("b", "2", ".example.com", "/deep/path"));
    store.setCookie(HTTPCookie::create("a", "3", ".example.com", "/"));  // replaces
    store.setCookie(HTTPCookie::create("e", "x", ".example.com", "/", Date{now + 10}));
    auto url = URL::URLWithString("http://www.example.com/deep/path/x");
    // The longer path goes first, so b precedes a although a was stored earlier; a and e share "/"
    // and stay in the order they were set. Three cookies remain from four calls because name,
    // domain and path together identify a cookie.
    EXPECT_EQ(HTTPCookie::cookieHeaderValue(store.cookiesForURL(*url)), "b=2; a=3; e=x");
    EXPECT_EQ(store.cookies().size(), 3u);

    // One second past the expiry of e. The cookies a and b have no expiry date, so time alone does
    // not remove them.
    testing::advance(11);
    EXPECT_EQ(HTTPCookie::cookieHeaderValue(store.cookiesForURL(*url)), "b=2; a=3");

    // The value passed here differs from the stored "2", so deletion goes by name, domain and path
    // alone.
    store.deleteCookie(HTTPCookie::create("b", "", ".example.com", "/deep/path"));
    EXPECT_EQ(HTTPCookie::cookieHeaderValue(store.cookiesForURL(*url)), "a=3");
    // Setting an expired cookie deletes the stored one.
    store.setCookie(HTTPCookie::create("a", "", ".example.com", "/", Date{now - 1}));
    // The cookie e must be gone from the full list too, although no call ever named it for
    // deletion.
    EXPECT_TRUE(store.cookies().empty());
    EXPECT_TRUE(HTTPCookie::requestHeaderFieldsWithCookies({}).empty());
}

TEST(CookieTest, PersistentCookiesSurviveAReloadSessionCookiesDoNot) {
    std::string file = Sandbox::libraryPath() + "/Cookies/Cookies.txt";
    double now = Clock::now();
    {
        // The block ends the life of this reference before the shared store is reset, so the test
        // itself keeps no old store alive and the later call has to get its cookies from the file.
        auto store = HTTPCookieStorage::sharedHTTPCookieStorage();
        EXPECT_EQ(store->filePath(), file);
        store->setCookie(HTTPCookie::create("keep", "1", ".example.com", "/", Date{now + 100}));
        store->setCookie(HTTPCookie::create("session", "1", ".example.com", "/"));
        store->setCookie(HTTPCookie::create("soon", "1", ".example.com", "/", Date{now + 5}));
    }
    HTTPCookieStorage::resetSharedHTTPCookieStorage();
    // Six seconds is past the expiry of "soon" (5) but well before that of "keep" (100), so the
    // single survivor shows both the session cookie and the expired one being left out.
    testing::advance(6);
    auto reloaded = HTTPCookieStorage::sharedHTTPCookieStorage()->cookies();
    ASSERT_EQ(reloaded.size(), 1u);
    EXPECT_EQ(reloaded[0]->name(), "keep");

    auto mode = std::filesystem::status(file).permissions();
    // An exact comparison, so a permission bit for group or others fails the test as well; cookies
    // may carry login sessions.
    EXPECT_EQ(mode, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A damaged file is logged and set aside (the well-formed cookies kept), never replaced silently.
TEST(CookieTest, DamagedCookieFileIsSetAside) {
    std::string folder = Sandbox::libraryPath() + "/Cookies";
    std::string file = folder + "/Cookies.txt";
    double later = Clock::now() + 1000;
    char expiry[32];
    std::snprintf(expiry, sizeof expiry, "%.3f", later);
    // One well-formed line of tab-separated fields. Without the "# cookies v1" header even this
    // line is not accepted, which is why the "no header" case keeps nothing. Its expiry is 1000
    // seconds ahead, so it cannot be dropped for age.
    std::string good = std::string("keep\t1\t.example.com\t/\t") + expiry + "\t0\t0\t\n";
    // The bad line comes after the good one in one case and before it in another, and the good
    // cookie is kept both times, so reading goes on past a bad line. The oversized text is 14
    // bytes longer than kMaxFileSize and keeps nothing.
    struct Case {
        const char* name;
        std::string contents;
        std::size_t kept;
    } cases[] = {
        {"cut short", "# cooki", 0},
        {"no header", good, 0},
        {"a bad line", "# cookies v1\n" + good + "junk line\n", 1},
        {"a bad expiry", "# cookies v1\nx\t1\t.example.com\t/\tsoon\t0\t0\t\n" + good, 1},
        {"oversized", "# cookies v1\n" + std::string(HTTPCookieStorage::kMaxFileSize, '#') + "\n", 0},
    };
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the store opens the file. Binary mode keeps the size comparable with
        // contents.size().
        std::ofstream(file, std::ios::binary) << c.contents;
        lines.clear();
        HTTPCookieStorage store(file);
        EXPECT_EQ(store.cookies().size(), c.kept);
        std::vector<std::string> aside;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().rfind("Cookies.txt.corrupt-", 0) == 0) aside.push_back(e.path().string());
        ASSERT_EQ(aside.size(), 1u);
        // Equal size shows that the whole damaged file was kept, including lines whose cookies
        // were accepted.
        EXPECT_EQ(std::filesystem::file_size(aside[0]), c.contents.size());
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("set aside"), std::string::npos);
    }
    // The sink refers to the local vector, so it is taken out before that vector goes away.
    setLogSink(nullptr);
    // A good file is read and left alone.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(file, std::ios::binary) << "# cookies v1\n" + good;
    EXPECT_EQ(HTTPCookieStorage(file).cookies().size(), 1u);
    // Counts the folder's entries: one means that no set-aside copy appeared beside the good file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST(CookieTest, NeverPolicyStoresNothing) {
    HTTPCookieStorage store;
    store.setCookieAcceptPolicy(HTTPCookieAcceptPolicy::Never);
    // The same header is accepted by the parser in other tests, so the empty store comes from the
    // policy.
    store.storeSetCookieHeaders({"a=1"}, *URL::URLWithString("http://example.com/"));
    EXPECT_TRUE(store.cookies().empty());
}

}  // namespace
}  // namespace os
