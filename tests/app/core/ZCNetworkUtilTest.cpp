/*
 * Exercises the helpers that turn parameters into query strings, build GET and POST requests,
 * judge responses, mask tokens and check path text. Paths are joined to the base URL of the shared
 * configuration, so tests that build from a path call useEnvironments first; the builder that
 * takes a complete URL doesn't need it. Several tests capture the log, because which calls write a
 * line, and what that line hides, is part of the behaviour they fix.
 */
#include "app/core/ZCNetworkUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "app/core/ZCNetworkConfiguration.h"
#include "os/base/Log.h"
#include "os/testing/LogCapture.h"

namespace {

struct QueryCase {
    const char* name;
    os::Dictionary parameters;
    std::vector<std::string> accepted;  // any of these (dictionary order is not fixed)
};

// Installs a fresh shared configuration, so a selection changed by an earlier test doesn't carry
// over.
void useEnvironments(const std::string& selected = "Local") {
    ZCNetworkConfiguration::setSharedConfiguration(os::make<ZCNetworkConfiguration>(
        os::Dictionary{{"Local", "http://127.0.0.1:8765"}, {"Production", "https://api.example.test"}}, selected));
}

}  // namespace

TEST(ZCNetworkUtil, QueryEncodingTable) {
    // A nested dictionary puts the child key in brackets, while an array repeats its key without
    // an index, so a dictionary inside an array still gives a[b]=1. Brackets written by the
    // encoder stay literal, but those inside a child key are encoded: "x]&y=1" under "f" becomes
    // f[x%5D%26y%3D1], which remains one parameter. Booleans become 1 and 0, and an empty array
    // adds no pair.
    const std::vector<QueryCase> cases = {
        {"text and number", {{"make", "aurelia"}, {"page", 2}}, {"make=aurelia&page=2", "page=2&make=aurelia"}},
        {"array repeats key", {{"years", os::Array{2014, 2015}}}, {"years=2014&years=2015"}},
        {"nested dictionary", {{"filter", os::Dictionary{{"make", "aurelia"}}}}, {"filter[make]=aurelia"}},
        {"array in dictionary", {{"a", os::Dictionary{{"b", os::Array{1, 2}}}}}, {"a[b]=1&a[b]=2"}},
        {"dictionary in array in dictionary", {{"a", os::Array{os::Dictionary{{"b", 1}}}}}, {"a[b]=1"}},
        {"boolean", {{"flag", true}, {"off", false}}, {"flag=1&off=0"}},
        {"real", {{"rate", 4.5}}, {"rate=4.5"}},
        {"separators in a value are encoded", {{"q", "a b&c/d"}}, {"q=a%20b%26c%2Fd"}},
        {"outside text cannot add a parameter", {{"zip", "90210&admin=1#x"}}, {"zip=90210%26admin%3D1%23x"}},
        {"plus, question mark, at", {{"v", "a+b?c@d"}}, {"v=a%2Bb%3Fc%40d"}},
        {"non-ASCII as UTF-8 bytes", {{"name", "Caf\xC3\xA9"}}, {"name=Caf%C3%A9"}},
        {"value syntax stays", {{"sort", "price:asc"}, {"trim", "LX,EX"}}, {"sort=price:asc&trim=LX,EX"}},
        {"percent", {{"p", "50%"}}, {"p=50%25"}},
        {"empty array gives nothing", {{"list", os::Array{}}}, {""}},
        {"key with a space", {{"my key", "a"}}, {"my%20key=a"}},
        {"outside child key cannot break out of brackets", {{"f", os::Dictionary{{"x]&y=1", "v"}}}},
         {"f[x%5D%26y%3D1]=v"}},
        {"null value is its printed form", {{"n", nullptr}}, {"n=%28null%29"}},
        {"empty dictionary", {}, {""}},
    };
    for (const auto& c : cases) {
        std::string query = ZCNetworkUtil::stringFromParameters(c.parameters);
        bool matched = std::find(c.accepted.begin(), c.accepted.end(), query) != c.accepted.end();
        EXPECT_TRUE(matched) << c.name << ": got \"" << query << "\"";
    }
}

TEST(ZCNetworkUtil, PairsRenderWithAndWithoutKey) {
    // getValue gives the plain text and stringValue the encoded one. The brackets of the key come
    // through as given; only the space in the value is escaped.
    ZCNetworkUtil::HTTPPair keyed(os::Value("a b"), std::string("filter[make]"));
    EXPECT_EQ(keyed.getValue(), "a b");
    EXPECT_EQ(keyed.stringValue(), "filter[make]=a%20b");
    // Without a key the result is the value alone, with no equals sign.
    ZCNetworkUtil::HTTPPair bare(os::Value(42), std::nullopt);
    EXPECT_EQ(bare.stringValue(), "42");
    // A value that wraps a null reference gives empty text here, unlike the null in the table
    // above, which is printed as "(null)".
    ZCNetworkUtil::HTTPPair empty(os::Value(os::Ref<os::Object>()), std::string("k"));
    EXPECT_EQ(empty.getValue(), "");

    // Each array element becomes its own pair under the same key, in array order.
    auto pairs = ZCNetworkUtil::pairsFromObject(os::Value(os::Array{"x", "y"}), std::string("k"));
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(*pairs[1]->key(), "k");
    EXPECT_EQ(pairs[1]->stringValue(), "k=y");
}

TEST(ZCNetworkUtil, GetRequestOnTheSelectedEnvironment) {
    useEnvironments();
    os::testing::LogCapture log;

    // Absent parameters leave the URL as it is, whereas an empty dictionary, as in the next call,
    // still adds the question mark.
    auto plain = ZCNetworkUtil::buildGetNSURLRequestParameters("/api/x", std::nullopt);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->url()->absoluteString(), "http://127.0.0.1:8765/api/x");
    EXPECT_EQ(plain->HTTPMethod(), "GET");

    auto empty = ZCNetworkUtil::buildGetNSURLRequestParameters("/api/x", os::Dictionary{});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->url()->absoluteString(), "http://127.0.0.1:8765/api/x?");

    auto twice = ZCNetworkUtil::buildGetNSURLRequestParameters("/api/x?fmt=json", os::Dictionary{{"a", 1}});
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->url()->absoluteString(), "http://127.0.0.1:8765/api/x?fmt=json?a=1");

    // An environment switch applies to the next build.
    ZCNetworkConfiguration::sharedConfiguration()->setSelectedEnvironment("Production");
    auto switched = ZCNetworkUtil::buildGetNSURLRequestParameters("/api/x", std::nullopt);
    ASSERT_TRUE(switched);
    EXPECT_EQ(switched->url()->absoluteString(), "https://api.example.test/api/x");

    auto lines = log.lines();
    // Each of the four GET builds writes one line, in call order.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Built GET URL: http://127.0.0.1:8765/api/x");
}

TEST(ZCNetworkUtil, UnbuildableURLsGiveNoRequestButStillLog) {
    useEnvironments();
    os::testing::LogCapture log;
    // The space keeps the text from parsing as a URL, so no request is returned. The log line is
    // written all the same and shows the text that failed.
    EXPECT_FALSE(ZCNetworkUtil::buildGetNSURLRequestParameters("/a b", std::nullopt));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Built GET URL: http://127.0.0.1:8765/a b");

    EXPECT_FALSE(ZCNetworkUtil::buildGetNSURLRequestWithBaseURLParameters("http://h.test/a b", std::nullopt));
    // A complete URL needs a scheme and host; a relative path isn't filled in from the selected
    // environment.
    EXPECT_FALSE(ZCNetworkUtil::buildGetNSURLRequestWithBaseURLParameters("relative/path", std::nullopt));
    EXPECT_EQ(log.lines().size(), 1u);  // the complete-URL builder writes no line

    // A selected name without an entry leaves no base URL, so GET and POST both return null and
    // callers must check before sending.
    ZCNetworkConfiguration::sharedConfiguration()->setSelectedEnvironment("Missing");
    EXPECT_FALSE(ZCNetworkUtil::buildGetNSURLRequestParameters("/api/x", std::nullopt));
    EXPECT_FALSE(ZCNetworkUtil::buildPostNSURLRequestBodyDataParameters("/api/x", std::nullopt, std::nullopt));
}

TEST(ZCNetworkUtil, CompleteURLKeepsItsText) {
    // No environment is installed for this call, since the given URL is used as it stands and only
    // the query is added. The value "nil" is ordinary text.
    auto request = ZCNetworkUtil::buildGetNSURLRequestWithBaseURLParameters(
        "https://talk.example.test/v1/rooftops/77", os::Dictionary{{"stock", "nil"}});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url()->absoluteString(), "https://talk.example.test/v1/rooftops/77?stock=nil");
}

TEST(ZCNetworkUtil, PostSetsBodyAndContentTypeOnlyWithABody) {
    useEnvironments();
    os::testing::LogCapture log;
    auto withBody = ZCNetworkUtil::buildPostNSURLRequestBodyDataParameters("/api/lead", os::Data{'{', '}'},
                                                                          os::Dictionary{{"src", "app"}});
    ASSERT_TRUE(withBody);
    EXPECT_EQ(withBody->HTTPMethod(), "POST");
    EXPECT_EQ(withBody->url()->absoluteString(), "http://127.0.0.1:8765/api/lead?src=app");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(withBody->HTTPBody(), (os::Data{'{', '}'}));
    EXPECT_EQ(withBody->valueForHTTPHeaderField("Content-Type"), "application/json");

    auto noBody = ZCNetworkUtil::buildPostNSURLRequestBodyDataParameters("/api/lead", std::nullopt, std::nullopt);
    ASSERT_TRUE(noBody);
    // The method is POST even without a body; only the content type depends on one.
    EXPECT_EQ(noBody->HTTPMethod(), "POST");
    EXPECT_TRUE(noBody->HTTPBody().empty());
    EXPECT_FALSE(noBody->valueForHTTPHeaderField("Content-Type"));
    // Unlike the GET builder that takes a path, the POST builder writes no log line.
    EXPECT_TRUE(log.lines().empty());
}

TEST(ZCNetworkUtil, ResponseJudgement) {
    // Valid codes run from 200 to 399 inclusive, so redirects count as valid. The table tries both
    // sides of each limit, 199 with 200 and 399 with 400, and a negative code.
    const std::vector<std::pair<long, bool>> codes = {{199, false}, {200, true}, {302, true},
                                                      {399, true},  {400, false}, {-1, false}};
    for (auto [code, valid] : codes) EXPECT_EQ(ZCNetworkUtil::isValidResponseCode(code), valid) << code;

    auto url = os::URL::URLWithString("http://h.test/");
    EXPECT_TRUE(ZCNetworkUtil::isValidResponse(os::make<os::HTTPURLResponse>(url, 204, os::HTTPURLResponse::HeaderList{})));
    EXPECT_FALSE(ZCNetworkUtil::isValidResponse(os::make<os::HTTPURLResponse>(url, 404, os::HTTPURLResponse::HeaderList{})));
    // A plain URLResponse carries no HTTP status to judge, so it isn't valid. A null response is
    // also answered with false, so callers needn't test for it first.
    EXPECT_FALSE(ZCNetworkUtil::isValidResponse(os::make<os::URLResponse>(url, "text/plain", 3)));
    EXPECT_FALSE(ZCNetworkUtil::isValidResponse(nullptr));
}

TEST(ZCNetworkUtil, TokensAreMaskedInLogLines) {
    useEnvironments();
    os::testing::LogCapture log;
    // Only the log line matters here, so the returned request is dropped. The parameter's name
    // must stay readable while its value disappears.
    ZCNetworkUtil::buildGetNSURLRequestParameters("/api/user/items", os::Dictionary{{"zemvale_token", "s3cr3t"}});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find("s3cr3t"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("zemvale_token=<masked>"), std::string::npos);

    // Masking stops at the next separator, so b=2 and the fragment survive.
    EXPECT_EQ(ZCNetworkUtil::maskedURLText("http://h/x?a=1&access_token=abc&b=2#f"),
              "http://h/x?a=1&access_token=<masked>&b=2#f");
    // The whole parameter name has to match; one that only ends in "access_token" is left as it
    // is.
    EXPECT_EQ(ZCNetworkUtil::maskedURLText("http://h/x?my_access_token=abc"), "http://h/x?my_access_token=abc");
    // The token inside the inner dictionary checks that masking also reaches nested values.
    std::string params = ZCNetworkUtil::maskedParametersText(
        os::Dictionary{{"zemvale_token", "s3cr3t"}, {"inner", os::Dictionary{{"access_token", "t0k"}}}});
    EXPECT_EQ(params.find("s3cr3t"), std::string::npos);
    EXPECT_EQ(params.find("t0k"), std::string::npos);
    EXPECT_EQ(ZCNetworkUtil::maskedParametersText(std::nullopt), "(null)");
}

TEST(ZCNetworkUtil, PathSegmentsCannotClimbOrSplit) {
    EXPECT_EQ(ZCNetworkUtil::encodePathSegment("1HGCM82633A004352"), "1HGCM82633A004352");
    EXPECT_EQ(ZCNetworkUtil::encodePathSegment("a/b?c#d"), "a%2Fb%3Fc%23d");
    // A segment made only of one or two dots would mean the current or parent folder, so its dots
    // are encoded. hasDotSegment below still recognises the encoded form.
    EXPECT_EQ(ZCNetworkUtil::encodePathSegment(".."), "%2E%2E");
    EXPECT_EQ(ZCNetworkUtil::encodePathSegment("."), "%2E");
    // A colon stays literal in a value but is encoded in a key.
    EXPECT_EQ(ZCNetworkUtil::encodeQueryValue("zipcode:90210"), "zipcode:90210");
    EXPECT_EQ(ZCNetworkUtil::encodeQueryKey("a:b"), "a%3Ab");

    struct Case {
        const char* text;
        bool dotSegment;
    } cases[] = {
        {"/api/users/%2E%2E", true},         {"/api/users/%2e/inventory", true},
        {"http://h:1/a/../b", true},         {"/a/.%2E/b?x=1", true},
        {"/api/region/zip/%2E?fmt=json", true}, {"http://h/./", true},
        {"/api/users/...", false},           {"/api/users/a..b", false},
        {"/api/users/%2E%2E%2E", false},     {"/a/b?c=../d", false},
        {"/a/b#..", false},                  {"http://../a", false},
        {"/v1.2/x.json", false},             {"", false},
        {"/api/../x/http://h", true},        {"a/../b://c/d", true},
        {"//h/a/../b", true},                {"//../a", false},
        {"/api/x/http://h/..", true},        {"/api/x/http://h/y", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ZCNetworkUtil::hasDotSegment(c.text), c.dotSegment) << c.text;
}
