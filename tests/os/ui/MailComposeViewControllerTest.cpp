// The mail composer as a presenter uses it: present, read what it was given, finish it through
// the screen's buttons or the driver, dismiss it.
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "ControllerTestSupport.h"
#include "os/testing/ComposerDriver.h"
#include "os/ui/MailComposeViewController.h"
#include "os/ui/Outbox.h"
#include "os/ui/TextView.h"

namespace {

using os::MailComposeResult;

// A presenter that dismisses the composer on every result, as the screens do.
class MailPresenter : public os::ViewController, public os::MailComposeViewControllerDelegate {
public:
    // Stores the error as it came, so a result without one clears the error of an earlier round.
    void mailComposeControllerDidFinishWithResult(os::MailComposeViewController& c, MailComposeResult r,
                                                  std::optional<os::Error> e) override {
        results.push_back(r);
        error = e;
        // Checked before the dismissal, which ends the link between composer and presenter.
        EXPECT_EQ(c.presentingViewController().get(), this);
        dismissViewControllerAnimated(true);
    }
    // Grows with each report, so a test can see that a result came once and not twice; error holds
    // just the latest.
    std::vector<MailComposeResult> results;
    std::optional<os::Error> error;
};

class MailComposeTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        // Comes first because the window used below belongs to the base fixture.
        UIFixture::SetUp();
        presenter = os::make<MailPresenter>();
        window->setRootViewController(presenter);
    }
    // Puts up a composer with the same message each time, which the tests then check or change. It
    // returns once the transition is over, so the screen can be searched and tapped straight away.
    // The reference returned keeps the composer alive after it has been dismissed.
    os::Ref<os::MailComposeViewController> presentComposer() {
        auto c = os::make<os::MailComposeViewController>();
        c->setMailComposeDelegate(presenter);
        c->setSubject("iPhone app log data");
        c->setToRecipients({"support@example.com"});
        c->setMessageBodyIsHTML("line 1\nline 2", false);
        c->addAttachmentDataMimeTypeFileName(os::Data{'a', 'b'}, "text/plain", "errorLog.txt");
        presenter->presentViewController(c, true);
        ui.finishTransitions();
        return c;
    }
    // Declared before composers, which is built from it: members are initialised in the order they
    // are declared.
    os::testing::UIDriver ui{nullptr};
    os::testing::ComposerDriver composers{ui};
    os::Ref<MailPresenter> presenter;
};

TEST_F(MailComposeTest, RecordsWhatItWasGivenAndShowsIt) {
    auto c = presentComposer();
    // The driver finds the composer on the screen by itself; it has to be the very one presented.
    ASSERT_EQ(composers.mailComposer(), c);
    EXPECT_EQ(c->subject(), "iPhone app log data");
    EXPECT_EQ(c->toRecipients(), std::vector<std::string>{"support@example.com"});
    EXPECT_EQ(c->messageBody(), "line 1\nline 2");
    EXPECT_FALSE(c->isBodyHTML());
    ASSERT_EQ(c->attachments().size(), 1u);
    EXPECT_EQ(c->attachments()[0].data, (os::Data{'a', 'b'}));
    EXPECT_EQ(c->attachments()[0].mimeType, "text/plain");
    EXPECT_EQ(c->attachments()[0].fileName, "errorLog.txt");
    // Each header row is a single text, its title and value together, and the tests look rows up
    // by that whole text.
    EXPECT_TRUE(ui.findByText("To: support@example.com"));
    EXPECT_TRUE(ui.findByText("Attached: errorLog.txt"));
}

TEST_F(MailComposeTest, BodyFieldIsFoundByClassNameAndTakesTheCursor) {
    auto c = presentComposer();
    // Stays empty if no subview has the class name, which the assertion after the loop catches.
    os::Ref<os::View> body;
    for (auto& v : c->view()->allSubviews())
        if (v->className() == "MFComposeBodyField") { body = v; break; }
    ASSERT_TRUE(body);
    EXPECT_EQ(os::cast<os::TextView>(body)->text(), "line 1\nline 2");
    EXPECT_TRUE(body->becomeFirstResponder());
    EXPECT_TRUE(body->isFirstResponder());
}

// What the user types is the body, and a subject set afterwards leaves it alone.
TEST_F(MailComposeTest, TheUsersTypingIsTheBody) {
    auto c = presentComposer();
    // Typed text goes to the end of what is there, so the line break at its start begins a third
    // line.
    ASSERT_TRUE(ui.type(c->bodyField(), "\nline 3"));
    EXPECT_EQ(c->messageBody(), "line 1\nline 2\nline 3");
    // A subject set late must not put the original body back into the field.
    c->setSubject("Another subject");
    EXPECT_EQ(c->bodyField()->text(), "line 1\nline 2\nline 3");
    EXPECT_EQ(c->messageBody(), "line 1\nline 2\nline 3");
}

// The Cc and Bcc rows show only with recipients (set once the screen is up), and the rows under
// them move down so nothing overlaps.
TEST_F(MailComposeTest, CcAndBccRowsShowTheirRecipientsAndPushTheRowsBelowDown) {
    // The recipients to set and the rows expected from the top down, each touching the next.
    struct Case {
        std::vector<std::string> cc, bcc;
        std::vector<std::string> rowsTopDown;  // the header rows shown, by their text
    };
    // Some lists stop at the subject although the attachment row is still there; the check needs a
    // run of neighbouring rows, not the complete header.
    const std::vector<Case> cases = {
        {{}, {}, {"To: support@example.com", "Subject: iPhone app log data", "Attached: errorLog.txt"}},
        {{"a@example.com", "b@example.com"}, {},
         {"To: support@example.com", "Cc: a@example.com, b@example.com", "Subject: iPhone app log data"}},
        {{}, {"c@example.com"}, {"To: support@example.com", "Bcc: c@example.com", "Subject: iPhone app log data"}},
        {{"a@example.com"}, {"c@example.com"},
         {"To: support@example.com", "Cc: a@example.com", "Bcc: c@example.com", "Subject: iPhone app log data",
          "Attached: errorLog.txt"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.rowsTopDown.size());
        // A new composer for each case, so no recipients carry over from the one before.
        auto c = presentComposer();
        c->setCcRecipients(k.cc);
        c->setBccRecipients(k.bcc);
        EXPECT_EQ(c->ccRecipients(), k.cc);
        EXPECT_EQ(c->bccRecipients(), k.bcc);
        // The recipients were set after the screen was up, so the rows have to be laid out again
        // before their frames are read.
        ui.layout();
        // Each row right under the one before: a row not shown takes no room.
        std::optional<double> previousBottom;
        for (const auto& text : k.rowsTopDown) {
            auto row = ui.findByText(text);
            ASSERT_TRUE(row) << text;
            // Empty for the first row, which has nothing above it to touch.
            if (previousBottom) {
                EXPECT_DOUBLE_EQ(row->frame().minY(), *previousBottom) << text;
            }
            previousBottom = row->frame().maxY();
        }
        auto body = c->bodyField();
        EXPECT_GE(body->frame().minY(), ui.findByText("Subject: iPhone app log data")->frame().maxY());
        // With more rows above it the body has to get shorter; moving it down at full height would
        // push it off the screen.
        EXPECT_LE(body->frame().maxY(), c->view()->bounds().maxY());
        // The presenter dismisses on this result, and once the transition is over the next case
        // can present again.
        c->finishWithResult(MailComposeResult::Cancelled);
        ui.finishTransitions();
    }
}

// A button's label and the one result that tapping it must report.
struct ButtonCase {
    const char* button;
    MailComposeResult result;
};
// Adds the parameter to the mail fixture, so each button starts with a new presenter and an empty
// list of results.
class MailComposeButtonTest : public MailComposeTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MailComposeButtonTest, TheUsersButtonReportsItsResultOnceAndThePresenterDismisses) {
    auto c = presentComposer();
    ASSERT_TRUE(ui.tapLabel(GetParam().button));
    ui.finishTransitions();
    EXPECT_EQ(presenter->results, std::vector<MailComposeResult>{GetParam().result});
    EXPECT_FALSE(presenter->error);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    // Returns false when there is no composer to finish, so a test that asserts on it notices a
    // missing screen.
    EXPECT_FALSE(composers.finishMail(MailComposeResult::Sent));  // nothing presented any more
    // Goes to the composer itself, which c still holds, so it is the composer that has to drop the
    // second result.
    c->finishWithResult(MailComposeResult::Sent);                  // a second result is ignored
    EXPECT_EQ(presenter->results.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MailComposeButtonTest,
                         ::testing::Values(ButtonCase{"Cancel", MailComposeResult::Cancelled},
                                           ButtonCase{"Save", MailComposeResult::Saved},
                                           ButtonCase{"Send", MailComposeResult::Sent}));

// A failure given without an error gets one from the composer, with a description to show. An
// error that is given reaches the delegate unchanged, here with its code 42.
TEST_F(MailComposeTest, AFailureAlwaysCarriesAnError) {
    presentComposer();
    ASSERT_TRUE(composers.finishMail(MailComposeResult::Failed));
    ASSERT_TRUE(presenter->error);
    EXPECT_FALSE(presenter->error->localizedDescription().empty());

    presentComposer();
    ASSERT_TRUE(composers.finishMail(MailComposeResult::Failed, os::Error("SMTP", 42)));
    EXPECT_EQ(presenter->error->code, 42);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

// Reads the file in binary, so the "\r\n" ends of header lines can be searched for as they were
// written. A file that cannot be opened gives an empty string.
std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Send keeps the message in the outbox, one private file each, as a mail a user can read.
TEST_F(MailComposeTest, SendWritesTheMessageToTheOutbox) {
    auto c = presentComposer();
    c->setSubject("Log\r\nBcc: intruder@example.com");  // a line break cannot add a header
    ASSERT_TRUE(ui.tapLabel("Send"));
    ui.finishTransitions();
    ASSERT_EQ(presenter->results, std::vector<MailComposeResult>{MailComposeResult::Sent});
    auto paths = os::Outbox::messagePaths();
    // Exactly one also means that the outbox was empty when the test began.
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(c->outboxPath(), paths[0]);
    struct stat st {};
    ASSERT_EQ(::stat(paths[0].c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string mail = contentsOf(paths[0]);
    EXPECT_NE(mail.find("To: support@example.com\r\n"), std::string::npos) << mail;
    // The carriage return and the line feed each became a space, hence the two spaces, and the
    // rest stays part of the subject.
    EXPECT_NE(mail.find("Subject: Log  Bcc: intruder@example.com\r\n"), std::string::npos) << mail;
    // A "Bcc:" at the start of a line would be a header of its own, and this message has no such
    // recipients.
    EXPECT_EQ(mail.find("\r\nBcc:"), std::string::npos) << mail;
    EXPECT_NE(mail.find("line 1\nline 2"), std::string::npos);
    EXPECT_NE(mail.find("filename=\"errorLog.txt\""), std::string::npos);
    // The bytes 'a' and 'b' are 16 bits, which make three base64 characters and one "=" of
    // padding.
    EXPECT_NE(mail.find("YWI="), std::string::npos);  // the attachment, base64

    // A second one gets a file of its own; a cancelled one none.
    presentComposer();
    ASSERT_TRUE(composers.finishMail(MailComposeResult::Sent));
    presentComposer();
    ASSERT_TRUE(composers.finishMail(MailComposeResult::Cancelled));
    // One from the Send button and one from the driver; the cancelled message adds none.
    EXPECT_EQ(os::Outbox::messagePaths().size(), 2u);
}

// The composer keeps two forms of an HTML body: the field shows readable text without tags, while
// the outbox gets the markup as it was set, marked as text/html.
TEST_F(MailComposeTest, AnHTMLBodyShowsAsTextAndIsSentAsHTML) {
    auto c = presentComposer();
    c->setMessageBodyIsHTML("<p>Hello <b>Ann</b></p><p>See you</p>", true);
    ui.layout();
    std::string shown = c->bodyField()->text();
    EXPECT_EQ(shown.find('<'), std::string::npos) << shown;
    EXPECT_NE(shown.find("Hello Ann"), std::string::npos) << shown;
    EXPECT_NE(shown.find("See you"), std::string::npos) << shown;
    ASSERT_TRUE(composers.finishMail(MailComposeResult::Sent));
    // The composer is finished by now, but c still holds it, so it can tell where its message was
    // written.
    std::string mail = contentsOf(*c->outboxPath());
    EXPECT_NE(mail.find("Content-Type: text/html; charset=utf-8"), std::string::npos);
    EXPECT_NE(mail.find("<b>Ann</b>"), std::string::npos);
}

TEST_F(MailComposeTest, AMessageTheOutboxCannotKeepFails) {
    // A plain file where the outbox folder would be.
    std::ofstream(os::Outbox::folderPath()) << "not a folder";
    presentComposer();
    // True because there was a composer to finish. What became of the message is the delegate's to
    // learn, and there Sent turns into Failed.
    ASSERT_TRUE(composers.finishMail(MailComposeResult::Sent));
    EXPECT_EQ(presenter->results, std::vector<MailComposeResult>{MailComposeResult::Failed});
    ASSERT_TRUE(presenter->error);
    EXPECT_NE(presenter->error->localizedDescription().find("could not be kept"), std::string::npos);
}

}  // namespace
