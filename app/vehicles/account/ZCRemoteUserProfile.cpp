/*
 * Reads the session profile from user JSON and keeps it in one keychain item. Loading from disk
 * and filling from a back end reply both pass through updateWithDictionary, which ends by writing
 * the stored form, so memory and keychain are brought in step on each update. A profile found
 * under the legacy user-defaults key takes precedence and is moved over on load.
 */
#include "app/vehicles/account/ZCRemoteUserProfile.h"

#include "app/core/ZVKeychainWrapper.h"
#include "os/device/Keychain.h"
#include "os/storage/UserDefaults.h"

namespace {

std::optional<std::string> textOf(const os::Dictionary& d, std::string_view key) {
    const os::Value* v = d.find(key);
    if (!v || !v->text()) return std::nullopt;
    return *v->text();
}

std::optional<os::Date> millisecondsOf(const os::Dictionary& d, std::string_view key) {
    const os::Value* v = d.find(key);
    if (!v) return std::nullopt;
    // Dividing as a double keeps the fraction: 1500 becomes 1.5 s. Integer and real numbers are
    // both accepted.
    if (auto ms = v->integer()) return os::Date{static_cast<double>(*ms) / 1000.0};
    if (auto ms = v->real()) return os::Date{*ms / 1000.0};
    return std::nullopt;
}

os::Ref<ZVKeychainWrapper> keychainItem() {
    auto item = os::make<ZVKeychainWrapper>(ZCRemoteUserProfile::kKeychainIdentifier);
    // Each call makes a fresh wrapper, so the account attribute is set every time before the item
    // is read, written or reset.
    item->setObjectForKey(os::Value(ZCRemoteUserProfile::kKeychainIdentifier), os::kSecAttrAccount);
    return item;
}

}  // namespace

// Absent texts clear their fields, while absent dates leave the earlier ones. Since this also
// writes, building a profile from a dictionary replaces the stored one at once.
void ZCRemoteUserProfile::updateWithDictionary(const os::Dictionary& d) {
    sessionId = textOf(d, "id");
    firstName = textOf(d, "firstName");
    lastName = textOf(d, "lastName");
    email = textOf(d, "email");
    zemvaleToken = textOf(d, "zemvaleToken");
    authId = textOf(d, "authId");
    authType = textOf(d, "authType");
    if (auto created = millisecondsOf(d, "dateCreated")) dateCreated = created;
    if (auto modified = millisecondsOf(d, "dateModified")) dateModified = modified;
    writeToDisk();
}

// Uses the same keys that updateWithDictionary reads, so the form can be loaded back through it.
// Fields without a value are left out.
os::Dictionary ZCRemoteUserProfile::storedForm() const {
    os::Dictionary stored;
    auto put = [&stored](const char* key, const std::optional<std::string>& value) {
        if (value) stored.set(key, os::Value(*value));
    };
    put("zemvaleToken", zemvaleToken);
    put("authId", authId);
    put("authType", authType);
    put("id", sessionId);
    put("firstName", firstName);
    put("lastName", lastName);
    put("email", email);
    return stored;
}

void ZCRemoteUserProfile::writeToDisk() const {
    keychainItem()->setObjectForKey(os::Value(storedForm()), os::kSecValueData);
}

void ZCRemoteUserProfile::updateFromDisk() {
    auto defaults = os::UserDefaults::standardUserDefaults();
    if (auto legacy = defaults->dictionaryForKey(kLegacyDefaultsKey)) {
        // The profile is written to the keychain before the legacy key is removed, so an
        // interruption between the two steps leaves the old copy to load again.
        updateWithDictionary(*legacy);
        defaults->removeObjectForKey(kLegacyDefaultsKey);
        return;
    }
    os::Value stored = keychainItem()->objectForKey(os::kSecValueData);
    // With nothing stored, the fields stay as they are and nothing is written.
    if (const os::Dictionary* form = stored.dictionary()) updateWithDictionary(*form);
}

void ZCRemoteUserProfile::deleteStoredForm() {
    // Both places have to go: a legacy copy left behind would be loaded again by updateFromDisk.
    keychainItem()->resetKeychainItem();
    os::UserDefaults::standardUserDefaults()->removeObjectForKey(kLegacyDefaultsKey);
}

std::string ZCRemoteUserProfile::description() const {
    auto field = [](const std::optional<std::string>& v) { return v ? *v : std::string("(null)"); };
    return "<" + className() + ": sessionId=" + field(sessionId) + ", authType=" + field(authType) + ">";
}
