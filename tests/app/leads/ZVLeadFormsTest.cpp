// The lead forms through the installer and the fixture back end: the phone field's rebuild and
// the checks as tables of keystrokes and texts, both modes of the lead form, one post per burst
// of taps, the alert with the form intact after each fault, the records of an accepted lead
// (also after the form closed), the keychain memory over a relaunch, picked contacts, the
// thank-you page, the SecondGo flow and the unlocked-prices card with its animations.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "app/InstallList.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCSessionManager.h"
#include "app/leads/ZVInventoryLeadsCollection.h"
#include "app/leads/ZVUnlockedDealersCollection_C.h"
#include "app/leads/alert/ZVUnlockedPricesAlertViewController.h"
#include "app/leads/certificate/ZVDealAnchorThankYouViewController.h"
#include "app/leads/forms/ZVLeadPhoneText.h"
#include "app/leads/forms/ZVLeadThankYouViewController.h"
#include "app/leads/forms/ZVLeadViewController.h"
#include "app/leads/secondgo/ZVSecondGoLeadViewController.h"
#include "app/leads/secondgo/ZVSecondGoPages.h"
#include "app/listings/ZVInventoryDealerOffers.h"
#include "app/listings/ZVInventoryListViewController.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/abtests/ABTestConstants.h"
#include "app/shell/abtests/ZCABTest.h"
#include "app/shell/abtests/ZCABTestingService.h"
#include "app/vehicles/account/ZCRemoteUserSession.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/widgets/categories/ColorExtra.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/device/Keychain.h"
#include "os/runtime/Clock.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/ComposerDriver.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/AlertView.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/PageViewController.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TextField.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

using Lines = std::vector<std::string>;

// ---- The phone field and the checks ----

// Each keystroke of `typed` into an empty field ('<' is Backspace at the end).
std::vector<std::string> typeInto(const std::string& start, const std::string& typed) {
    // Each state in between is collected, not just the last one, because every key works on the
    // text the previous key left behind.
    std::vector<std::string> states;
    std::string text = start;
    for (char c : typed) {
        std::size_t n = text.size();  // ASCII here
        // Backspace removes the one character before the end. On an empty field it leaves the text
        // alone, since n - 1 on an unsigned zero would wrap round to a huge position.
        if (c == '<')
            text = n ? ZVLeadPhoneText::edit(text, n - 1, 1, "") : text;
        else
            text = ZVLeadPhoneText::edit(text, n, 0, std::string(1, c));
        states.push_back(text);
    }
    return states;
}

// Checks the rebuild key by key and then for single edits. Positions count from zero: in "(555)
// 123-4567" position 9 is the hyphen, and deleting it takes the 3 before it as well, which leaves
// nine digits shown as "(555) 124-567".
TEST(ZVLeadPhoneText, TypingAndDeletingRebuildTheField) {
    // Grouping depends on the number of digits. Three stay bare, the fourth brings the brackets as
    // in "(555) 1", and the seventh brings the hyphen. A leading 1 stands apart, so 15551 reads "1
    // (555) 1". A digit too many drops the grouping: 5551234567 plus 8 becomes "55512345678", and
    // Backspace restores it.
    struct Case {
        std::string start, typed;
        Lines states;
    } cases[] = {
        {"", "5551234567",
         {"5", "55", "555", "(555) 1", "(555) 12", "(555) 123", "(555) 123-4", "(555) 123-45", "(555) 123-456",
          "(555) 123-4567"}},
        {"", "15551", {"1 ", "1 5", "1 55", "1 555", "1 (555) 1"}},
        {"1 (555) 123-456", "78", {"1 (555) 123-4567", "155512345678"}},
        {"(555) 123-4567", "8<", {"55512345678", "(555) 123-4567"}},
        // Backspace after "1 " removes the one as well; the last digit of a number empties the field.
        {"1 ", "<", {""}},
        {"5", "<", {""}},
        // Backspace over a separator takes the digit before it.
        {"(555) 1", "<", {"555"}},
    };
    for (const auto& c : cases) EXPECT_EQ(typeInto(c.start, c.typed), c.states) << c.start << " + " << c.typed;

    // A deletion in the middle and pastes.
    EXPECT_EQ(ZVLeadPhoneText::edit("(555) 123-4567", 9, 1, ""), "(555) 124-567");
    // Eleven digits inserted at once stay bare, although the same digits typed one by one end up
    // grouped. Ten pasted digits are grouped, whatever text surrounds them.
    EXPECT_EQ(ZVLeadPhoneText::edit("", 0, 0, "15551234567"), "15551234567");
    EXPECT_EQ(ZVLeadPhoneText::edit("", 0, 0, "+1 555 123 4567"), "15551234567");
    EXPECT_EQ(ZVLeadPhoneText::edit("", 0, 0, "call 555.123.4567 now"), "(555) 123-4567");
    // Neither the accented letter nor the emoji holds a digit, so nothing is left of them.
    EXPECT_EQ(ZVLeadPhoneText::edit("", 0, 0, "\xC3\xA9\xF0\x9F\x98\x80"), "");
    // Positions count UTF-16 units. The emoji takes two of them, although it is four bytes here,
    // so position 2 is the digit after it, and deleting that empties the field.
    EXPECT_EQ(ZVLeadPhoneText::edit("\xF0\x9F\x98\x80" "5", 2, 1, ""), "");
}

TEST(ZVLeadPhoneText, ValidityContactsAndWords) {
    // Ten digits are valid with or without grouping. Eleven digits pass here in the grouped form
    // "1 (555) 123-4567" and not as bare digits, so the form depends on the field having formatted
    // what was typed.
    const std::pair<const char*, bool> phones[] = {
        {"(555) 123-4567", true}, {"1 (555) 123-4567", true}, {"5551234567", true},  {"15551234567", false},
        {"25551234567", false},   {"555123456", false},       {"555123456789", false}, {"", false}};
    for (const auto& [text, valid] : phones) EXPECT_EQ(ZVLeadPhoneText::isValid(text), valid) << text;

    // Contact numbers are formatted as a whole: the plus goes and a leading 1 is set apart. The
    // fourteen digits of the foreign number match no grouping and stay bare, and a text without
    // digits gives an empty field.
    const std::pair<const char*, const char*> contacts[] = {
        {"+1 (555) 123-4567", "1 (555) 123-4567"}, {"555.123.4567", "(555) 123-4567"}, {"N/A", ""},
        {"0044 20 7946 0000", "00442079460000"},   {"12", "12"}};
    for (const auto& [number, shown] : contacts) EXPECT_EQ(ZVLeadPhoneText::fromContact(number), shown) << number;
    // A contact's eleven-digit number has to come out grouped, since the validity check refuses
    // the same digits bare.
    EXPECT_TRUE(ZVLeadPhoneText::isValid(ZVLeadPhoneText::fromContact("+1 (555) 123-4567")));

    // Runs of spaces, also at the ends, separate words without producing empty ones. This is how a
    // name typed with a double space still yields clean parts.
    EXPECT_EQ(ZVLeadPhoneText::words("  Jane  Doe "), (Lines{"Jane", "Doe"}));
    EXPECT_TRUE(ZVLeadPhoneText::words("   ").empty());
    // Spaces and line breaks alone count as no entry, so a field holding just a blank is treated
    // as missing.
    EXPECT_FALSE(ZVLeadPhoneText::isPresent(" \n "));
    EXPECT_TRUE(ZVLeadPhoneText::isPresent(" a"));
}

// ---- Screens ----

std::string leadInDays(int days) {
    // The date is counted in UTC from the app's clock, so a guarantee of seven days still lies
    // ahead whenever the test runs.
    std::time_t t = static_cast<std::time_t>(os::Clock::now()) + days * 86400;
    std::tm tm{};
    gmtime_r(&t, &tm);
    // Room for the ten characters of the date and the terminator.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

// `secondGo` makes the listing a used car by itself; `used` gives a used car outside that
// programme. With no switch set the listing is a new car without a guarantee.
struct Kind {
    bool guaranteed = false, secondGo = false, used = false;
};

// Builds a complete listing whose ids follow from the VIN: "VINA" gives "ID-VINA" and dealer
// "D-VINA". The tests use these ids to check which dealer was unlocked.
os::Ref<ZVVehicleInventory> leadListing(const std::string& vin, Kind k) {
    auto l = os::make<ZVVehicleInventory>();
    l->setInventoryType(std::string(k.secondGo || k.used ? "USED" : "NEW"));
    l->hasDetails = true;
    l->vin = vin;
    l->inventoryId = "ID-" + vin;
    l->year = std::string("2015");
    l->make = std::string("Aurelia");
    l->model = std::string("Solenne");
    l->displayTrim = std::string("EX");
    // Three different prices, so a screen that shows the wrong one is noticed: the SecondGo flow
    // is expected to show 18995 on its first page and the guaranteed 18495 on its second.
    l->setMsrpPrice(std::string("19500"));
    l->setInventoryPrice(std::string("18995"));
    l->isSecondGoInventory = k.secondGo;
    if (k.guaranteed) {
        l->setGuaranteedPrice(std::string("18495"));
        l->setGuaranteedPriceExpirationDate(leadInDays(7));
    }
    auto dealer = os::make<ZVDealer>();
    dealer->setName(std::string("Main Street Motors"));
    dealer->setDealerId(ZVDealerId("D-" + vin));
    dealer->setStreet(std::string("12 Main St"));
    // City, state and ZIP code arrive as one string. The thank-you page is expected to show
    // "Springfield, IL" without the ZIP code.
    dealer->setCityStateZipcode(std::string("Springfield, IL 62701"));
    dealer->setPhoneNumber(std::string("(555) 555-0100"));
    l->setDealer(dealer);
    return l;
}

// Presents each form over an empty host screen, as the app does over a listing, and drives it by
// taps and typed text. boot() can be called again within a test to play a relaunch.
class ZVLeadFormsTest : public ::testing::Test {
public:
    void SetUp() override { boot(); }
    void TearDown() override {
        // Waits for pending replies before the installer and the configuration go, since several
        // tests let a reply arrive after its form has closed.
        os::testing::waitForIdle();
        os::AlertView::resetAll();
        ZVInstaller::reset();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // A launch over the same sandbox (a relaunch when called again).
    void boot() {
        // The order matters: old singletons go first, the configuration and the location follow,
        // and the scenes come last. Nothing here clears the user defaults or the keychain, so what
        // they stored is found again after a second call. The server also stays, with its recorded
        // requests and scripts.
        os::resetAllSingletons();
        ZVInstaller::reset();
        initializeNamedColors();
        server.installAsEnvironment("Local", {{"Image Base URL", ""}, {"ZVW Pixel Test URL", ""}, {"Web Site Base URL", ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        ZVLocationService::sharedInstance()->lazyInitialize();
        ZVLocationService::sharedInstance()->userLocation()->setZipCode(std::string("62701"));
        zvInstallAll(ZVInstaller::shared());
        ZVInstaller::shared().registerScenes();
        // Each launch gets its own log, so lines from before a relaunch never mix with those after
        // it.
        log = std::make_shared<zvtest::TrackingLog>(false);
        zvtest::provideKitBackends(log);
        window = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
        window->makeKeyAndVisible();
        host = os::make<os::ViewController>();
        window->setRootViewController(host);
        // The driver was created without a window and is bound to the new one here. After a
        // relaunch the old window must no longer receive the taps.
        ui = os::testing::UIDriver(window);
        ui.layout();
    }
    // Changes the price-unlock campaign alone and writes the copied map back. Recipes live in a
    // singleton, so they are gone after boot() and must be assigned again.
    void recipe(const char* name) {
        auto test = ZCABTest::create(ABTestConstants::CampaignPriceUnlock, {name});
        test->setAssignedRecipe(name);
        auto tests = ZCABTestingService::sharedInstance()->abTests();
        tests[ABTestConstants::CampaignPriceUnlock] = test;
        ZCABTestingService::sharedInstance()->setAbTests(tests);
    }
    // Brings the app to rest in order: replies arrive, their completions run, the transitions
    // those started finish, and the layout follows. Reading a screen after an earlier step could
    // still find the previous one on top.
    void settle() {
        EXPECT_TRUE(os::testing::waitForIdle());
        os::testing::runUntilIdle();
        ui.finishTransitions();
        ui.layout();
    }
    // Shows the scene's navigation controller over the host and returns its top screen as T. A
    // form left over from an earlier call is dismissed first, because the host presents one
    // controller at a time. Null is returned if the scene is not a navigation controller.
    template <class T> os::Ref<T> present(const char* scene, const os::Ref<ZVVehicleInventory>& l) {
        if (host->presentedViewController()) {
            host->dismissViewControllerAnimated(false);
            settle();
        }
        auto nav = std::dynamic_pointer_cast<os::NavigationController>(
            os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier(scene));
        EXPECT_TRUE(nav);
        if (!nav) return nullptr;
        auto top = std::dynamic_pointer_cast<T>(nav->topViewController());
        EXPECT_TRUE(top);
        // The listing has to be set before presentation, because the screen builds its texts from
        // it when its view loads.
        top->setInventory(l);
        bool shown = host->presentViewController(nav, false);
        settle();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(top->isViewLoaded());
        return top;
    }
    os::Ref<ZVLeadViewController> form(const os::Ref<ZVVehicleInventory>& l) {
        return present<ZVLeadViewController>("LeadFormNavigationController", l);
    }
    // Enters the four values as a shopper would. Text goes through the driver's typing and not
    // through setText, so the phone field formats itself: "5551234567" ends up as "(555)
    // 123-4567".
    void fill(const os::Ref<ZVLeadViewController>& f, const std::string& first = "Jane", const std::string& last = "Doe",
              const std::string& email = "jane.doe@example.test", const std::string& phone = "5551234567") {
        for (auto [field, text] : {std::pair{f->firstNameTextField(), first}, std::pair{f->lastNameTextField(), last},
                                   std::pair{f->emailTextField(), email}, std::pair{f->phoneNumberTextField(), phone}}) {
            // Empties the field first, since typing continues at the end of what is there and the
            // same form is filled several times in one test.
            field->setText("");
            ui.type(field, text);
        }
        f->doneButtonTapped();  // the shopper's Done: the keyboard goes
        ui.finishTransitions();
        ui.layout();
    }
    // The four texts in a fixed order, so that an untouched or prefilled form can be compared in
    // one line.
    std::vector<std::string> fields(const os::Ref<ZVLeadViewController>& f) {
        return {f->firstNameTextField()->text(), f->lastNameTextField()->text(), f->emailTextField()->text(),
                f->phoneNumberTextField()->text()};
    }
    // Joins title and message with a bar, so an alert without a title reads "|message". An empty
    // list means that no alert is open.
    std::vector<std::string> alertTexts() {
        std::vector<std::string> out;
        for (const auto& a : ui.alerts()) out.push_back(a.title + "|" + a.message);
        return out;
    }
    // Creates an account on the fixture server and waits for the answer. `created` is captured by
    // reference, so the wait has to end before the function returns.
    void signIn() {
        bool created = false;
        ZCRemoteUserSession::createSessionUser([&created](bool ok, std::optional<os::Value>) { created = ok; });
        EXPECT_TRUE(os::testing::waitForIdle());
        EXPECT_TRUE(created);
    }
    bool leadFor(const std::string& vin) { return ZVInventoryLeadsCollection::sharedInstance()->isLeadSubmittedForVin(vin); }

    os::testing::FixtureServer server;
    std::shared_ptr<zvtest::TrackingLog> log;
    os::Ref<os::Window> window;
    os::Ref<os::ViewController> host;
    // Starts without a window because none exists yet; boot() replaces it before a test can use
    // it.
    os::testing::UIDriver ui{nullptr};
};

// Compares the form with and without a guaranteed price: title, header, button text and colour,
// legal note and page name. The page name prefixes the tracked lines, so it also decides under
// which form later events are reported.
TEST_F(ZVLeadFormsTest, BothModesShowTheirTexts) {
    auto regular = form(leadListing("VINR", {}));
    ASSERT_TRUE(regular);
    EXPECT_EQ(regular->title(), std::optional<std::string>("Price Quote"));
    EXPECT_EQ(regular->headerLabel()->attributedText().string(),
              "Get a Price Quote on this:\n2015 Aurelia Solenne\nVIN: VINR\nMain Street Motors");
    EXPECT_TRUE(regular->dealAnchorLabel()->isHidden());
    EXPECT_EQ(regular->submitButton()->titleForState(os::ControlStateNormal), std::optional<std::string>("Get Your Price Quote"));
    EXPECT_EQ(regular->submitButton()->backgroundColor(), os::Color::fromRGB255(0, 114, 188));
    EXPECT_EQ(regular->disclaimerLabel()->attributedText().string().rfind("Note: Information about each vehicle", 0), 0u);
    EXPECT_EQ(regular->pageName(), "new_model_car_inventory_form");
    // The legal note opens the visitor agreement outside.
    os::Application::sharedApplication()->clearOpenedURLs();
    // The list of opened addresses was cleared just before, so it must hold exactly the one opened
    // by this tap.
    ASSERT_TRUE(ui.tap(regular->disclaimerLabel()));
    EXPECT_EQ(os::Application::sharedApplication()->openedURLs(),
              (Lines{server.baseUrl() + "/about/visitor-agreement.html"}));
    // Nothing of its own is tracked on appearance.
    EXPECT_TRUE(log->take().empty());
    // Closing is reported as a cancelled form, and it is the first line this form tracks.
    regular->close();
    settle();
    EXPECT_EQ(log->take(), (Lines{"mobile_app_new_model_car_inventory_form:user_selection:userAction=cancelLeadForm"}));

    // This second form does not depend on the first: form() builds a new screen for the new
    // listing.
    auto special = form(leadListing("VING", {.guaranteed = true}));
    EXPECT_EQ(special->title(), std::optional<std::string>("Special Offer"));
    EXPECT_FALSE(special->dealAnchorLabel()->isHidden());
    EXPECT_EQ(special->submitButton()->titleForState(os::ControlStateNormal), std::optional<std::string>("Get Your Special Offer"));
    EXPECT_EQ(special->submitButton()->backgroundColor(), os::Color::fromRGB255(88, 162, 0));
    // U+FE0E after the check mark asks for its plain text form instead of an emoji. It is part of
    // the string, so the comparison needs it too.
    EXPECT_EQ(special->disclaimerLabel()->attributedText().string(),
              "Your name, phone and e-mail address will only be shared with the dealer.\n\n\u2714\uFE0E"
              "Your Special Offer is on the next page\n\u2714\uFE0EThere is no obligation to buy");
    EXPECT_EQ(special->pageName(), "new_model_car_inventory_form_deal_anchor");
}

// The rules run in a fixed order: missing entries, then the e-mail address, then the phone number.
// The first row breaks two of them, an empty last name and a bad address, and must report the
// missing entry.
TEST_F(ZVLeadFormsTest, ValidationTakesTheFirstFailingRule) {
    auto f = form(leadListing("VINV", {}));
    // One row for each way through the rules; an empty message stands for a valid form.
    // "jane@example" fails for want of a domain ending, while a long ending such as ".museum"
    // passes, so that row gets as far as its nine-digit phone number.
    struct Case {
        std::string first, last, email, phone, message;
    } cases[] = {
        {"Jane", "", "bad", "5551234567", ZVLeadViewController::kMissingEntriesMessage},
        {"  ", "Doe", "j@example.test", "5551234567", ZVLeadViewController::kMissingEntriesMessage},
        {"Jane", "Doe", "jane@example", "5551234567", ZVLeadViewController::kInvalidEmailMessage},
        {"Jane", "Doe", "jane@example.museum", "555123456", ZVLeadViewController::kInvalidPhoneMessage},
        {"Jane", "Doe", "jane@example.test", "25551234567", ZVLeadViewController::kInvalidPhoneMessage},
        {"Jane", "Doe", "jane@example.test", "15551234567", ""},
    };
    for (const auto& c : cases) {
        // The same form is refilled for each row, so no row may depend on what the one before it
        // typed.
        fill(f, c.first, c.last, c.email, c.phone);
        EXPECT_EQ(f->validateForm().value_or(""), c.message) << c.first << "/" << c.phone;
    }
    // Left from the last row: the typed 15551234567 was grouped by the field, and in that form
    // eleven digits are accepted.
    EXPECT_EQ(f->phoneNumberTextField()->text(), "1 (555) 123-4567");
    // An invalid submit shows the message and posts nothing.
    fill(f, "Jane", "Doe", "x", "5551234567");
    log->clear();
    // Called directly instead of by a tap, so the check inside submit() is what has to stop the
    // post.
    f->submit();
    EXPECT_EQ(alertTexts(), (Lines{"|" + std::string(ZVLeadViewController::kInvalidEmailMessage)}));
    EXPECT_EQ(log->take(), (Lines{"mobile_app_new_model_car_inventory_form:user_selection:userAction=invalidLeadForm"}));
    // The pattern covers every lead endpoint, so a post to a wrong one would be noticed as well.
    EXPECT_TRUE(server.requestsTo("/api/lead/v1/*").empty());
}

// Holds the reply back to look at the form while it is sending, then releases it and checks
// everything an accepted lead leaves behind: the request, the events, the records and the
// thank-you page.
TEST_F(ZVLeadFormsTest, AnAcceptedLeadIsPostedOnceRecordedAndThanked) {
    // The listing can only stay saved with an account; `saved` is checked after the reply.
    signIn();
    auto l = leadListing("VINA", {});
    auto f = form(l);
    fill(f);
    recipe(ABTestConstants::PriceUnlockRecipeB);
    // Plays the session service announcing its values. The "ts" value 1712 must turn up in the
    // posted lead and as the banner code of the thank-you page.
    os::NotificationCenter::defaultCenter()->post(ZCSessionManager::kNotificationName, nullptr,
                                                  os::Dictionary{{"ts", os::Value(std::string("1712"))}});
    // With the reply held back, the three taps all fall into the time of one pending request,
    // whatever the speed of the machine.
    server.backend().hold("/api/lead/v1/*");
    log->clear();
    for (int i = 0; i < 3; ++i) ui.tap(f->submitButton());
    ASSERT_TRUE(server.backend().waitForHeld("/api/lead/v1/*", 1));
    // While a post is pending the button is off, the indicator runs and the form is shown at half
    // strength.
    EXPECT_FALSE(f->submitButton()->isEnabled());
    EXPECT_TRUE(f->activityIndicator()->isAnimating());
    EXPECT_DOUBLE_EQ(f->scrollView()->alpha(), 0.5);
    server.backend().release("/api/lead/v1/*");
    settle();
    auto sent = server.requestsTo("/api/lead/v1/*");
    // Three taps, one request: a second lead for the same shopper would reach the dealer twice.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/api/lead/v1/new");
    EXPECT_NE(sent[0].body.find("\"Jane\""), std::string::npos);
    EXPECT_NE(sent[0].body.find("1712"), std::string::npos);
    // The log was cleared before the taps, so this also shows that the two ignored ones reported
    // nothing.
    EXPECT_EQ(log->take(), (Lines{"mobile_app_new_model_car_inventory_form:user_selection:userAction=validLeadForm",
                                  "mobile_app_new_model_car_inventory_form_thank_you_vin:page_enter:banner_code=1712"}));
    // An accepted lead leaves three records: the VIN among the submitted leads, the dealer among
    // the unlocked ones, and the listing marked as saved.
    EXPECT_TRUE(leadFor("VINA"));
    EXPECT_TRUE(ZVUnlockedDealersCollection_C::sharedInstance()->isDealerUnlocked("D-VINA"));
    EXPECT_TRUE(l->saved);
    // The page is pushed in the form's own navigation controller, so it is found there and not on
    // the host.
    auto thanks = std::dynamic_pointer_cast<ZVLeadThankYouViewController>(f->navigationController()->topViewController());
    ASSERT_TRUE(thanks);
    EXPECT_EQ(thanks->inventory(), l);
    EXPECT_EQ(thanks->dealerNameLabel()->text(), std::optional<std::string>("Main Street Motors"));
    EXPECT_EQ(thanks->addressLabel()->text(), std::optional<std::string>("12 Main St"));
    EXPECT_EQ(thanks->cityStateLabel()->text(), std::optional<std::string>("Springfield, IL"));
    EXPECT_EQ(thanks->phoneNumberButton()->titleForState(os::ControlStateNormal), std::optional<std::string>("(555) 555-0100"));
    os::Application::sharedApplication()->clearOpenedURLs();
    ASSERT_TRUE(ui.tap(thanks->phoneNumberButton()));
    // The shown number keeps its brackets while the dialled one is reduced to digits.
    EXPECT_EQ(os::Application::sharedApplication()->openedURLs(), (Lines{"tel:5555550100"}));
    EXPECT_EQ(log->take(), (Lines{"mobile_app_new_model_car_inventory_form_thank_you_vin:dial"}));
}

// Sends the same form against an error status with a body, one without, and a dropped connection.
// Each must end in the same alert and leave the form ready for another try.
TEST_F(ZVLeadFormsTest, AFailedPostKeepsTheFormAndTheNextTapSendsAgain) {
    struct Fault {
        const char* name;
        backend::ScriptedReply reply;
    } faults[] = {
        {"500", {.status = 500, .body = std::string("oops")}},
        {"404", {.status = 404}},
        {"reset", {.closeConnection = true}},
    };
    auto l = leadListing("VINF", {});
    auto f = form(l);
    fill(f);
    for (const auto& fault : faults) {
        // Requests from an earlier round are dropped, so each fault starts from an empty record.
        server.clearRequests();
        server.backend().script("POST", "/api/lead/v1/new", fault.reply);
        log->clear();
        ui.tap(f->submitButton());
        settle();
        EXPECT_EQ(alertTexts(), (Lines{std::string("Sorry|") + "Could not retrieve your special offer right now. Please try again later."}))
            << fault.name;
        // The form was valid, so that line comes first; the fault is reported after it, as a
        // separate event.
        EXPECT_EQ(log->take(), (Lines{"mobile_app_new_model_car_inventory_form:user_selection:userAction=validLeadForm",
                                      "mobile_app_new_model_car_inventory_form:user_selection:userAction=networkErrorLeadForm"}))
            << fault.name;
        // The entries must survive the fault. Losing them would make the shopper type everything
        // again before the next try.
        EXPECT_EQ(fields(f), (Lines{"Jane", "Doe", "jane.doe@example.test", "(555) 123-4567"})) << fault.name;
        EXPECT_TRUE(f->submitButton()->isEnabled()) << fault.name;
        EXPECT_FALSE(f->activityIndicator()->isAnimating());
        // A failed post must not count as a lead, as it would unlock a price the dealer never
        // heard about. The listing stays unsaved for the same reason.
        EXPECT_FALSE(leadFor("VINF")) << fault.name;
        EXPECT_FALSE(l->saved);
        // The alert is closed before the next round, since it would otherwise remain open over the
        // button and also be counted again.
        ASSERT_TRUE(ui.pressAlertButton("OK"));
    }
    // A 3xx reply counts as accepted, as the lead client counts 200 to 399.
    server.backend().clearScripts();
    // The fault scripts are gone and this reply is given once. The status lies in the accepted
    // range, so the same form that failed three times now goes through.
    server.backend().script("POST", "/api/lead/v1/new", {.status = 304, .times = 1});
    server.clearRequests();
    ui.tap(f->submitButton());
    settle();
    EXPECT_EQ(alertTexts(), Lines{});
    EXPECT_TRUE(leadFor("VINF"));
    EXPECT_EQ(server.requestsTo("/api/lead/v1/*").size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVLeadThankYouViewController>(f->navigationController()->topViewController()));
}

// Covers what must not depend on the form being alive: the form goes while its request is held,
// and the lead has to be recorded all the same.
TEST_F(ZVLeadFormsTest, ALeadAcceptedAfterTheFormClosedIsStillRecorded) {
    auto l = leadListing("VINL", {.guaranteed = true});
    auto f = form(l);
    fill(f);
    // Puts a string where a flag belongs, to see that recording the lead does not overwrite a
    // value it cannot read as a flag.
    os::UserDefaults::standardUserDefaults()->setObjectForKey(os::Value(std::string("odd")),
                                                             "kZVShowUnlockPriceToolTip-VINL");
    server.backend().hold("/api/lead/v1/*");
    ui.tap(f->submitButton());
    ASSERT_TRUE(server.backend().waitForHeld("/api/lead/v1/*", 1));
    f->close();
    ui.finishTransitions();
    // The test drops its own reference too, so it does not keep the closed form alive while the
    // reply is pending. Recording the lead must work without it.
    f.reset();
    server.backend().release("/api/lead/v1/*");
    settle();
    EXPECT_TRUE(leadFor("VINL"));
    // The form has closed, so there is no screen left on which the reply should raise an alert.
    EXPECT_TRUE(ui.alerts().empty());
    // Without an account the save is refused and undone; the lead stays recorded.
    EXPECT_FALSE(l->saved);
    // A stored value of the wrong kind is left as it is.
    EXPECT_EQ(os::UserDefaults::standardUserDefaults()->objectForKey("kZVShowUnlockPriceToolTip-VINL"),
              std::optional<os::Value>(os::Value(std::string("odd"))));

    // A guaranteed listing's lead arms the tooltip and moves on to the certificate.
    auto m = leadListing("VINM", {.guaranteed = true});
    auto g = form(m);
    fill(g);
    // The first listing's post has been recorded by the server as well, so the count below starts
    // from here.
    server.clearRequests();
    ui.tap(g->submitButton());
    settle();
    EXPECT_TRUE(os::UserDefaults::standardUserDefaults()->boolForKey("kZVShowUnlockPriceToolTip-VINM"));
    // A guaranteed listing posts to its own endpoint, while a regular lead goes to
    // /api/lead/v1/new.
    EXPECT_EQ(server.requestsTo("/api/lead/v1/newdealanchor").size(), 1u);
    auto certificate = std::dynamic_pointer_cast<ZVDealAnchorThankYouViewController>(g->navigationController()->topViewController());
    ASSERT_TRUE(certificate);
    EXPECT_EQ(certificate->inventory(), m);
    // Searching for the VIN is enough, because the inventory id "ID-VINM" that goes into the
    // address contains it.
    EXPECT_NE(certificate->dealAnchorCertificateURL().find("VINM"), std::string::npos);
}

// Goes through four launches or forms in turn: first entry, unchanged reuse, a picked contact, and
// a damaged store. Keychain writes are counted as differences, since the count keeps running over
// the earlier steps.
TEST_F(ZVLeadFormsTest, EntriesAreRememberedOnlyAfterAnEditAcrossARelaunch) {
    auto keychain = os::Keychain::sharedKeychain();
    auto f = form(leadListing("VINK1", {}));
    EXPECT_EQ(fields(f), (Lines{"", "", "", ""}));
    fill(f);
    std::size_t before = keychain->writeCount();
    ui.tap(f->submitButton());
    settle();
    // At least one write for each of the four entries; further writes are allowed here.
    EXPECT_GE(keychain->writeCount() - before, 4u);

    boot();
    // boot() has replaced the singletons, so the keychain must be fetched again. The old reference
    // would count writes on an object the app no longer uses.
    keychain = os::Keychain::sharedKeychain();
    auto g = form(leadListing("VINK2", {}));
    EXPECT_EQ(fields(g), (Lines{"Jane", "Doe", "jane.doe@example.test", "(555) 123-4567"}));
    // Prefilled values are not an edit. If they were, each submit would write the same entries
    // back.
    EXPECT_FALSE(g->shouldUpdateKeychain());
    before = keychain->writeCount();
    ui.tap(g->submitButton());
    settle();
    EXPECT_TRUE(leadFor("VINK2"));
    // Nothing was edited, so the lead goes out without a single keychain write.
    EXPECT_EQ(keychain->writeCount(), before);

    // A picked contact fills what it has, formats its number and makes the next post save.
    g = form(leadListing("VINK3", {}));
    os::Contact ann;
    ann.firstName = std::string("Ann");
    // Long and hyphenated on purpose: the name must reach the field whole.
    ann.lastName = std::string("Lee-Marchetti-Okonkwo-Vandersloot-Fitzgerald");
    // The contact has no e-mail address, so the remembered one has to stay in its field. The
    // number loses its plus and reads "1 (555) 987-6543".
    ann.phones = {{"mobile", "+1 (555) 987-6543"}};
    os::testing::ComposerDriver composers(ui);
    composers.setAddressBook({ann});
    log->clear();
    ASSERT_TRUE(ui.tap(g->prepopulateButton()));
    ui.finishTransitions();
    ASSERT_TRUE(composers.pickContact(0));
    ui.finishTransitions();
    EXPECT_EQ(fields(g), (Lines{"Ann", "Lee-Marchetti-Okonkwo-Vandersloot-Fitzgerald", "jane.doe@example.test",
                                "1 (555) 987-6543"}));
    // A picked contact changes the fields without typing, so it has to mark them as edited itself;
    // otherwise the new entries would not be remembered.
    EXPECT_TRUE(g->shouldUpdateKeychain());
    EXPECT_EQ(log->take(), (Lines{"mobile_app_new_model_car_inventory_form:user_selection:userAction=prepopulateLeadFormFromContactsTapped",
                                  "mobile_app_new_model_car_inventory_form:user_selection:userAction=prepopulateLeadFormFromContactsSucceeded"}));
    before = keychain->writeCount();
    ui.tap(g->submitButton());
    settle();
    // First name, last name and phone number are written, which makes three.
    EXPECT_EQ(keychain->writeCount() - before, 3u);  // the e-mail address did not change

    // A damaged keychain file is set aside: the next launch opens the form with empty fields.
    std::string file = keychain->filePath();
    // The path is read while the current keychain is at hand; the file is overwritten later by
    // this name.
    ASSERT_FALSE(file.empty());
    boot();
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_TRUE(f);
        // An unclosed tag and cut-off text, so the file cannot be read as a property list.
        std::fputs("<plist><garbage", f);
        std::fclose(f);
    }
    // Objects created by the launch before the damage still hold the good entries in memory. They
    // are dropped so that the next one has to read the file.
    os::resetAllSingletons();
    boot();
    keychain = os::Keychain::sharedKeychain();
    auto damaged = form(leadListing("VINK4", {}));
    EXPECT_EQ(fields(damaged), (Lines{"", "", "", ""}));
}

// Shows the page on its own, without a form or a post before it, for a dealer whose phone number
// and city line are missing.
TEST_F(ZVLeadFormsTest, TheThankYouPageCopesWithAMissingPhoneAndDistance) {
    auto l = leadListing("VINT", {});
    l->dealer()->setPhoneNumber(std::nullopt);
    l->dealer()->setCityStateZipcode(std::nullopt);
    auto screen = std::dynamic_pointer_cast<ZVLeadThankYouViewController>(
        os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("LeadThankYouViewController"));
    ASSERT_TRUE(screen);
    // Set before the page is presented, since its labels are filled from the listing.
    screen->setInventory(l);
    host->presentViewController(os::make<os::NavigationController>(screen), false);
    settle();
    EXPECT_EQ(screen->phoneNumberButton()->titleForState(os::ControlStateNormal),
              std::optional<std::string>("Phone Number not Available"));
    // A button that names no number must not be tappable, as there is nothing to dial.
    EXPECT_FALSE(screen->phoneNumberButton()->isEnabled());
    EXPECT_EQ(screen->cityStateLabel()->text(), "");
    // No session values were announced in this test, so the banner code is empty, while the
    // accepted-lead test gets 1712 there.
    EXPECT_EQ(log->take(), (Lines{"mobile_app_new_model_car_inventory_form_thank_you_vin:page_enter:banner_code="}));
    // Called past the disabled button: the method has to cope with the missing number by itself
    // and report no call.
    screen->callDealer();
    EXPECT_TRUE(log->take().empty());
}

// ---- The SecondGo flow ----

TEST_F(ZVLeadFormsTest, TheSecondGoFlowWalksItsThreePages) {
    // Walks through sign-up, offer and confirmation. The pages share one footer button, whose
    // title and effect change with the current page, so each tap on it below means something
    // different.
    signIn();
    auto l = leadListing("VINS", {.guaranteed = true, .secondGo = true});
    auto flow = present<ZVSecondGoLeadViewController>("SecondGoLeadNavigationController", l);
    recipe(ABTestConstants::PriceUnlockRecipeB);
    ASSERT_TRUE(flow);
    auto signUp = flow->signUpViewController();
    ASSERT_TRUE(signUp && flow->detailViewController() && flow->confirmationViewController());
    EXPECT_EQ(flow->currentViewController(), signUp);
    // The footer lies over the pages. Each page needs a bottom inset of the same height, or its
    // last lines could not be scrolled clear of it.
    double footer = flow->footerView()->frame().size.height;
    for (auto page : {std::static_pointer_cast<ZVSecondGoPage>(signUp),
                      std::static_pointer_cast<ZVSecondGoPage>(flow->detailViewController()),
                      std::static_pointer_cast<ZVSecondGoPage>(flow->confirmationViewController())})
        EXPECT_DOUBLE_EQ(page->scrollViewBottomInset(), footer);
    // Swiping must not turn the page, since it would lead past the check of the form. The footer
    // button is the way forward.
    EXPECT_FALSE(flow->pageViewController()->swipe(os::PageViewControllerNavigationDirection::Forward));
    // The first page shows the listing's own price. The guaranteed 18495 appears after the sign-up
    // is complete.
    EXPECT_EQ(signUp->priceLabel()->attributedText().string(), "$18,995");
    EXPECT_EQ(log->take(), (Lines{"mobile_app_used_model_car_inventory_form_deal_anchor_opt_in_cert_hide:page_enter"}));

    // An invalid form keeps the flow on the first page.
    ASSERT_TRUE(ui.type(signUp->nameTextField(), "Mary"));
    ASSERT_TRUE(ui.type(signUp->emailTextField(), "mary@example.test"));
    ui.type(signUp->phoneTextField(), "5551234567");
    EXPECT_EQ(signUp->phoneTextField()->text(), "(555) 123-4567");
    signUp->doneButtonTapped();
    ui.finishTransitions();
    ui.tap(flow->continueButton());
    // One word is not a full name, so the flow asks for the rest and stays where it is.
    EXPECT_EQ(alertTexts(), (Lines{"|Please enter your full name"}));
    ASSERT_TRUE(ui.pressAlertButton("OK"));
    EXPECT_EQ(flow->currentViewController(), signUp);
    // Typing continues after "Mary", which gives "Mary Ann  Smith". The first word becomes the
    // first name and the rest, joined by single spaces, the last name: "Ann Smith" is expected in
    // the post and "Mary" in the greeting.
    ASSERT_TRUE(ui.type(signUp->nameTextField(), " Ann  Smith"));
    signUp->doneButtonTapped();  // the keyboard covers the footer's button until it goes
    ui.finishTransitions();
    ui.tap(flow->continueButton());
    settle();
    EXPECT_EQ(flow->currentViewController(), flow->detailViewController());
    EXPECT_EQ(flow->continueButton()->titleForState(os::ControlStateNormal), std::optional<std::string>("Activate Offer"));
    // The progress bar marks the finished first step and the current second one in different
    // colours.
    EXPECT_EQ(flow->firstBarView()->backgroundColor(), ZVSecondGoLeadViewController::doneColor());
    EXPECT_EQ(flow->secondLabel()->textColor(), ZVSecondGoLeadViewController::currentColor());
    auto detail = flow->detailViewController();
    EXPECT_EQ(detail->vinLabel()->text(), std::optional<std::string>("VIN# VINS"));
    EXPECT_EQ(detail->yearMakeModelLabel()->text(), std::optional<std::string>("2015 Aurelia Solenne EX"));
    EXPECT_EQ(detail->dealAnchorPriceLabel()->text(), std::optional<std::string>("$18,495"));
    auto lines = log->take();
    ASSERT_FALSE(lines.empty());
    // Just the latest event is compared; what the failed and the accepted sign-up tracked before
    // it is left open.
    EXPECT_EQ(lines.back(), "mobile_app_used_model_car_inventory_form_opt_in_cert_reveal:page_enter");

    // The disclosures carry the VIN and ZIP; without a ZIP code nothing opens.
    os::Application::sharedApplication()->clearOpenedURLs();
    // Three calls follow and two addresses are expected: the second call for the disclosures finds
    // no ZIP code and must open nothing.
    detail->showVehicleAndPriceDisclosures();
    detail->showProtectionPlanInfo();
    ZVLocationService::sharedInstance()->userLocation()->setZipCode(std::nullopt);
    detail->showVehicleAndPriceDisclosures();
    // Put back for the rest of the flow, which goes on with the same location.
    ZVLocationService::sharedInstance()->userLocation()->setZipCode(std::string("62701"));
    EXPECT_EQ(os::Application::sharedApplication()->openedURLs(),
              (Lines{server.baseUrl() + "/inventory/used/discl-pages/spec-offer-disc.html?vin=VINS&zip=62701",
                     "http://127.0.0.1:8765/partners/protection-plan/bonus-offer.html"}));

    // A failure says so and stays; the next tap sends again. One post per burst.
    server.backend().script("POST", "/api/lead/v1/secondgo", {.status = 503, .times = 1});
    // On this page the button sends the lead. The scripted failure is given once, so a later tap
    // gets the server's normal reply.
    ui.tap(flow->continueButton());
    settle();
    EXPECT_EQ(alertTexts(), (Lines{"Sorry|Could not retrieve your special offer right now. Please try again later."}));
    ASSERT_TRUE(ui.pressAlertButton("OK"));
    EXPECT_EQ(flow->currentViewController(), detail);
    EXPECT_FALSE(leadFor("VINS"));
    // The failed try was recorded as a request too; it is dropped so that the count covers the
    // burst alone.
    server.clearRequests();
    server.backend().hold("/api/lead/v1/*");
    // Both taps fall into the time of the held reply, and a single post must come of them.
    ui.tap(flow->continueButton());
    ui.tap(flow->continueButton());
    ASSERT_TRUE(server.backend().waitForHeld("/api/lead/v1/*", 1));
    server.backend().release("/api/lead/v1/*");
    settle();
    auto sent = server.requestsTo("/api/lead/v1/*");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/api/lead/v1/secondgo");
    EXPECT_NE(sent[0].body.find("\"Ann Smith\""), std::string::npos);
    // The same three records as for the regular form: the lead, the unlocked dealer and the saved
    // listing.
    EXPECT_TRUE(leadFor("VINS"));
    EXPECT_TRUE(ZVUnlockedDealersCollection_C::sharedInstance()->isDealerUnlocked("D-VINS"));
    EXPECT_TRUE(l->saved);
    auto confirmation = flow->confirmationViewController();
    EXPECT_EQ(flow->currentViewController(), confirmation);
    EXPECT_EQ(confirmation->smartShoppingLabel()->text(), std::optional<std::string>("Smart Shopping, Mary!"));
    EXPECT_EQ(confirmation->dealerNameLabel()->text(), std::optional<std::string>("We have connected you with Main Street Motors"));
    EXPECT_FALSE(confirmation->dealAnchorCheckMark()->isHidden());
    EXPECT_EQ(flow->continueButton()->titleForState(os::ControlStateNormal), std::optional<std::string>("Ok, got it!"));
    EXPECT_EQ(flow->thirdBarView()->backgroundColor(), ZVSecondGoLeadViewController::currentColor());
    // On the last page the button ends the flow, so the host must have nothing presented
    // afterwards.
    ui.tap(flow->continueButton());
    settle();
    EXPECT_FALSE(host->presentedViewController());
}

// The SecondGo counterpart of the lead whose form closes early: the flow is cancelled with its
// request under way, and the lead must still be recorded.
TEST_F(ZVLeadFormsTest, ASecondGoLeadAcceptedAfterCancelIsRecorded) {
    auto l = leadListing("VINX", {.secondGo = true});
    // Without a sale price and an MSRP the first page has no amount to show and says so in words.
    l->setInventoryPrice(std::nullopt);
    l->setMsrpPrice(std::nullopt);
    auto flow = present<ZVSecondGoLeadViewController>("SecondGoLeadNavigationController", l);
    auto signUp = flow->signUpViewController();
    EXPECT_EQ(signUp->priceLabel()->text(), std::optional<std::string>("Not Listed"));
    ui.type(signUp->nameTextField(), "Jo Bo");
    ui.type(signUp->emailTextField(), "jo@example.test");
    // Eleven digits are accepted here because the field groups them as they are typed.
    ui.type(signUp->phoneTextField(), "15551234567");
    signUp->doneButtonTapped();
    ui.finishTransitions();
    // The first tap leads from the sign-up to the offer page; the next one, with the server on
    // hold, sends the lead.
    ui.tap(flow->continueButton());
    settle();
    server.backend().hold("/api/lead/v1/*");
    ui.tap(flow->continueButton());
    ASSERT_TRUE(server.backend().waitForHeld("/api/lead/v1/*", 1));
    flow->cancel();
    ui.finishTransitions();
    // Both references are given up, the flow and its first page, so the test itself does not keep
    // either alive when the reply arrives.
    flow.reset();
    signUp.reset();
    server.backend().release("/api/lead/v1/*");
    settle();
    EXPECT_TRUE(leadFor("VINX"));
    EXPECT_TRUE(ui.alerts().empty());
}

// ---- The unlocked-prices card ----

class CardHost : public os::ViewController, public os::TransitioningDelegate {
public:
    // One animator serves both directions. It must be set before the card is presented, since both
    // methods below use it without a check.
    os::Ref<ZVUnlockedAlertAnimating> animator;
    os::Ref<os::AnimatedTransitioning> animationControllerForPresentedController(
        const os::Ref<os::ViewController>&, const os::Ref<os::ViewController>&, const os::Ref<os::ViewController>&) override {
        // The direction is set on each request. Without it the animator would run the way it was
        // last used, so a dismissal could play the entrance again.
        animator->setIsPresenting(true);
        return animator;
    }
    os::Ref<os::AnimatedTransitioning> animationControllerForDismissedController(const os::Ref<os::ViewController>&) override {
        animator->setIsPresenting(false);
        return animator;
    }
};

// Compares the recorded animations with their expected timing, first for the entrance and then for
// the dismissal, and checks that the screen behind the card is dimmed, blocked and afterwards
// restored.
TEST_F(ZVLeadFormsTest, TheCardNamesTheDealerAndAnimatesAsTimed) {
    auto offers = zvDealerOffers();
    auto card = std::dynamic_pointer_cast<ZVUnlockedPricesAlertViewController>(offers->unlockedPricesAlert("Main Street Motors"));
    ASSERT_TRUE(card);
    auto cardHost = os::make<CardHost>();
    cardHost->animator = offers->makeUnlockedAlertAnimationController();
    ASSERT_TRUE(std::dynamic_pointer_cast<ZVUnlockedAlertAnimationController>(cardHost->animator));
    // Replaces the fixture's plain host, because the presenting screen also has to act as the
    // transition delegate.
    window->setRootViewController(cardHost);
    ui.layout();
    card->view()->setFrame(cardHost->view()->frame());
    // The custom style goes with the delegate's animator and leaves the presenting view in place,
    // whose dimming is checked below.
    card->setModalPresentationStyle(os::ModalPresentationStyle::Custom);
    card->setTransitioningDelegate(std::static_pointer_cast<os::TransitioningDelegate>(cardHost));
    // Forgets earlier animations, so the records read after the presentation belong to it.
    os::ViewAnimation::reset();
    cardHost->presentViewController(card, true);
    ui.layout();
    auto records = os::ViewAnimation::recentAnimations();
    // Returns the first record of a kind, or a default one whose values then fail the comparison.
    // It captures `records` by reference, so it also searches the list read again later for the
    // dismissal.
    auto find = [&](os::ViewAnimationKind kind) {
        for (const auto& r : records)
            if (r.kind == kind) return r;
        return os::ViewAnimationRecord{};
    };
    EXPECT_DOUBLE_EQ(find(os::ViewAnimationKind::Keyframes).duration, 0.3);
    auto spring = find(os::ViewAnimationKind::Spring);
    EXPECT_DOUBLE_EQ(spring.duration, 1.0);
    EXPECT_DOUBLE_EQ(spring.springDamping, 0.8);
    // The options are a bit set; this tests the one flag that keeps the card tappable while it is
    // still springing into place.
    EXPECT_TRUE(spring.options & os::ViewAnimationOptionAllowUserInteraction);
    EXPECT_FALSE(cardHost->view()->isUserInteractionEnabled());
    EXPECT_EQ(cardHost->view()->tintAdjustmentMode(), os::TintAdjustmentMode::Dimmed);
    EXPECT_EQ(card->messageLabel()->attributedText().string().rfind("By contacting Main Street Motors, you've gained", 0), 0u);
    // Eighteen pictures in one second, so each is shown for about 0.056 seconds.
    EXPECT_EQ(card->balloonImageView()->animationImages().size(), 18u);
    EXPECT_DOUBLE_EQ(card->balloonImageView()->animationDuration(), 1.0);
    // Goes past the longest animation, the spring of 1.0 seconds, so the final values can be read.
    ui.advance(1.2);
    EXPECT_DOUBLE_EQ(cardHost->view()->alpha(), 0.4);
    ASSERT_TRUE(card->containerFrame());
    EXPECT_EQ(card->containerView()->frame(), *card->containerFrame());

    // Cleared again, otherwise find() would return the entrance's key frames, which come first in
    // the list.
    os::ViewAnimation::reset();
    ASSERT_TRUE(ui.tap(card->dismissButton()));
    records = os::ViewAnimation::recentAnimations();
    // The dismissal runs in two stages of 0.5 seconds. The second is looked up only after 0.6
    // seconds have passed, when the first has ended and started it.
    EXPECT_DOUBLE_EQ(find(os::ViewAnimationKind::Basic).duration, 0.5);
    ui.advance(0.6);
    ui.finishTransitions();
    records = os::ViewAnimation::recentAnimations();
    EXPECT_DOUBLE_EQ(find(os::ViewAnimationKind::Keyframes).duration, 0.5);
    ui.advance(0.6);
    EXPECT_FALSE(cardHost->presentedViewController());
    // Alpha, touches and tint must all be back; a screen left blocked after the card has gone
    // could not be used.
    EXPECT_DOUBLE_EQ(cardHost->view()->alpha(), 1.0);
    EXPECT_TRUE(cardHost->view()->isUserInteractionEnabled());
    EXPECT_EQ(cardHost->view()->tintAdjustmentMode(), os::TintAdjustmentMode::Normal);
}

// The results list with the real programme: one card per appearance, for the first unlocked
// dealer not yet told, and never again for that dealer after a relaunch.
TEST_F(ZVLeadFormsTest, TheResultsListShowsOneRealCardPerAppearanceOverRelaunches) {
    // Builds a results list as a fresh launch would and waits for its listings. With `ids` given,
    // it also collects the distinct dealers in the order of the list, skipping listings whose
    // dealer, id or name is missing.
    auto appear = [&](std::vector<std::string>* ids) -> os::Ref<ZVInventoryListViewController> {
        auto list = os::make<ZVInventoryListViewController>();
        window->setRootViewController(os::make<os::NavigationController>(list));
        os::testing::runUntilIdle();
        auto v = os::make<ZVVehicle>();
        v->setMake(std::string("Aurelia"));
        v->setModel(std::string("Solenne"));
        v->setYear(std::string("2015"));
        v->setSubmodel(std::string("Sedan"));
        v->setPublicationState(1);
        // The vehicle and its query are set after the list is on screen, and the wait below covers
        // the search they start.
        list->setVehicle(v);
        list->setInventoryQuery(os::make<ZVInventoryQuery>(*v));
        EXPECT_TRUE(os::testing::waitForIdle());
        if (ids) {
            ids->clear();
            for (const auto& l : list->inventoryList()->listings())
                if (auto d = l->dealer(); d && d->dealerId() && d->name()) {
                    std::string id = d->dealerId()->text();
                    // A dealer with several listings is entered once, so the first two ids are
                    // certain to be different dealers.
                    if (std::find(ids->begin(), ids->end(), id) == ids->end()) ids->push_back(id);
                }
        }
        return list;
    };
    // Plays one appearance and returns the card it brought up, or null. The recipe is assigned
    // here because each relaunch has dropped it.
    auto cardOf = [&](const os::Ref<ZVInventoryListViewController>& list) {
        recipe(ABTestConstants::PriceUnlockRecipeB);
        list->viewDidAppear(false);
        ui.finishTransitions();
        return std::dynamic_pointer_cast<ZVUnlockedPricesAlertViewController>(list->presentedViewController());
    };
    std::vector<std::string> dealers;
    auto list = appear(&dealers);
    // The test needs two dealers with ids and names among the fixture's results, one for each
    // card.
    ASSERT_GE(dealers.size(), 2u);
    auto records = ZVUnlockedDealersCollection_C::sharedInstance();
    // Unlocked in the opposite order to the list, so the two orders differ.
    records->addUnlockedDealer(dealers[1]);
    records->addUnlockedDealer(dealers[0]);
    auto card = cardOf(list);
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->dealerName().empty());
    // Comparing two flags with != is true when exactly one is set: one appearance tells of one
    // dealer and leaves the other for later.
    EXPECT_TRUE(records->isDealerUnlockedAlertShown(dealers[0]) != records->isDealerUnlockedAlertShown(dealers[1]));
    // Written out before the relaunch, because the record of which dealer was told has to be found
    // again by the new launch.
    os::UserDefaults::standardUserDefaults()->synchronize();

    boot();
    list = appear(nullptr);
    card = cardOf(list);
    ASSERT_TRUE(card);
    records = ZVUnlockedDealersCollection_C::sharedInstance();
    // The second launch remembered the first dealer and showed the card for the other, so both are
    // now marked.
    EXPECT_TRUE(records->isDealerUnlockedAlertShown(dealers[0]) && records->isDealerUnlockedAlertShown(dealers[1]));
    card->dismiss();
    ui.advance(1);
    ui.finishTransitions();
    EXPECT_FALSE(list->presentedViewController());
    os::UserDefaults::standardUserDefaults()->synchronize();

    // A third launch over the same stored records: with both dealers told, the appearance must
    // bring no card.
    boot();
    list = appear(nullptr);
    EXPECT_FALSE(cardOf(list));
}

}  // namespace
