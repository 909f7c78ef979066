// The text composer through a screen that offers texting as the app's screens do: nothing at
// all happens when the device cannot send texts; every result dismisses the composer.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ControllerTestSupport.h"
#include "os/testing/ComposerDriver.h"
#include "os/ui/MessageComposeViewController.h"
#include "os/ui/Outbox.h"
#include "os/ui/TextView.h"

namespace {

using os::MessageComposeResult;

// Both presents the composer and serves as its delegate, so the dismissal the tests look for comes
// from the callback below.
class TextingScreen : public os::ViewController, public os::MessageComposeViewControllerDelegate {
public:
    // The check comes before the composer is made, so a device that cannot text gets no
    // presentation and no result. No body is set, and that is why the tests find an empty optional
    // until the user types.
    void textDealer(const std::string& number) {
        if (!os::MessageComposeViewController::canSendText()) return;
        auto c = os::make<os::MessageComposeViewController>();
        c->setMessageComposeDelegate(self<TextingScreen>());
        c->setRecipients({number});
        presentViewController(c, true);
    }
    void messageComposeViewControllerDidFinishWithResult(os::MessageComposeViewController&,
                                                         MessageComposeResult r) override {
        // Recorded before the dismissal; the screen outlives its composers, so results gathers
        // their outcomes in order of arrival.
        results.push_back(r);
        dismissViewControllerAnimated(true);
    }
    std::vector<MessageComposeResult> results;
};

class MessageComposeTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        screen = os::make<TextingScreen>();
        window->setRootViewController(screen);
    }
    void TearDown() override {
        // The flag is static and outlives the fixture: left false by one test, it would stop
        // textDealer early in the tests that follow.
        os::MessageComposeViewController::setCanSendText(true);
        UIFixture::TearDown();
    }
    os::testing::UIDriver ui{nullptr};
    // Built from ui, which therefore has to be declared first, as members are initialised in
    // declaration order.
    os::testing::ComposerDriver composers{ui};
    os::Ref<TextingScreen> screen;
};

TEST_F(MessageComposeTest, DeviceThatCannotTextShowsNothing) {
    composers.setCanSendText(false);
    screen->textDealer("5551234567");
    ui.finishTransitions();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // With no composer up there is nothing to finish, so the driver answers false and the delegate
    // hears nothing.
    EXPECT_FALSE(composers.finishMessage(MessageComposeResult::Sent));
    EXPECT_TRUE(screen->results.empty());
}

TEST_F(MessageComposeTest, RecipientsWithoutBodyAndEveryResultDismisses) {
    for (auto result : {MessageComposeResult::Cancelled, MessageComposeResult::Sent, MessageComposeResult::Failed}) {
        screen->textDealer("5551234567");
        // The presentation is animated, so it has to run out before the composer is looked up.
        ui.finishTransitions();
        auto c = composers.messageComposer();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->recipients(), std::vector<std::string>{"5551234567"});
        EXPECT_FALSE(c->body().has_value());
        EXPECT_TRUE(ui.findByText("To: 5551234567"));
        // No finishTransitions follows: the animated dismissal must be over by the time
        // finishMessage returns, which also leaves the screen free to present the next round's
        // composer.
        ASSERT_TRUE(composers.finishMessage(result));
        EXPECT_EQ(screen->presentedViewController(), nullptr);
    }
    EXPECT_EQ(screen->results, (std::vector<MessageComposeResult>{MessageComposeResult::Cancelled,
                                                                  MessageComposeResult::Sent,
                                                                  MessageComposeResult::Failed}));
}

// What the user types is the body, and a recipient set afterwards leaves it alone.
TEST_F(MessageComposeTest, TheUsersTypingIsTheBody) {
    screen->textDealer("5551234567");
    ui.finishTransitions();
    auto c = composers.messageComposer();
    ASSERT_TRUE(c);
    auto field = ui.find<os::TextView>();
    ASSERT_TRUE(field);
    ASSERT_TRUE(ui.type(field, "Is the 2016 Corvo still there?"));
    EXPECT_EQ(c->body(), std::optional<std::string>("Is the 2016 Corvo still there?"));
    // The field and the body are both read back, since a change of recipients could disturb either
    // one.
    c->setRecipients({"5551234567", "5559876543"});
    EXPECT_EQ(field->text(), "Is the 2016 Corvo still there?");
    EXPECT_EQ(c->body(), std::optional<std::string>("Is the 2016 Corvo still there?"));
}

// Send keeps the text in the outbox: one private file with the recipients and the body.
TEST_F(MessageComposeTest, UserTapsSendAndTheTextGoesToTheOutbox) {
    screen->textDealer("5551234567");
    ui.finishTransitions();
    ASSERT_TRUE(ui.type(ui.find<os::TextView>(), "Still there?"));
    ASSERT_TRUE(ui.tapLabel("Send"));
    ui.finishTransitions();
    EXPECT_EQ(screen->results, std::vector<MessageComposeResult>{MessageComposeResult::Sent});
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    auto paths = os::Outbox::messagePaths();
    // Exactly one file is expected, so the outbox has to be empty when the test starts.
    ASSERT_EQ(paths.size(), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(paths[0].c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries; 0600 is read and write for the
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(paths[0]);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "To: 5551234567\n\nStill there?\n");

    // Where the outbox cannot be written, the text fails instead.
    std::filesystem::remove_all(os::Outbox::folderPath());
    // With a plain file at the folder's path, no message file can be created below it. The
    // temporary stream closes at the end of the statement, so the obstacle is in place before the
    // composer appears.
    std::ofstream(os::Outbox::folderPath()) << "not a folder";
    screen->textDealer("5551234567");
    ui.finishTransitions();
    // True here says only that there was a composer to finish. The outcome reaches the delegate,
    // which hears Failed although Sent was asked for.
    ASSERT_TRUE(composers.finishMessage(MessageComposeResult::Sent));
    EXPECT_EQ(screen->results.back(), MessageComposeResult::Failed);
}

}  // namespace
