/*
 * Splits a profile between user defaults and the keychain on writing and joins the two halves on
 * reading. The defaults entry decides whether a profile exists at all: without it, the keychain is
 * not consulted. Reading can also write, since an entry that still holds secrets is split on the
 * spot.
 */
#include "app/core/ZCUserProfileRepository.h"

#include "app/core/ZVKeychainWrapper.h"
#include "os/device/Keychain.h"
#include "os/storage/UserDefaults.h"

namespace {

// The keychain item of a profile key: identifier and account are the key; its value a
// dictionary with "password" and "token".
os::Ref<ZVKeychainWrapper> secretsItem(const std::string& key) {
    auto item = os::make<ZVKeychainWrapper>(key);
    item->setObjectForKey(os::Value(key), os::kSecAttrAccount);
    return item;
}

// Replaces the stored secrets as a whole: a token left out here is gone afterwards, even if the
// password stays. With neither present, the item is reset, but only if it holds data.
void writeSecrets(const std::string& key, const std::optional<std::string>& password,
                  const std::optional<std::string>& token) {
    auto item = secretsItem(key);
    if (!password && !token) {
        if (!item->objectForKey(os::kSecValueData).isNull()) item->resetKeychainItem();
        return;
    }
    os::Dictionary secrets;
    if (password) secrets.set("password", os::Value(*password));
    if (token) secrets.set("token", os::Value(*token));
    item->setObjectForKey(os::Value(secrets), os::kSecValueData);
}

// Writes an entry even when both fields are missing, because profileWithKey takes a missing entry
// to mean that there is no profile.
void writeDefaults(const std::string& key, const ZCUserProfile& profile) {
    os::Dictionary stored;
    if (profile.username()) stored.set("username", os::Value(*profile.username()));
    if (profile.expirationDate()) stored.set("expirationDate", os::Value(*profile.expirationDate()));
    os::UserDefaults::standardUserDefaults()->setObjectForKey(os::Value(stored), key);
}

}  // namespace

os::Ref<ZCUserProfile> ZCUserProfileRepository::profileWithKey(const std::string& key) const {
    auto stored = os::UserDefaults::standardUserDefaults()->dictionaryForKey(key);
    if (!stored) return os::make<ZCUserProfile>();
    auto profile = os::make<ZCUserProfile>(*stored);
    if (stored->contains("password") || stored->contains("token")) {
        // An entry of the older form: its secrets move to the keychain.
        writeSecrets(key, profile->password(), profile->token());
        // Rewriting the entry without its secrets is what ends the move. It comes after the
        // keychain write, so an interruption between the two leaves the old entry in place for the
        // next read.
        writeDefaults(key, *profile);
        return profile;
    }
    os::Value secrets = secretsItem(key)->objectForKey(os::kSecValueData);
    if (const os::Dictionary* d = secrets.dictionary()) {
        ZCUserProfile fromKeychain(*d);
        profile->setPassword(fromKeychain.password());
        profile->setToken(fromKeychain.token());
    }
    return profile;
}

void ZCUserProfileRepository::persistProfileWithKey(const os::Ref<ZCUserProfile>& profile,
                                                    const std::string& key) const {
    if (!profile) return;
    writeSecrets(key, profile->password(), profile->token());
    writeDefaults(key, *profile);
}
