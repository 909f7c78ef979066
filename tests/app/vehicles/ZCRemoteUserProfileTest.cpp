// The account records: the profile's reading of user JSON, its keychain form and the one-time move
// from user defaults; descriptions without the token.
#include "app/vehicles/account/ZCRemoteUserProfile.h"

#include <gtest/gtest.h>

#include "app/vehicles/account/ZCUser.h"
#include "app/vehicles/account/ZCUserLogin.h"
#include "os/storage/UserDefaults.h"

namespace {

constexpr std::int64_t kMidnight2015Ms = 1420070400000;  // 2015-01-01T00:00:00Z

// A complete user reply. Its dates are in milliseconds, and the second lies 1234 ms after the
// first, so a mix-up of the two or a lost fraction would show.
os::Dictionary userJSON() {
    return os::Dictionary{{"id", "u-1"},
                          {"zemvaleToken", "tok-secret"},
                          {"authId", "device + 1.5"},
                          {"authType", "SESSION"},
                          {"firstName", "Ada"},
                          {"lastName", "Vale"},
                          {"email", "ada@example.test"},
                          {"dateCreated", kMidnight2015Ms},
                          {"dateModified", kMidnight2015Ms + 1234}};
}

// Reads through a fresh profile, so the result is what was stored and not what another object
// still holds in memory.
os::Dictionary storedForm() {
    ZCRemoteUserProfile reloaded;
    reloaded.updateFromDisk();
    return reloaded.storedForm();
}

TEST(ZCRemoteUserProfileTest, ReadsUserJSONAndKeepsItsStoredFormWithoutDates) {
    // Building a profile from JSON also stores it: no save is called before the relaunched profile
    // below reads it back.
    ZCRemoteUserProfile profile(userJSON());
    EXPECT_EQ(profile.sessionId, "u-1");
    EXPECT_EQ(profile.zemvaleToken, "tok-secret");
    ASSERT_TRUE(profile.dateCreated);
    EXPECT_EQ(profile.dateCreated->secondsSince1970, 1420070400.0);
    // Milliseconds become seconds with the fraction kept: 1420070401234 / 1000 = 1420070401.234.
    EXPECT_DOUBLE_EQ(profile.dateModified->secondsSince1970, 1420070401.234);

    // A launch: token, ids and names come back, the dates do not.
    ZCRemoteUserProfile relaunched;
    relaunched.updateFromDisk();
    EXPECT_EQ(relaunched.zemvaleToken, "tok-secret");
    EXPECT_EQ(relaunched.email, "ada@example.test");
    EXPECT_FALSE(relaunched.dateCreated);
    EXPECT_FALSE(relaunched.dateModified);
    // The vector comparison fixes the order of the keys as well as their set, and the session id
    // is stored under "id".
    EXPECT_EQ(relaunched.storedForm().keys(),
              (std::vector<std::string>{"zemvaleToken", "authId", "authType", "id", "firstName", "lastName", "email"}));
}

TEST(ZCRemoteUserProfileTest, AReplyReplacesTextsAndKeepsDatesItLacks) {
    // One reply applied to the full profile. The expected date is in seconds while replies carry
    // milliseconds, so an added 5000 moves 1420070400 to 1420070405.
    struct Case {
        const char* name;
        os::Dictionary reply;
        std::optional<std::string> firstName;
        bool firstNameStored;
        double modified;
    };
    const Case cases[] = {
        {"null first name clears it", {{"id", "u-1"}, {"firstName", os::Value()}, {"zemvaleToken", "t"}}, std::nullopt, false,
         1420070401.234},
        {"a number where a text belongs reads as absent", {{"id", "u-1"}, {"firstName", 7}}, std::nullopt, false,
         1420070401.234},
        {"a new date replaces the old", {{"firstName", "Bo"}, {"dateModified", kMidnight2015Ms + 5000}}, "Bo", true,
         1420070405.0},
        {"a date of the wrong kind keeps the old", {{"firstName", "Bo"}, {"dateModified", "soon"}}, "Bo", true,
         1420070401.234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting each case from the full JSON also rewrites the stored form, so a name cleared
        // by one case is back for the next.
        ZCRemoteUserProfile profile(userJSON());
        profile.updateWithDictionary(c.reply);
        EXPECT_EQ(profile.firstName, c.firstName);
        EXPECT_DOUBLE_EQ(profile.dateModified->secondsSince1970, c.modified);
        // The update has to reach the store too: a cleared name loses its key there and is not
        // kept as an empty entry.
        EXPECT_EQ(storedForm().contains("firstName"), c.firstNameStored);
    }
}

TEST(ZCRemoteUserProfileTest, TheLegacyDefaultsProfileMovesToTheKeychainOnce) {
    auto defaults = os::UserDefaults::standardUserDefaults();
    defaults->setObjectForKey(os::Value(os::Dictionary{{"id", "u-old"}, {"zemvaleToken", "tok-old"}, {"authType", "SESSION"}}),
                              ZCRemoteUserProfile::kLegacyDefaultsKey);
    ZCRemoteUserProfile first;
    first.updateFromDisk();
    EXPECT_EQ(first.sessionId, "u-old");
    // The old entry is gone after the first read, so the token the second profile finds must come
    // from the new place.
    EXPECT_FALSE(defaults->objectForKey(ZCRemoteUserProfile::kLegacyDefaultsKey));
    ZCRemoteUserProfile second;
    second.updateFromDisk();
    EXPECT_EQ(second.zemvaleToken, "tok-old");

    // After the deletion neither place holds a profile, and reading then leaves the fields unset.
    ZCRemoteUserProfile::deleteStoredForm();
    ZCRemoteUserProfile empty;
    empty.updateFromDisk();
    EXPECT_FALSE(empty.zemvaleToken);
}

TEST(ZCRemoteUserProfileTest, DescriptionsNeverShowTheToken) {
    ZCUser user;
    user.userId = "u-1";
    user.zemvaleToken = "tok-secret";
    user.email = "ada@example.test";
    EXPECT_EQ(user.description().find("tok-secret"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The authId was never set and prints as "(null)".
    EXPECT_EQ(user.description().rfind("<ZCUser: self.userId=u-1, self.authId=(null)", 0), 0u) << user.description();
    ZCUserLogin login("fb-1", "FACEBOOK", "tok-secret");
    // The third constructor argument is the token, and the whole text is compared, so no trace of
    // it can slip in.
    EXPECT_EQ(login.description(), "<ZCUserLogin: self.authId=fb-1, self.authType=FACEBOOK>");
    EXPECT_EQ(ZCRemoteUserProfile(userJSON()).description().find("tok-secret"), std::string::npos);
}

}  // namespace
