/*
 * Works ZCUserProfileTableController through a table view in a window, with UIDriver selecting
 * rows and pressing alert buttons. Selecting a signed-out Quillroad row opens a login alert; the
 * names entered there pass to the shared session and the stored profile, and come back as the
 * row's two labels. The tests read the labels and, where it matters, the storage as well.
 * Sessions, alerts and user defaults are shared by the whole process, not owned by the fixture.
 */
#include "app/core/ZCUserProfileTableController.h"

#include <gtest/gtest.h>

#include "app/core/ZCIdmSession.h"
#include "app/core/ZCTwitterSession.h"
#include "app/core/ZCUserProfileRepository.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/Window.h"

namespace {

class ZCUserProfileTableControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(os::Point{0, 0}, os::Size{320, 568}));
        window->makeKeyAndVisible();
        table = os::make<os::TableView>(window->bounds());
        window->addSubview(table);
        controller = os::make<ZCUserProfileTableController>();
        // The order of this list fixes the section numbers used below: 0 is the Quillroad account,
        // 1 the Twitter one.
        controller->setProfiles({ZCIdmSession::sharedInstance(), ZCTwitterSession::sharedInstance()});
        controller->setTable(table);
        table->setDataSource(controller);
        table->setDelegate(controller);
        table->reloadData();
        driver.layout();
    }
    void TearDown() override { os::AlertView::resetAll(); }

    // Returns the title and detail text of a section's first row; note that forRowInSection takes
    // the row before the section.
    std::pair<std::string, std::string> row(long section) {
        auto cell = driver.cellAt(table, os::IndexPath::forRowInSection(0, section));
        return {cell->textLabel()->text(), cell->detailTextLabel()->text()};
    }
    // Signs in by way of the alert, which opens only while the account is signed out. It returns
    // void because the ASSERT macros require that.
    void signIn(const std::string& user, const std::string& password, const std::string& button = "OK") {
        ASSERT_TRUE(driver.selectRow(table, os::IndexPath::forRowInSection(0, 0)));
        auto alert = std::dynamic_pointer_cast<ZCLoginAlertView>(driver.topAlert());
        ASSERT_TRUE(alert);
        alert->usernameField()->setText(user);
        alert->passwordField()->setText(password);
        ASSERT_TRUE(driver.pressAlertButton(button));
    }
    std::optional<os::Dictionary> storedEntry() {
        return os::UserDefaults::standardUserDefaults()->dictionaryForKey("quillroad.profile");
    }

    os::Ref<os::Window> window;
    os::Ref<os::TableView> table;
    os::Ref<ZCUserProfileTableController> controller;
    os::testing::UIDriver driver{nullptr};
};

using Row = std::pair<std::string, std::string>;

}  // namespace

// Selecting the same row signs in or out depending on the session: signed out, it opens the alert;
// signed in, it signs out at once with no alert.
TEST_F(ZCUserProfileTableControllerTest, SignInAndOutThroughTheRow) {
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(controller->tableViewTitleForHeaderInSection(*table, 0), "Quillroad Profile:");
    EXPECT_EQ(controller->tableViewTitleForHeaderInSection(*table, 1), "Twitter Profile:");
    EXPECT_EQ(row(0), Row("Not signed in", "Sign In"));
    EXPECT_EQ(driver.cellAt(table, {0, 0})->accessoryType(), os::TableViewCellAccessoryType::DisclosureIndicator);

    ASSERT_TRUE(driver.selectRow(table, {0, 0}));
    auto alerts = driver.alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Quillroad Login");
    EXPECT_EQ(alerts[0].message, "\n\n\n");
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Cancel", "OK"}));
    auto login = std::dynamic_pointer_cast<ZCLoginAlertView>(driver.topAlert());
    ASSERT_TRUE(login);
    // The user name field ends at 83 + 25 = 108, so the password field at 115 leaves a gap of 7.
    EXPECT_EQ(login->usernameField()->frame(), os::Rect(os::Point{16, 83}, os::Size{252, 25}));
    EXPECT_EQ(login->passwordField()->frame(), os::Rect(os::Point{16, 115}, os::Size{252, 25}));
    EXPECT_TRUE(login->passwordField()->isSecureTextEntry());
    login->usernameField()->setText("jo");
    login->passwordField()->setText("pw");
    ASSERT_TRUE(driver.pressAlertButton("OK"));

    EXPECT_EQ(row(0), Row("jo", "Sign Out"));
    EXPECT_FALSE(table->indexPathForSelectedRow());
    // The password stays out of user defaults; a relaunch reads both back.
    EXPECT_EQ(storedEntry(), (os::Dictionary{{"username", os::Value("jo")}}));
    auto reread = ZCUserProfileRepository().idmProfile();
    EXPECT_EQ(reread->username(), "jo");
    EXPECT_EQ(reread->password(), "pw");

    ASSERT_TRUE(driver.selectRow(table, {0, 0}));
    EXPECT_TRUE(driver.alerts().empty());
    EXPECT_EQ(row(0), Row("Not signed in", "Sign In"));
    // Signing out must clear the stored password too, which a new repository shows by reading the
    // profile again.
    EXPECT_FALSE(ZCUserProfileRepository().idmProfile()->password());
}

// OK signs in only when both fields are filled; with either one empty the outcome is the same as
// for Cancel.
TEST_F(ZCUserProfileTableControllerTest, EmptyFieldsOrCancelLeaveTheAccountSignedOut) {
    int posts = 0;
    // Only the address is used, to identify the observer when it is removed; the value is never
    // read.
    int token;
    os::NotificationCenter::defaultCenter()->addObserver(
        &token, [&](const os::Notification&) { ++posts; }, "UserProfileUpdated");
    struct Case {
        const char* user;
        const char* password;
        const char* button;
    } cases[] = {{"", "", "OK"}, {"jo", "", "OK"}, {"", "pw", "OK"}, {"jo", "pw", "Cancel"}};
    for (const auto& c : cases) {
        signIn(c.user, c.password, c.button);
        EXPECT_EQ(row(0), Row("Not signed in", "Sign In")) << c.user << "/" << c.password << " " << c.button;
        EXPECT_FALSE(ZCIdmSession::sharedInstance()->isAuthenticated());
        EXPECT_FALSE(ZCUserProfileRepository().idmProfile()->password());
    }
    // Four attempts give four notifications although none signs in, so an observer has to check
    // the session and not take the notification as a sign-in.
    EXPECT_EQ(posts, 4);
    os::NotificationCenter::defaultCenter()->removeObserver(&token);
}

// The Twitter row can be selected, but that opens no alert and leaves its labels as they were.
TEST_F(ZCUserProfileTableControllerTest, PlaceholderRowDoesNothing) {
    EXPECT_EQ(row(1), Row("Not signed in", "Sign In"));
    ASSERT_TRUE(driver.selectRow(table, {1, 0}));
    EXPECT_TRUE(driver.alerts().empty());
    EXPECT_EQ(row(1), Row("Not signed in", "Sign In"));
}

TEST_F(ZCUserProfileTableControllerTest, UpdateWithoutUserNameShowsLoading) {
    signIn("jo", "pw");
    // Passing false brings up the loading text without signing the account out: the next
    // notification, sent with the default argument, shows "jo" again.
    ZCIdmSession::sharedInstance()->postNotification(false);
    EXPECT_EQ(row(0), Row("Loading...", ""));
    ZCIdmSession::sharedInstance()->postNotification();
    EXPECT_EQ(row(0), Row("jo", "Sign Out"));
}
