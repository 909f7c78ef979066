// Live help: online from 8:00 to 16:59 Pacific on the application clock (daylight saving and a
// device in another time zone included), both looks, and the three contact actions.
#include <gtest/gtest.h>

#include "app/shell/help/ZVLiveAdviceViewController.h"
#include "os/device/Telephony.h"
#include "os/device/URLOpener.h"
#include "os/runtime/Clock.h"
#include "os/testing/ComposerDriver.h"
#include "os/text/Calendar.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/LayoutConstraint.h"
#include "tests/app/shell/ScreenTestSupport.h"

namespace {

// Opens the screen over a host at a chosen Pacific time. The application clock is virtual, so the
// results do not depend on when the tests run.
class ZVLiveAdviceViewControllerTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        makeWindow();
        host = os::make<os::ViewController>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        settle();
    }
    void TearDown() override {
        // The opening hours test changes the default zone for the whole process, so it is restored
        // after each test.
        os::TimeZone::resetDefault();
        ShellScreenTest::TearDown();
    }
    // Sets the clock to that Pacific wall-clock time and presents the screen.
    os::Ref<ZVLiveAdviceViewController> openAt(int year, int month, int day, int hour, int minute) {
        // The calendar is tied to Pacific time, so the hour passed in means the same instant
        // whatever the device's default zone is.
        os::Calendar pacific(*os::TimeZone::named("US/Pacific"));
        auto date = pacific.dateFromComponents({.year = year, .month = month, .day = day, .hour = hour, .minute = minute});
        // The clock is set before the screen is made and shown, so the screen sees the new time
        // when it opens. The call reports whether the time was accepted.
        EXPECT_TRUE(os::Clock::setVirtualNow(date.secondsSince1970));
        // An earlier screen is dismissed first, so the host is free to present the new one. This
        // lets a test call openAt repeatedly.
        if (host->presentedViewController()) {
            host->dismissViewControllerAnimated(false);
            settle();
        }
        auto screen = os::cast<ZVLiveAdviceViewController>(
            ZCComponentFactory::defaultFactory()->componentForKey<os::ViewController>("liveHelpViewController"));
        EXPECT_TRUE(screen);
        host->presentViewController(screen, true);
        settle();
        return screen;
    }
    os::Ref<os::ViewController> host;
};

}  // namespace

TEST_F(ZVLiveAdviceViewControllerTest, OpenFromEightToFourFiftyNinePacificEveryDay) {
    struct Case {
        int month, day, hour, minute;
        bool online;
    };
    // The clock only moves forward: each zone gets its own year, cases in time order.
    struct Zone {
        const char* name;
        // The rows run from January to July, so the next zone needs a later year: 15 July 2026 is
        // followed by 15 January 2027.
        int year;
        int dstSunday;  // the second Sunday of March, when the clocks change
    } zones[] = {{"US/Pacific", 2026, 8}, {"Asia/Tokyo", 2027, 14}, {"Europe/Berlin", 2028, 12}};
    for (const auto& zone : zones) {
        // The zone changes only the device's view, and the expected results stay the same. In
        // winter 8:00 Pacific is 1:00 the next day in Tokyo and 17:00 in Berlin, so a check of the
        // local hour would fail.
        os::TimeZone::setDefault(*os::TimeZone::named(zone.name));
        // Each season tests both edges: 7:59 is closed, 8:00 open, 16:59 open and 17:00 closed.
        // The Sunday row shows that weekends and the day of the clock change count as open too.
        const Case cases[] = {
            {1, 15, 7, 59, false}, {1, 15, 8, 0, true},  {1, 15, 16, 59, true}, {1, 15, 17, 0, false},  // winter time
            {3, zone.dstSunday, 12, 0, true},                                                           // a Sunday
            {7, 15, 7, 59, false}, {7, 15, 8, 0, true},  {7, 15, 16, 59, true}, {7, 15, 17, 0, false},  // summer time
        };
        for (const auto& c : cases) {
            auto screen = openAt(zone.year, c.month, c.day, c.hour, c.minute);
            EXPECT_EQ(screen->liveAdviceOnline(), c.online)
                << zone.name << " " << c.month << "/" << c.day << " " << c.hour << ":" << c.minute;
            EXPECT_EQ(screen->statusLabel()->text(), c.online ? "Live Help is (Online)" : "Live Help is (Offline)");
        }
    }
}

TEST_F(ZVLiveAdviceViewControllerTest, OnlineAndOfflineLooks) {
    auto screen = openAt(2026, 5, 4, 10, 0);
    EXPECT_TRUE(screen->callButton()->isEnabled());
    EXPECT_TRUE(screen->textButton()->isEnabled());
    EXPECT_TRUE(screen->availabilityLabel()->isHidden());
    // The status label's constraint is 20 while the availability label is hidden, and 0 once that
    // label is shown.
    EXPECT_EQ(screen->statusLabelConstraint()->constant(), 20);
    EXPECT_EQ(screen->callButton()->layer()->borderWidth(), 1);
    EXPECT_EQ(screen->emailButton()->layer()->cornerRadius(), 6);
    EXPECT_EQ(eventLines().back(), "live_help:page_enter");
    EXPECT_TRUE(ui.writeSnapshot(os::testing::TestEnvironment::sandboxFolder() + "/live_online.png"));

    // This is later on the same day, as the clock cannot go back, and past closing time. openAt
    // returns a new screen.
    screen = openAt(2026, 5, 4, 20, 0);
    EXPECT_FALSE(screen->callButton()->isEnabled());
    EXPECT_FALSE(screen->textButton()->isEnabled());
    EXPECT_TRUE(screen->emailButton()->isEnabled());
    EXPECT_FALSE(screen->availabilityLabel()->isHidden());
    EXPECT_EQ(screen->statusLabelConstraint()->constant(), 0);
    EXPECT_EQ(screen->callButton()->titleColorForState(os::ControlStateDisabled), os::Color::withWhite(85 / 255.0));
    // Disabled buttons take no taps; mail still opens.
    os::testing::ComposerDriver composers(ui);
    // The tap lands on a disabled button, so no telephone URL may be opened.
    ui.tap(screen->callButton());
    EXPECT_TRUE(os::Application::sharedApplication()->openedURLs().empty());
    ui.tap(screen->emailButton());
    settle();
    auto mail = composers.mailComposer();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->toRecipients(), std::vector<std::string>{"advice@zemvale.example"});
    EXPECT_EQ(mail->subject(), "Live Help from iPhone");
    EXPECT_EQ(eventLines().back(), "live_help:contact_live_help action=email");
    // Finishing the mail closes the composer only; the host must still be presenting the help
    // screen underneath.
    ASSERT_TRUE(composers.finishMail(os::MailComposeResult::Sent));
    settle();
    EXPECT_EQ(host->presentedViewController(), screen);
    // The offline background is a light grey, 204 / 255 = 0.8. It is checked here so that its
    // removal below means something.
    EXPECT_EQ(screen->textButton()->backgroundColor(), os::Color::withWhite(204 / 255.0));

    // The same screen shown again in opening hours drops the offline grey.
    host->dismissViewControllerAnimated(false);
    settle();
    os::Calendar pacific(*os::TimeZone::named("US/Pacific"));
    // The clock moves to the next morning before the screen returns. openAt is not used, because
    // it would build a new screen and could not show colours left over from the offline look.
    ASSERT_TRUE(os::Clock::setVirtualNow(
        pacific.dateFromComponents({.year = 2026, .month = 5, .day = 5, .hour = 10, .minute = 0}).secondsSince1970));
    host->presentViewController(screen, false);
    settle();
    EXPECT_TRUE(screen->textButton()->isEnabled());
    // The colour must be unset altogether, not merely changed to another one.
    EXPECT_FALSE(screen->textButton()->backgroundColor());
    EXPECT_FALSE(screen->callButton()->backgroundColor());
}

// Each contact action is checked for its effect and for its tracking event, or for the absence of
// both when the device cannot do it.
TEST_F(ZVLiveAdviceViewControllerTest, CallAndTextReachTheDeskOnlyWhereTheDeviceCan) {
    os::testing::ComposerDriver composers(ui);
    auto screen = openAt(2026, 5, 4, 10, 0);
    ui.tap(screen->callButton());
    // The number goes into the tel: URL as plain digits, and the call record below must carry the
    // same digits.
    EXPECT_EQ(os::Application::sharedApplication()->openedURLs(), std::vector<std::string>{"tel:8005550142"});
    EXPECT_EQ(eventLines().back(), "live_help:contact_live_help action=call");
    // The device's phone takes the call; nothing goes outside the application.
    auto calls = os::Telephony::sharedInstance()->records();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].service, os::Telephony::Service::Call);
    EXPECT_EQ(calls[0].number, "8005550142");
    EXPECT_EQ(os::URLOpener::sharedInstance()->records().back().disposition, os::URLOpener::Disposition::Call);

    // The number of events is kept because an action that cannot go ahead must not be tracked as a
    // contact either.
    auto before = eventLines().size();
    // Texting is switched off after the screen has opened, so the ability has to be checked at the
    // time of the tap.
    os::testing::ComposerDriver::setCanSendText(false);
    ui.tap(screen->textButton());
    settle();
    EXPECT_FALSE(composers.messageComposer());
    EXPECT_EQ(eventLines().size(), before);

    // With texting allowed again, the same button on the same screen must now open the composer.
    os::testing::ComposerDriver::setCanSendText(true);
    ui.tap(screen->textButton());
    settle();
    auto message = composers.messageComposer();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->recipients(), std::vector<std::string>{"8005550142"});
    EXPECT_TRUE(ui.findByText("To: 8005550142"));
    EXPECT_EQ(eventLines().back(), "live_help:contact_live_help action=text");
    // A cancelled message also leads back to the help screen, which stays presented.
    ASSERT_TRUE(composers.finishMessage(os::MessageComposeResult::Cancelled));
    settle();
    EXPECT_EQ(host->presentedViewController(), screen);

    // Mail follows the same rule as text: no composer and no event.
    os::testing::ComposerDriver::setCanSendMail(false);
    before = eventLines().size();
    ui.tap(screen->emailButton());
    settle();
    EXPECT_FALSE(composers.mailComposer());
    EXPECT_EQ(eventLines().size(), before);
    screen->close();
    settle();
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(ZVLiveAdviceViewControllerTest, NoCallIsOfferedWhereTheDeviceCannotCall) {
    // This is set before the screen opens, so the call button is already disabled when it is first
    // checked.
    os::Telephony::sharedInstance()->setCanMakeCalls(false);
    auto screen = openAt(2026, 5, 4, 10, 0);
    // 10:00 is within opening hours, so only the missing ability to call can disable this button.
    // Texting stays available.
    EXPECT_FALSE(screen->callButton()->isEnabled());
    EXPECT_TRUE(screen->textButton()->isEnabled());
    auto before = eventLines().size();
    ui.tap(screen->callButton());
    // The disabled button swallows the tap, so the action is also called directly. It must check
    // the device itself and neither open a URL, record a call nor track an event.
    screen->callLiveAdvice();
    settle();
    EXPECT_TRUE(os::Application::sharedApplication()->openedURLs().empty());
    EXPECT_TRUE(os::Telephony::sharedInstance()->records().empty());
    EXPECT_EQ(eventLines().size(), before);
}
