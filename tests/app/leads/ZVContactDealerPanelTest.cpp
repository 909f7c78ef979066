// The contact-dealer panel inside the real listing detail, through the installer: its layouts
// (regular, locked, unlocked by a lead or by the dealer, SecondGo, texting, the messenger recipe),
// the texting composer with the records and events after a sent text, mail, the dial string,
// the tooltips once, and the certificate address.
#include <gtest/gtest.h>

#include <ctime>

#include "app/InstallList.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/leads/ZVInventoryLeadsCollection.h"
#include "app/leads/ZVUnlockedDealersCollection_C.h"
#include "app/leads/certificate/ZVDealAnchorThankYouViewController.h"
#include "app/leads/panel/ZVContactDealerViewController.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/testing/ComposerDriver.h"
#include "os/ui/ActivityViewController.h"
#include "app/listings/detail/ZVInventoryDetailViewController.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/account/ZCRemoteUserSession.h"
#include <algorithm>
#include "app/shell/abtests/ABTestConstants.h"
#include "app/shell/abtests/ZCABTest.h"
#include "app/shell/abtests/ZCABTestingService.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/widgets/categories/ColorExtra.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/runtime/Clock.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/AlertView.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/MailComposeViewController.h"
#include "os/ui/MessageComposeViewController.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

using Lines = std::vector<std::string>;

// Formats the UTC calendar date that lies `days` after the app's clock. It is read from os::Clock,
// so a guarantee built on it is measured from the same moment as any code that reads that clock,
// and no fixed date in the tests can run out.
std::string inDays(int days) {
    // UTC has no daylight saving, so adding days * 86400 seconds moves the date by exactly that
    // many days: seven days are 604800 seconds.
    std::time_t t = static_cast<std::time_t>(os::Clock::now()) + days * 86400;
    std::tm tm{};
    gmtime_r(&t, &tm);
    // Ten characters such as 2015-03-09 and the terminator fit in the sixteen bytes. On a result
    // too long for the buffer strftime would leave its contents undefined, so a longer format
    // needs a larger array.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

// The switches default to false, so `{}` stands for a new car without a guarantee and without a
// texting number. A table row names just the switches it turns on.
struct Spec {
    bool guaranteed = false, secondGo = false, texting = false;
};

// Builds a complete listing in memory. The other identifiers are derived from the VIN: "VIN-T"
// gives inventory id "ID-VIN-T" and dealer id "D-VIN-T". Tests rely on this when they unlock a
// dealer by id or look for dealer_id in a tracked line, so the prefixes must change together with
// them.
os::Ref<ZVVehicleInventory> listing(const std::string& vin, Spec s) {
    auto l = os::make<ZVVehicleInventory>();
    l->setInventoryType(std::string(s.secondGo ? "USED" : "NEW"));
    l->hasDetails = true;
    l->vin = vin;
    l->inventoryId = "ID-" + vin;
    l->year = std::string("2015");
    l->make = std::string("Aurelia");
    l->model = std::string("Solenne");
    l->trim = std::string("EX");
    l->stockNumber = std::string("S9");
    // The expected savings follow from these prices and the guaranteed 28500 below: 30000 - 28500
    // gives "$1,500 off MSRP", and for a SecondGo listing 29000 - 28500 gives "$500 off Sale
    // Price".
    l->setMsrpPrice(std::string("30000"));
    l->setInventoryPrice(std::string("29000"));
    l->isSecondGoInventory = s.secondGo;
    if (s.guaranteed) {
        l->setGuaranteedPrice(std::string("28500"));
        l->setGuaranteedPriceExpirationDate(inDays(7));
        // Phone and address come back as the two contact buttons of the unlocked panel's alert, so
        // the alert test compares against these exact texts.
        l->guaranteedPricePhone = std::string("(800) 555-1234");
        l->guaranteedPriceDealerContactEmail = std::string("sales@example.test");
    }
    auto dealer = os::make<ZVDealer>();
    dealer->setName(std::string("Main Street Motors"));
    dealer->setDealerId(ZVDealerId("D-" + vin));
    // A talk-row number is all that the texting switch adds. The same ten digits are later
    // expected as the composer's recipient.
    if (s.texting) dealer->setTalkRowPhoneNumber(std::string("2175550199"));
    l->setDealer(dealer);
    return l;
}

// Starts the app anew for every test against a local fixture server and shows one listing detail
// in a real window. Tests prepare records and recipes first, then call show(), then read the panel
// and the tracking log.
class ZVContactDealerPanelTest : public ::testing::Test {
public:
    void SetUp() override {
        // Singletons are dropped before anything is configured. Otherwise the sharedInstance()
        // calls further down would return objects that still hold the leads, unlocked dealers and
        // recipes of the test before.
        os::resetAllSingletons();
        ZVInstaller::reset();
        initializeNamedColors();
        server.installAsEnvironment("Local", {{"Image Base URL", ""}, {"ZVW Pixel Test URL", ""}});
        // The name "Local" has to match the environment registered on the line above, and both
        // point at this test's own server address.
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        ZVLocationService::sharedInstance()->lazyInitialize();
        // The ZIP code is written after the location service has initialized, so this value is the
        // one that stands.
        ZVLocationService::sharedInstance()->userLocation()->setZipCode(std::string("62701"));
        // The installer is filled and its scenes registered before any test runs, because show()
        // finds the detail by its storyboard identifier.
        zvInstallAll(ZVInstaller::shared());
        ZVInstaller::shared().registerScenes();
        // The log is connected before the window exists, so the events of the first screen are
        // already recorded in it.
        log = std::make_shared<zvtest::TrackingLog>();
        zvtest::provideKitBackends(log);
        window = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
        window->makeKeyAndVisible();
    }
    // Outstanding work is finished first, so that no late reply runs against an installer or a
    // configuration that has already been taken away.
    void TearDown() override {
        os::testing::waitForIdle();
        os::AlertView::resetAll();
        // This switch is static and outlives the fixture. The text test turns it off, so it is
        // turned on again here for whatever runs next.
        os::MessageComposeViewController::setCanSendText(true);
        ZVInstaller::reset();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // Assigns a recipe by copying the current map of tests, replacing one campaign and writing the
    // map back, which leaves other campaigns in place. Call it before show() when the first layout
    // has to reflect the recipe.
    void recipe(const char* campaign, const char* name) {
        auto test = ZCABTest::create(campaign, {name});
        test->setAssignedRecipe(name);
        auto tests = ZCABTestingService::sharedInstance()->abTests();
        tests[campaign] = test;
        ZCABTestingService::sharedInstance()->setAbTests(tests);
    }
    // Puts a new detail screen for the listing into the window and returns the contact panel
    // embedded in it. A missing panel is reported and still returned as null, because gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    os::Ref<ZVContactDealerViewController> show(const os::Ref<ZVVehicleInventory>& l) {
        detail = std::dynamic_pointer_cast<ZVInventoryDetailViewController>(
            os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("InventoryViewController"));
        // The listing is handed over before the detail goes on screen, so its first layout already
        // works with this data.
        detail->setInventory(l);
        nav = os::make<os::NavigationController>(detail);
        window->setRootViewController(nav);
        // Three steps are needed: the first run lets the screen start its requests, the wait lets
        // them finish, and the last run delivers what they queued. Measuring earlier could catch
        // the panel while it is still loading.
        os::testing::runUntilIdle();
        EXPECT_TRUE(os::testing::waitForIdle());
        os::testing::runUntilIdle();
        ui.layout();
        auto panel = std::dynamic_pointer_cast<ZVContactDealerViewController>(detail->contactDealerViewController());
        EXPECT_TRUE(panel);
        return panel;
    }
    // A button without a title reads as an empty string, so a comparison fails with a readable
    // message instead of throwing.
    static std::string title(const os::Ref<os::Button>& b) { return b->titleForState(os::ControlStateNormal).value_or(""); }
    // The label may hold styled or plain text. The styled string is tried first and the plain one
    // is used when it is empty, so the table can compare both kinds in the same way.
    static std::string detailText(const ZVContactDealerViewController& p) {
        auto l = p.detailLabel();
        auto attributed = l->attributedText().string();
        return attributed.empty() ? l->text() : attributed;
    }

    // Declared first and therefore destroyed last: C++ destroys members in reverse order, so the
    // server outlives the window and the controllers held below.
    os::testing::FixtureServer server;
    std::shared_ptr<zvtest::TrackingLog> log;
    os::Ref<os::Window> window;
    os::Ref<os::NavigationController> nav;
    // Kept beyond show() so that a test can compare view parents with the detail. Each call of
    // show() replaces it.
    os::Ref<ZVInventoryDetailViewController> detail;
    os::testing::UIDriver ui;
};

// Runs one table through the real detail screen. In its rows the anchor label goes with a
// guaranteed price, the certificate button with an unlocked offer that is not SecondGo, and the
// disclaimer with the texting impression.
TEST_F(ZVContactDealerPanelTest, LayoutsByGuaranteeUnlockSecondGoAndTexting) {
    struct Case {
        const char* name;
        Spec spec;
        // Runs after the listing is built and before it is shown, which is where a lead, an
        // unlocked dealer or a recipe has to be in place. It receives the VIN because each row
        // gets its own.
        std::function<void(ZVContactDealerPanelTest&, const std::string& vin)> before;
        std::string button, detailStart;
        bool certificate, dealAnchor, disclaimer, impression;
    };
    // The callbacks capture nothing. The fixture arrives as an argument, so a row can call
    // recipe() without binding `this` into the table.
    auto none = [](ZVContactDealerPanelTest&, const std::string&) {};
    const Case cases[] = {
        {"regular", {}, none, "Get a Price Quote", "Check availability and get custom quote.", false, false, false, false},
        {"regular texting", {.texting = true}, none, "Text this Dealer", "Text the dealer for a custom quote", false,
         false, true, true},
        {"regular SecondGo", {.secondGo = true, .texting = true}, none, "Get a Price Quote",
         "Text the dealer for a custom quote", false, false, false, false},
        {"locked", {.guaranteed = true}, none, "Get the Price Now", "Instant, no-haggle price\n", false, true, false,
         false},
        {"locked texting", {.guaranteed = true, .texting = true}, none, "Text this Dealer",
         "Text the dealer for the offer price. ", false, true, true, true},
        {"locked SecondGo texting", {.guaranteed = true, .secondGo = true, .texting = true}, none, "Get a Price Quote",
         "Instant, no-haggle price\n", false, true, false, false},
        {"unlocked by a lead", {.guaranteed = true},
         [](ZVContactDealerPanelTest&, const std::string& vin) {
             // A recorded lead for this VIN is enough to unlock the price; the dealer itself is
             // not marked as unlocked here.
             ZVInventoryLeadsCollection::sharedInstance()->addLeadForVin(vin);
         },
         "Contact Dealer", "$28,500\nYou save $1,500 off MSRP", true, true, false, false},
        {"unlocked by the dealer", {.guaranteed = true, .texting = true},
         [](ZVContactDealerPanelTest&, const std::string& vin) {
             // The id must be spelled as listing() spells it. With another prefix the row would
             // stay locked and show the offer text instead of the price.
             ZVUnlockedDealersCollection_C::sharedInstance()->addUnlockedDealer("D-" + vin);
         },
         "Text this Dealer", "$28,500\nYou save $1,500 off MSRP", true, true, true, true},
        {"unlocked SecondGo", {.guaranteed = true, .secondGo = true},
         [](ZVContactDealerPanelTest&, const std::string& vin) {
             ZVInventoryLeadsCollection::sharedInstance()->addLeadForVin(vin);
         },
         "Contact Dealer", "$28,500\nYou save $500 off Sale Price", false, true, false, false},
        {"messenger recipe", {.texting = true},
         [](ZVContactDealerPanelTest& t, const std::string&) {
             t.recipe(ABTestConstants::CampaignInAppMessaging, ABTestConstants::InAppMessagingRecipe);
         },
         "Message Dealer", "Text the dealer for a custom quote", false, false, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh VIN per row, from "VIN-L0" to "VIN-L9", also gives a fresh dealer id. Leads and
        // unlocked dealers stay in the shared collections for the whole loop, so a reused VIN
        // would let one row unlock a later one.
        std::string vin = "VIN-L" + std::to_string(n++);
        // The texting tooltip is shown once per installation: keep it out of the table.
        os::UserDefaults::standardUserDefaults()->setBoolForKey(true, ZVContactDealerViewController::kZVIsTextToDealerToolTipShownKey);
        auto l = listing(vin, c.spec);
        c.before(*this, vin);
        // Cleared after the preparation and before the screen is shown, so the impression looked
        // for below can only come from this row's panel.
        log->clear();
        auto panel = show(l);
        EXPECT_EQ(title(panel->contactButton()), c.button);
        // rfind with position 0 tests for a prefix: it looks at the very start and yields 0 on a
        // match. The rest of the text is left open and is printed on failure.
        EXPECT_EQ(detailText(*panel).rfind(c.detailStart, 0), 0u) << detailText(*panel);
        EXPECT_EQ(!panel->viewCertificateButton()->isHidden(), c.certificate);
        EXPECT_EQ(!panel->dealAnchorLabel()->isHidden(), c.dealAnchor);
        EXPECT_EQ(!panel->disclaimerLabel()->isHidden(), c.disclaimer);
        EXPECT_EQ(panel->dealerNameLabel()->text(), "Main Street Motors");
        bool impression = false;
        // Impressions may stand anywhere among the page's other events, so the whole log is
        // searched and its other lines are ignored.
        for (const auto& line : log->take()) impression = impression || line.find("talkrow_btn_impression") != std::string::npos;
        EXPECT_EQ(impression, c.impression);
        // The loading cover counts as gone in either form, hidden or faded to zero alpha.
        EXPECT_TRUE(panel->loadingView()->isHidden() || panel->loadingView()->alpha() == 0);
        // Recipes live in a singleton shared by the loop, so they are cleared to keep a row's
        // recipe away from any row that follows it.
        ZCABTestingService::sharedInstance()->setAbTests({});
    }
}

// Follows one listing through a sent text, a cancelled text and a device that cannot text. The
// steps build on each other: the first leaves the listing saved and unlocked, and the second
// relies on that.
TEST_F(ZVContactDealerPanelTest, ASentTextRecordsTheLeadSavesAndReportsInOrder) {
    bool created = false;
    // An account is created first because the sent text is expected to save the listing, and
    // `saved` is checked further down.
    ZCRemoteUserSession::createSessionUser([&created](bool ok, std::optional<os::Value>) { created = ok; });
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(created);
    auto l = listing("VIN-T", {.guaranteed = true, .texting = true});
    auto panel = show(l);
    // The texting tooltip, once: whole on screen over the detail, its tail at the button's top.
    auto tip = panel->toolTipView();
    ASSERT_TRUE(tip);
    ui.advance(1.5);
    ui.layout();
    // The tooltip belongs to the detail's view while the button sits in the panel, so their frames
    // use different coordinates. Both are converted to the window before they are compared.
    EXPECT_EQ(tip->superview(), detail->view());
    os::Rect tipFrame = tip->convertRectToView(tip->bounds(), window);
    os::Rect buttonFrame = panel->contactButton()->convertRectToView(panel->contactButton()->bounds(), window);
    EXPECT_TRUE(window->bounds().contains(tipFrame.origin)) << tipFrame.description();
    EXPECT_LE(tipFrame.maxX(), window->bounds().maxX()) << tipFrame.description();
    // The tooltip's middle must fall within the button's width, and its lower edge may differ from
    // the button's top by at most half a point.
    EXPECT_GT(tipFrame.midX(), buttonFrame.minX());
    EXPECT_LT(tipFrame.midX(), buttonFrame.maxX());
    EXPECT_NEAR(tipFrame.maxY(), buttonFrame.minY(), 0.5);
    // A tap on the button under it reaches the button and takes the tooltip away.
    log->clear();
    ASSERT_TRUE(ui.tap(panel->contactButton()));
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(panel->toolTipView());
    // `tip` still holds the view, so this checks that it has really left the screen and not merely
    // been forgotten by the panel.
    EXPECT_FALSE(tip->superview());
    auto composer = std::dynamic_pointer_cast<os::MessageComposeViewController>(panel->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->recipients(), Lines{"2175550199"});
    EXPECT_EQ(composer->body(), std::optional<std::string>("Hi. I'm interested in unlocking the Deal Anchor offer for "
                                                           "the 2015 Aurelia Solenne EX, stock #S9."));
    composer->finishWithResult(os::MessageComposeResult::Sent);
    ui.finishTransitions();
    // The result callback starts work that goes on after the composer has closed, so the records
    // are read only once that work and its queued completions are done.
    ASSERT_TRUE(os::testing::waitForIdle());
    os::testing::runUntilIdle();
    EXPECT_TRUE(ZVInventoryLeadsCollection::sharedInstance()->isLeadSubmittedForVin("VIN-T"));
    EXPECT_TRUE(l->saved);
    // Back on screen, the detail reports its page view and the panel, now unlocked, shows the
    // congratulation once (the key the sent text set turns NO).
    const std::string p = "mobile_app_new_model_car_inventory_vin_detail:";
    // The log was cleared just before the tap, so this is the complete sequence: the click, the
    // save, the submitted text, and then the events of the detail coming back. is_da=1 goes with
    // the guaranteed price; the listing without one in the messenger test reports is_da=0.
    EXPECT_EQ(log->take(), (Lines{p + "link_click:is_da=1:name=talkrow_btn_click:widget=button",
                                  p + "save:is_da=1",
                                  p + "text_message_submit:is_da=1:name=talkrow_btn_click:widget=button",
                                  p + "page_enter",
                                  p + "link_impression:is_da=1:name=talkrow_btn_impression:widget=button"}));
    // The button keeps its texting title after the unlock, as in the table's row for a dealer
    // unlock. The certificate button is what shows the new state.
    EXPECT_EQ(title(panel->contactButton()), "Text this Dealer");
    EXPECT_FALSE(panel->viewCertificateButton()->isHidden());
    EXPECT_TRUE(panel->unlockedTooltip());
    EXPECT_FALSE(panel->toolTipView());
    EXPECT_FALSE(os::UserDefaults::standardUserDefaults()->boolForKey("kZVShowUnlockPriceToolTip-VIN-T"));
    // Taken away by hand so that the later check for no tooltip would notice a second one being
    // shown.
    panel->dismissUnlockedTooltipView();

    // A saved listing: the "Regarding" body, and no second save.
    log->clear();
    ASSERT_TRUE(ui.tap(panel->contactButton()));
    composer = std::dynamic_pointer_cast<os::MessageComposeViewController>(panel->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->body(), std::optional<std::string>("Regarding the 2015 Aurelia Solenne EX with the stock #S9:"));
    composer->finishWithResult(os::MessageComposeResult::Cancelled);
    ui.finishTransitions();
    auto lines = log->take();
    // Guards the access to lines[1]; a shorter log ends the test here instead of reading past the
    // end.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], p + "text_message_cancel:is_da=1:name=talkrow_btn_click:widget=button");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), p + "save:is_da=1"), 0);
    EXPECT_FALSE(panel->unlockedTooltip());  // once

    // A device that cannot text: the alert, nothing opened, nothing reported.
    os::MessageComposeViewController::setCanSendText(false);
    ASSERT_TRUE(ui.tap(panel->contactButton()));
    EXPECT_FALSE(panel->presentedViewController());
    auto alerts = ui.alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, "Your device doesn't support SMS");
    // The log was emptied by the take() after the cancelled text, so an empty result means the
    // refused tap added no line.
    EXPECT_TRUE(log->take().empty());
}

// Covers the listing that is unlocked but has no texting number, where the button offers phone and
// mail in an alert. It then checks two static helpers directly, without a screen.
TEST_F(ZVContactDealerPanelTest, ContactOptionsDialOnlyDigitsAndMailReportsItsResult) {
    auto l = listing("VIN-C", {.guaranteed = true});
    // The lead is recorded before show(), so the panel comes up unlocked and a tap leads to the
    // contact options.
    ZVInventoryLeadsCollection::sharedInstance()->addLeadForVin("VIN-C");
    auto panel = show(l);
    log->clear();
    ASSERT_TRUE(ui.tap(panel->contactButton()));
    auto alerts = ui.alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Contact Dealer");
    EXPECT_EQ(alerts[0].buttons, (Lines{"Cancel", "(800) 555-1234", "sales@example.test"}));
    ASSERT_TRUE(ui.pressAlertButton("sales@example.test"));
    auto mail = std::dynamic_pointer_cast<os::MailComposeViewController>(panel->presentedViewController());
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject(), "Inquiry on 2015 Aurelia Solenne EX , Stock # S9");
    mail->finishWithResult(os::MailComposeResult::Saved);
    ui.finishTransitions();
    const std::string p = "mobile_app_new_model_car_inventory_vin_detail:";
    auto lines = log->take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], p + "link_click:is_da=1:name=email_btn_click:widget=button");
    // The single match is the click checked above. Saving the draft therefore adds no "email_"
    // line of its own.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("email_") != std::string::npos; }), 1);

    // Digits are kept and other characters dropped, except for a leading plus: "555*123#,;9"
    // becomes tel:5551239. Dropping * and # keeps service codes out of the dialled string. Without
    // any digit there is no address at all, not a bare "tel:".
    const std::pair<const char*, std::optional<std::string>> dials[] = {
        {"(800) 555-1234", "tel:8005551234"}, {"+1 800 555 1234", "tel:+18005551234"},
        {"555*123#,;9", "tel:5551239"},       {"N/A", std::nullopt}, {"", std::nullopt}};
    for (const auto& [phone, url] : dials) EXPECT_EQ(ZVContactDealerViewController::dialStringForPhone(phone), url) << phone;

    // The id holds characters with a meaning in a URL. Unescaped, the & would end the inventoryId
    // value after "A"; escaped, "A&B/1" travels as A%26B%2F1.
    l->inventoryId = std::string("A&B/1");
    EXPECT_EQ(ZVContactDealerViewController::certificateURLForInventory(*l),
              server.baseUrl() + "/inventory/certificate.html?inventoryId=A%26B%2F1&inventoryTier=T6&gpcertsrc=email&deal_anchor=true");
}

}  // namespace

namespace {

TEST_F(ZVContactDealerPanelTest, TheMessageScreenHandsItsTextToTheTextComposer) {
    // Assigned before show(), because the panel's first layout must already carry the "Message
    // Dealer" title.
    recipe(ABTestConstants::CampaignInAppMessaging, ABTestConstants::InAppMessagingRecipe);
    auto l = listing("VIN-M", {.texting = true});
    auto panel = show(l);
    log->clear();
    ASSERT_EQ(title(panel->contactButton()), "Message Dealer");
    ASSERT_TRUE(ui.tap(panel->contactButton()));
    ui.finishTransitions();
    // This local `nav` hides the fixture's member: it is the controller presented around the
    // message screen, not the one around the detail.
    auto nav = std::dynamic_pointer_cast<os::NavigationController>(panel->presentedViewController());
    ASSERT_TRUE(nav);
    auto messenger = std::dynamic_pointer_cast<ZVMessengerViewController>(nav->topViewController());
    ASSERT_TRUE(messenger);
    EXPECT_EQ(messenger->title(), "Main Street Motors");
    EXPECT_EQ(messenger->vinLabel()->text(), "VIN: VIN-M");

    // An empty text sends nothing; "Cancel" would close without telling the panel.
    messenger->viewModel()->setMessage(std::string());
    // The handler is called directly, so the empty text is checked in the handler itself and does
    // not depend on whether the button can be tapped.
    messenger->didPressSendMessageButton();
    EXPECT_TRUE(ui.alerts().empty());

    messenger->viewModel()->setMessage(std::string("Is it still there?"));
    messenger->didPressSendMessageButton();
    auto alerts = ui.alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Message Dealer");
    // Confirming the alert is what leads on to the composer. It is then found on the panel, so the
    // message screen must have closed before it.
    ASSERT_TRUE(ui.pressAlertButton("OK"));
    ui.finishTransitions();
    os::testing::runUntilIdle();
    auto composer = std::dynamic_pointer_cast<os::MessageComposeViewController>(panel->presentedViewController());
    ASSERT_TRUE(composer);
    // The typed text is passed on with " (M1)" appended, while the recipient stays the dealer's
    // talk-row number.
    EXPECT_EQ(composer->body(), std::optional<std::string>("Is it still there? (M1)"));
    EXPECT_EQ(composer->recipients(), Lines{"2175550199"});
    auto lines = log->take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "mobile_app_new_model_car_inventory_vin_detail:link_click:is_da=0:name=talkrow_btn_click:widget=button"),
              1);
    // With this recipe the panel reports no texting impression, neither while the message screen
    // is open nor when the text composer follows it.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& s) { return s.find("talkrow_btn_impression") != std::string::npos; }),
              0);
}

}  // namespace

namespace {

// Reuses the panel fixture and adds the way from an unlocked panel to the certificate screen and
// its share sheet.
class ZVDealAnchorCertificateTest : public ZVContactDealerPanelTest {
public:
    void SetUp() override {
        ZVContactDealerPanelTest::SetUp();
        // Runs after the base SetUp, which registers an environment under the same name, so this
        // table with the shortener entry is the last one installed.
        server.installAsEnvironment("Local", {{"Image Base URL", ""}, {"ZVW Pixel Test URL", ""},
                                              {"Link Shortener Endpoint", ""}});
    }
    // The certificate opened from an unlocked listing's panel.
    os::Ref<ZVDealAnchorThankYouViewController> open(const os::Ref<ZVVehicleInventory>& l) {
        // The lead unlocks the offer before the panel is built. Dereferencing the VIN requires a
        // listing that has one, as those from listing() do.
        ZVInventoryLeadsCollection::sharedInstance()->addLeadForVin(*l->vin);
        auto panel = show(l);
        // Cleared after the panel is up, so the log starts with the opening of the certificate.
        log->clear();
        panel->viewCertificate();
        ui.finishTransitions();
        os::testing::runUntilIdle();
        auto nav = std::dynamic_pointer_cast<os::NavigationController>(panel->presentedViewController());
        EXPECT_TRUE(nav);
        // Returns null when nothing was presented or another screen is on top; callers must stop
        // on that before using the result.
        return nav ? std::dynamic_pointer_cast<ZVDealAnchorThankYouViewController>(nav->topViewController()) : nullptr;
    }
    // Null while nothing is presented or when something other than a share sheet is, so it also
    // serves to check that no sheet is open yet.
    os::Ref<os::ActivityViewController> sheetOf(const os::Ref<ZVDealAnchorThankYouViewController>& screen) {
        return std::dynamic_pointer_cast<os::ActivityViewController>(screen->presentedViewController());
    }
};

// Shares the same certificate three times while the shortener answers, fails and stalls. The parts
// share one server and one screen, and the request count at the end adds up all three.
TEST_F(ZVDealAnchorCertificateTest, ShareWithTheShortenerUpFailingAndSlow) {
    auto l = listing("VIN-S", {.guaranteed = true});
    auto screen = open(l);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->dealAnchorCertificateURL(), ZVContactDealerViewController::certificateURLForInventory(*l));
    EXPECT_FALSE(screen->shouldShowSaveAlert());
    EXPECT_FALSE(ui.findByText("Saved to Yard Mate\u2120"));
    auto lines = log->take();
    // The two expected lines are searched for anywhere in the log; their order and other lines are
    // left open.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "mobile_app_new_model_car_inventory_vin_detail:user_selection:is_da=1:name=view_certificate:dealer_id=D-VIN-S"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "mobile_app_new_model_car_inventory_form_thank_you_deal_anchor:page_enter:banner_code="),
              lines.end());

    // Up: the short link; a completed share is logged with the content id of the settings.
    ASSERT_TRUE(ui.tap(screen->shareButton()));
    ASSERT_TRUE(os::testing::waitForIdle());
    os::testing::runUntilIdle();
    auto sheet = sheetOf(screen);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->activityItems().size(), 2u);
    EXPECT_EQ(sheet->activityItems()[0], "Special offer for 2015 Aurelia Solenne\n");
    // The short code after "/s/" is chosen by the server, so just the prefix is compared.
    EXPECT_EQ(sheet->activityItems()[1].rfind(server.baseUrl() + "/s/", 0), 0u) << sheet->activityItems()[1];
    EXPECT_EQ(log->take(), Lines{"mobile_app_new_model_car_inventory_form_thank_you_deal_anchor:user_selection:"
                                 "name=deal_anchor_share_button:dealer_id=D-VIN-S"});
    os::testing::ComposerDriver sheets(ui);
    EXPECT_EQ(sheets.shareActivityTitles(), (std::vector<std::string>{"Message", "Mail", "Copy", "Cancel"}));
    ASSERT_TRUE(sheets.chooseShareActivity("Mail"));
    EXPECT_FALSE(sheets.shareSheet());
    auto events = os::kit::CrashReporter::sharedInstance()->events();
    // Keeps back() below from being called on an empty list, which would be undefined behaviour.
    ASSERT_FALSE(events.empty());
    const auto& share = events.back();
    EXPECT_EQ(share.kind, os::kit::CrashEvent::Kind::Share);
    EXPECT_EQ(share.name, std::optional<std::string>("DealAnchor Share"));
    EXPECT_EQ(share.method, std::optional<std::string>(os::ActivityViewController::kActivityTypeMail));
    EXPECT_EQ(share.contentId, std::optional<std::string>("dealAnchorShare_iPhone"));
    EXPECT_FALSE(screen->isSharing());

    // Failing: the long address; a cancelled share logs nothing.
    server.backend().script("GET", "/v3/shorten", {.status = 500, .times = 1});
    ASSERT_TRUE(ui.tap(screen->shareButton()));
    ASSERT_TRUE(os::testing::waitForIdle());
    os::testing::runUntilIdle();
    sheet = sheetOf(screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->activityItems()[1], screen->dealAnchorCertificateURL());
    // Counted before the sheet is cancelled, so an event logged by the cancellation would show up
    // as a difference.
    std::size_t logged = os::kit::CrashReporter::sharedInstance()->events().size();
    ASSERT_TRUE(sheets.cancelShareSheet());
    // With the sheet gone there is nothing to choose from, so the driver reports failure.
    EXPECT_FALSE(sheets.chooseShareActivity("Mail"));
    EXPECT_EQ(os::kit::CrashReporter::sharedInstance()->events().size(), logged);

    // Slow: the screen keeps working, further taps are ignored, the sheet opens once.
    server.backend().hold("/v3/shorten");
    ASSERT_TRUE(ui.tap(screen->shareButton()));
    // Waits until the request has reached the server. From here on the share is certainly pending,
    // and the checks on the waiting screen do not depend on timing.
    ASSERT_TRUE(server.backend().waitForHeld("/v3/shorten", 1));
    os::testing::runUntilIdle();
    EXPECT_TRUE(screen->isSharing());
    EXPECT_FALSE(sheetOf(screen));
    // Tapped while the first share is still pending; a second request or a second sheet would be
    // the sign that isSharing() is not respected.
    ASSERT_TRUE(ui.tap(screen->shareButton()));
    os::testing::runUntilIdle();
    server.backend().release("/v3/shorten");
    ASSERT_TRUE(os::testing::waitForIdle());
    os::testing::runUntilIdle();
    EXPECT_TRUE(sheetOf(screen));
    // One request for each of the three shares. If the extra tap during the slow one had been
    // accepted, there would be four.
    EXPECT_EQ(server.requestsTo("/v3/shorten").size(), 3u);
}

}  // namespace
