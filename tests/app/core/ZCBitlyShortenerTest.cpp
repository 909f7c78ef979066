/*
 * Runs the link shortener against a local fixture server and checks the request it sends, the
 * answers it accepts and what it falls back on. The fixture installs the server as the environment
 * before each test, and a scripted reply can then stand in for the normal one. When the service
 * gives no usable address, shortenURL returns the long one, so a caller needs no separate error
 * path.
 */
#include "app/core/ZCBitlyShortener.h"

#include <gtest/gtest.h>

#include <mutex>

#include "os/base/Log.h"
#include "os/storage/Bundle.h"
#include "backend/testing/FixtureServer.h"

namespace {

// The space, "&" and "=" are there on purpose: left unescaped, "&make=" would reach the service as
// a parameter of its own.
const std::string kLong = "http://127.0.0.1:8765/inventory/certificate.html?zip=90210&make=Aurelia Solenne&deal_anchor=true";

class ZCBitlyShortenerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // server.
    void SetUp() override { ASSERT_TRUE(server.installAsEnvironment("Local", {{"Link Shortener Endpoint", ""}})); }

    // Reads the configured token, so the log check below needs no copy of it; the key must be
    // present, as the result is dereferenced directly.
    std::string token() const {
        return os::Bundle::mainBundle()->objectForInfoDictionaryKey("Link Shortener Access Token")->stringValue();
    }

    os::testing::FixtureServer server;
};

}  // namespace

TEST_F(ZCBitlyShortenerTest, ShortAddressFromTheServiceWithTheLongOneAsOneValue) {
    std::vector<std::string> logged;
    std::mutex logMutex;
    // Log lines may come from other threads, hence the lock around the list.
    os::setLogSink([&](os::LogLevel, const std::string& line) {
        std::lock_guard lock(logMutex);
        logged.push_back(line);
    });
    std::string shortURL = ZCBitlyShortener::sharedInstance()->shortenURL(kLong);
    // The sink refers to local variables, so it is removed before they go, and before the first
    // ASSERT, which would leave the function early.
    os::setLogSink(nullptr);

    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(shortURL.rfind(server.baseUrl() + "/s/", 0), 0u) << shortURL;
    EXPECT_EQ(shortURL.find('\n'), std::string::npos);  // trimmed

    auto requests = server.requestsTo("/v3/shorten");
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_EQ(r.method, "GET");
    ASSERT_EQ(r.params.size(), 3u);  // "&" and "=" of the long address add nothing
    EXPECT_EQ(r.params[0].first, "access_token");
    EXPECT_EQ(r.params[1].first, "longUrl");
    // The params are decoded, so the long address comes back whole, while the query checked below
    // is still the raw text with its escapes.
    EXPECT_EQ(r.params[1].second, kLong);
    EXPECT_EQ(r.params[2], (std::pair<std::string, std::string>{"format", "txt"}));
    EXPECT_NE(r.query.find("%26make%3DAurelia%20Solenne"), std::string::npos) << r.query;
    EXPECT_NE(r.query.find("http%3A%2F%2F127%2E0%2E0%2E1"), std::string::npos) << r.query;

    std::lock_guard lock(logMutex);
    // The token travels in the request's query, so a log line quoting the full request would show
    // it.
    for (const auto& line : logged) EXPECT_EQ(line.find(token()), std::string::npos) << line;

    // Asking twice asks the service twice.
    ZCBitlyShortener::sharedInstance()->shortenURL(kLong);
    EXPECT_EQ(server.requestsTo("/v3/shorten").size(), 2u);
}

TEST_F(ZCBitlyShortenerTest, AnythingButAUsableAnswerGivesTheLongAddress) {
    struct Case {
        const char* name;
        backend::ScriptedReply reply;
        std::string expected;
    };
    // The 500 reply carries a body that looks like a good address, so the status has to be checked
    // as well as the text. The bytes FF and FE cannot occur in UTF-8, which makes that body
    // unreadable as text.
    const std::vector<Case> cases = {
        {"body with line feed is trimmed", {.status = 200, .body = std::string(" http://s.test/Ab3dE\n")},
         "http://s.test/Ab3dE"},
        {"other 2xx", {.status = 201, .body = std::string("http://s.test/x")}, "http://s.test/x"},
        {"403", {.status = 403, .body = std::string("FORBIDDEN")}, kLong},
        {"500", {.status = 500, .body = std::string("http://s.test/x")}, kLong},
        {"3xx not followed", {.status = 304, .body = std::string("")}, kLong},
        {"not UTF-8", {.status = 200, .body = std::string("http://s.test/\xff\xfe")}, kLong},
        {"blank body", {.status = 200, .body = std::string(" \r\n")}, kLong},
        {"connection closed", {.closeConnection = true}, kLong},
    };
    for (const auto& c : cases) {
        // Drops what the previous case scripted, so a reply left over from it cannot answer this
        // one.
        server.backend().clearScripts();
        server.backend().script("GET", "/v3/shorten", c.reply);
        EXPECT_EQ(ZCBitlyShortener::sharedInstance()->shortenURL(kLong), c.expected) << c.name;
    }
}

TEST_F(ZCBitlyShortenerTest, NoServiceGivesTheLongAddress) {
    server.backend().stop();
    EXPECT_EQ(ZCBitlyShortener::sharedInstance()->shortenURL(kLong), kLong);
}

// Needs no server, since the request text is built by a static function. Escaping works byte by
// byte, so the accented letter, two bytes in UTF-8, becomes %C3%A9, and marks that URLs usually
// leave alone, such as "-", "." and "~", are escaped too. The slash ending the endpoint is not
// doubled before the path.
TEST(ZCBitlyShortener, RequestKeepsOnlyLettersAndDigitsOfTheLongAddress) {
    EXPECT_EQ(ZCBitlyShortener::requestURLText("https://short.test/", "abc123", "a-b.c_d~e!f$g'h(i)j*k+l,m;n:o@p?q/r=s&t Caf\xC3\xA9"),
              "https://short.test/v3/shorten?access_token=abc123&longUrl="
              "a%2Db%2Ec%5Fd%7Ee%21f%24g%27h%28i%29j%2Ak%2Bl%2Cm%3Bn%3Ao%40p%3Fq%2Fr%3Ds%26t%20Caf%C3%A9&format=txt");
}
