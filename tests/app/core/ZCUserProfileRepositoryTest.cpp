/*
 * Checks that reading a profile whose stored entry still holds a password and token returns all
 * the values and leaves only the user name in user defaults.
 */
#include "app/core/ZCUserProfileRepository.h"

#include <gtest/gtest.h>

#include "app/core/ZCIdmSession.h"
#include "os/storage/UserDefaults.h"

TEST(ZCUserProfileRepositoryTest, OlderEntryMovesItsSecretsToTheKeychain) {
    auto defaults = os::UserDefaults::standardUserDefaults();
    defaults->setObjectForKey(os::Value(os::Dictionary{{"username", os::Value("jo")},
                                                       {"password", os::Value("pw")},
                                                       {"token", os::Value("tk")}}),
                              "quillroad.profile");
    ZCUserProfileRepository repository;
    // The second pass starts from the reduced entry, so the password and token can no longer come
    // from user defaults.
    for (int read = 0; read < 2; ++read) {
        auto profile = repository.idmProfile();
        EXPECT_EQ(profile->username(), "jo");
        EXPECT_EQ(profile->password(), "pw");
        EXPECT_EQ(profile->token(), "tk");
        EXPECT_EQ(defaults->dictionaryForKey("quillroad.profile"), (os::Dictionary{{"username", os::Value("jo")}}));
    }
    EXPECT_FALSE(repository.twitterProfile()->username());
    EXPECT_EQ(ZCIdmSession::sharedInstance()->profile()->password(), "pw");
}
