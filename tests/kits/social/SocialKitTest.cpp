/*
 * Checks that the social kit's application hooks give the scripted answers and record their calls,
 * and that the stored copies are masked. A test scripts the shared kit, calls its hooks, then
 * reads the calls back through two views: openedURLs keeps a URL as it came, while queued events
 * and the file in the sandbox hold masked text. The counts and indexes hold only when the shared
 * kit starts a test empty.
 */
#include "kits/social/SocialKit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "os/storage/Sandbox.h"

namespace {

using os::kit::SocialKit;

TEST(SocialKit, HooksAnswerAsScriptedAndAreRecorded) {
    auto kit = SocialKit::sharedInstance();
    EXPECT_TRUE(kit->didFinishLaunching({}));
    EXPECT_FALSE(kit->openURL("zemvale://SavedInventory", "com.example.mail", nullptr));
    // The setters act on later calls and leave the records alone: urls[0] still holds the false
    // returned before this line.
    kit->setOpenURLResult(true);
    kit->setLaunchResult(false);
    EXPECT_TRUE(kit->openURL("social123://authorize", std::nullopt, "note"));
    EXPECT_FALSE(kit->didFinishLaunching(os::Dictionary{{"url", "zemvale://x"}}));
    kit->recordActivation();
    kit->recordActivation();

    EXPECT_EQ(kit->launches().size(), 2u);
    auto urls = kit->openedURLs();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0].sourceApplication, "com.example.mail");
    EXPECT_FALSE(urls[0].result);
    EXPECT_TRUE(urls[1].result);
    EXPECT_EQ(kit->activations(), 2);

    auto queued = kit->queuedEvents();
    // Hooks share one queue in call order: launch, URL, URL, launch, activation, activation. Hence
    // index 1 is the first URL and index 5 the last activation.
    ASSERT_EQ(queued.size(), 6u);
    EXPECT_EQ(queued[1]["url"].stringValue(), "zemvale://SavedInventory");
    EXPECT_EQ(queued[5]["event"].stringValue(), "activation");
}

// What the kit keeps on disk holds no secret or contact detail, and only the user may read it.
TEST(SocialKit, RecordedLaunchAndOpenURLEventsAreMaskedAndPrivate) {
    const std::string url =
        "zemvale://r?email=ada%40example.com&zemvale_token=T0KEN&password=hunter2&phone=5551234567&fname=Ada"
        "&lname=Byron&access_token=AT&zip=90210";
    auto kit = SocialKit::sharedInstance();
    kit->didFinishLaunching(os::Dictionary{{"url", url}, {"email", "ada@example.com"}});
    kit->openURL(url, "com.example.mail", nullptr);
    EXPECT_EQ(kit->openedURLs()[0].url, url);  // the application gets the URL as it came

    auto queued = kit->queuedEvents();
    ASSERT_EQ(queued.size(), 2u);
    std::string file = os::Sandbox::libraryPath() + "/Social/events.jsonl";
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The search is case-sensitive, so "ada" finds the address but not the first name; the exact
    // comparison with the masked URL covers that. A file that is absent would read as empty text,
    // and the stat assertion further down rules that out.
    for (const char* secret : {"ada", "T0KEN", "hunter2", "5551234567", "Byron", "=AT"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
    const std::string masked = "zemvale://r?email=<masked>&zemvale_token=<masked>&password=<masked>&phone=<masked>"
                               "&fname=<masked>&lname=<masked>&access_token=<masked>&zip=90210";
    EXPECT_EQ(queued[1]["url"].stringValue(), masked);
    EXPECT_EQ(queued[0]["options"]["url"].stringValue(), masked);
    EXPECT_EQ(queued[0]["options"]["email"].stringValue(), "<masked>");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. The directory needs the owner's
    // execute bit as well, or its files could not be opened.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((os::Sandbox::libraryPath() + "/Social").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
