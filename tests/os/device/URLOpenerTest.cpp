/*
 * Checks how the shared URL opener sorts a URL by its scheme and where it sends it: the app's own
 * scheme to one handler, calls and texts to the telephony service, and other well-formed URLs to
 * an external handler. Malformed URLs reach neither handler. Each attempt to open leaves a record
 * with its disposition and result, whether it succeeded or not, and the tests read these records
 * together with the telephony ones. Both services are shared instances, so records pile up until
 * they are cleared.
 */
#include "os/device/URLOpener.h"

#include <gtest/gtest.h>

#include "os/device/Device.h"
#include "os/device/Telephony.h"

#include <string>
#include <vector>

namespace {

TEST(URLOpener, OwnSchemeComesBackOthersGoOutsideAndMalformedAreRefused) {
    auto opener = os::URLOpener::sharedInstance();
    std::vector<std::string> own, outside;
    EXPECT_FALSE(opener->openURL("zemvale://SavedInventory")) << "no handler yet";

    // The handler's answer becomes the result of openURL(), so a URL without "ok" is delivered and
    // still returns false.
    opener->setOwnSchemeHandler([&](const std::string& url) {
        own.push_back(url);
        return url.find("ok") != std::string::npos;
    });
    opener->setExternalHandler([&](const std::string& url) { outside.push_back(url); });

    EXPECT_TRUE(opener->openURL("zemvale://ok"));
    // The scheme is matched without regard to case, and the handler gets the text unchanged,
    // capitals included.
    EXPECT_FALSE(opener->openURL("ZemVale://no"));
    EXPECT_TRUE(opener->openURL("https://example.com/a?b=c"));

    // In order: empty, no colon, an empty scheme, a scheme starting with a digit, a space, a line
    // break, a space inside the scheme, and a control character.
    const char* malformed[] = {"", "no-scheme", ":x", "1tel:5", "tel:555 1234", "http://a\nb", "ht tp://a",
                               "https://a;\x01"};
    for (const char* url : malformed) {
        EXPECT_FALSE(opener->canOpenURL(url)) << url;
        EXPECT_FALSE(opener->openURL(url)) << url;
    }
    // Well formed, but at 9014 characters refused for its length.
    EXPECT_FALSE(opener->openURL("https://e.com/" + std::string(9000, 'a')));

    EXPECT_EQ(own, (std::vector<std::string>{"zemvale://ok", "ZemVale://no"}));
    EXPECT_EQ(outside, (std::vector<std::string>{"https://example.com/a?b=c"}));
    auto records = opener->records();
    // Five single calls plus eight malformed ones make 13. The canOpenURL() checks add none, and
    // the very first call is recorded although no handler was set.
    ASSERT_EQ(records.size(), 5u + std::size(malformed));
    EXPECT_EQ(records[0].disposition, os::URLOpener::Disposition::OwnScheme);
    EXPECT_FALSE(records[0].result);
    EXPECT_EQ(records[3].disposition, os::URLOpener::Disposition::External);
    EXPECT_EQ(records.back().disposition, os::URLOpener::Disposition::Refused);
}

TEST(URLOpener, AURLOpenedByTheHandlerIsRecordedAfterItsCause) {
    auto opener = os::URLOpener::sharedInstance();
    // Opens a second URL while the first is still being handled, so the opener has to cope with
    // being re-entered.
    opener->setOwnSchemeHandler([&](const std::string&) { return opener->openURL("https://example.com/next"); });
    EXPECT_TRUE(opener->openURL("zemvale://go"));
    EXPECT_EQ(opener->openedURLs(), (std::vector<std::string>{"zemvale://go", "https://example.com/next"}));
    // The first record is made before its handler runs, so its result must be filled in
    // afterwards, when the nested call has already added another record.
    EXPECT_TRUE(opener->records()[0].result);
}

// Calls and texts go to the device's phone and message services, never outside; a device that
// cannot make them refuses them.
TEST(URLOpener, CallsAndTextsGoToTheDevicesServices) {
    using Service = os::Telephony::Service;
    using D = os::URLOpener::Disposition;
    auto opener = os::URLOpener::sharedInstance();
    auto telephony = os::Telephony::sharedInstance();
    std::vector<std::string> outside;
    opener->setExternalHandler([&](const std::string& url) { outside.push_back(url); });
    // The expected numbers show the clean-up: dashes and slashes go, a leading plus stays, and
    // anything from ";" or "&" on is dropped. "tel:N/A" has no digits, so it is still classed as a
    // call but fails and records nothing. "SMS:" without a number is allowed and records an empty
    // one. In the last row "tel:" sits in the path, and only the scheme decides.
    struct Case {
        const char* url;
        D disposition;
        bool result;
        const char* number;  // recorded; nullptr: nothing recorded
    } cases[] = {
        {"tel:8005550142", D::Call, true, "8005550142"},
        {"TEL:+1-800-555-0142", D::Call, true, "+18005550142"},
        {"telprompt:8005550142", D::Call, true, "8005550142"},
        {"tel://8005550142;ext=7", D::Call, true, "8005550142"},
        {"tel:N/A", D::Call, false, nullptr},
        {"sms:8005550142", D::Message, true, "8005550142"},
        {"sms:8005550142&body=Hello", D::Message, true, "8005550142"},
        {"SMS:", D::Message, true, ""},
        {"https://example.com/tel:8005550142", D::External, true, nullptr},
    };
    for (const Case& c : cases) {
        // Both lists are cleared for each row, so the counts below belong to one URL.
        telephony->clearRecords();
        opener->clearRecords();
        EXPECT_EQ(opener->openURL(c.url), c.result) << c.url;
        ASSERT_EQ(opener->records().size(), 1u);
        EXPECT_EQ(opener->records()[0].disposition, c.disposition) << c.url;
        auto taken = telephony->records();
        // Stops the test on a wrong count, since the lines below read the first entry.
        ASSERT_EQ(taken.size(), c.number ? 1u : 0u) << c.url;
        if (!c.number) continue;
        EXPECT_EQ(taken[0].number, c.number) << c.url;
        EXPECT_EQ(taken[0].service, c.disposition == D::Call ? Service::Call : Service::Message);
        // The record keeps the URL as it was given, beside the cleaned number.
        EXPECT_EQ(taken[0].url, c.url);
    }
    EXPECT_EQ(outside, std::vector<std::string>{"https://example.com/tel:8005550142"});
    EXPECT_TRUE(opener->canOpenURL("tel:8005550142"));
    EXPECT_EQ(os::Telephony::describe({Service::Call, "8005550142", "tel:8005550142", 0}), "Calling 8005550142\u2026");

    // A tablet cannot call; it can still text. A test can take either away.
    os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
    // The capability check follows the current device configuration, so the same URL that was
    // accepted above is now turned down. The list is cleared to show at the end that none of these
    // attempts was recorded.
    telephony->clearRecords();
    EXPECT_FALSE(opener->canOpenURL("tel:8005550142"));
    EXPECT_FALSE(opener->openURL("tel:8005550142"));
    EXPECT_TRUE(opener->canOpenURL("sms:8005550142"));
    telephony->setCanSendTexts(false);
    EXPECT_FALSE(opener->canOpenURL("sms:8005550142"));
    EXPECT_FALSE(opener->openURL("sms:8005550142"));
    EXPECT_TRUE(telephony->records().empty());
    // A text the device cannot send keeps its Message disposition; Refused is what the malformed
    // URLs get.
    EXPECT_EQ(opener->records().back().disposition, D::Message);
    EXPECT_EQ(outside.size(), 1u) << "never handed to the browser";
}

}  // namespace
