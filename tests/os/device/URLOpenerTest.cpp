#include "os/device/URLOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(URLOpener, OwnSchemeComesBackOthersGoOutsideAndMalformedAreRefused) {
    auto opener = os::URLOpener::sharedInstance();
    std::vector<std::string> own, outside;
    EXPECT_FALSE(opener->openURL("zemvale://SavedInventory")) << "no handler yet";

    opener->setOwnSchemeHandler([&](const std::string& url) {
        own.push_back(url);
        return url.find("ok") != std::string::npos;
    });
    opener->setExternalHandler([&](const std::string& url) { outside.push_back(url); });

    EXPECT_TRUE(opener->openURL("zemvale://ok"));
    EXPECT_FALSE(opener->openURL("ZemVale://no"));
    EXPECT_TRUE(opener->openURL("tel:5551234567"));
    EXPECT_TRUE(opener->openURL("https://example.com/a?b=c"));

    const char* malformed[] = {"", "no-scheme", ":x", "1tel:5", "tel:555 1234", "http://a\nb", "ht tp://a",
                               "https://a;\x01"};
    for (const char* url : malformed) {
        EXPECT_FALSE(opener->canOpenURL(url)) << url;
        EXPECT_FALSE(opener->openURL(url)) << url;
    }
    EXPECT_FALSE(opener->openURL("https://e.com/" + std::string(9000, 'a')));

    EXPECT_EQ(own, (std::vector<std::string>{"zemvale://ok", "ZemVale://no"}));
    EXPECT_EQ(outside, (std::vector<std::string>{"tel:5551234567", "https://example.com/a?b=c"}));
    auto records = opener->records();
    ASSERT_EQ(records.size(), 6u + std::size(malformed));
    EXPECT_EQ(records[0].disposition, os::URLOpener::Disposition::OwnScheme);
    EXPECT_FALSE(records[0].result);
    EXPECT_EQ(records[3].disposition, os::URLOpener::Disposition::External);
    EXPECT_EQ(records.back().disposition, os::URLOpener::Disposition::Refused);
}

TEST(URLOpener, AURLOpenedByTheHandlerIsRecordedAfterItsCause) {
    auto opener = os::URLOpener::sharedInstance();
    opener->setOwnSchemeHandler([&](const std::string&) { return opener->openURL("https://example.com/next"); });
    EXPECT_TRUE(opener->openURL("zemvale://go"));
    EXPECT_EQ(opener->openedURLs(), (std::vector<std::string>{"zemvale://go", "https://example.com/next"}));
    EXPECT_TRUE(opener->records()[0].result);
}

}  // namespace
