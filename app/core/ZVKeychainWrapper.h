#pragma once
// One generic-password keychain item, found by its identifier (the generic attribute), kept in
// step with an in-memory dictionary of its attributes and value. The value is any property-list
// object (the application keeps texts); the keychain holds it as an XML property list.
//
// The keychain tells items apart by account and service, and the wrapper sets no service: give
// each item its own account before its first value, or a second item's add is refused and its
// value lives only in memory. Values never reach a log or a description.
// Not locked: use a wrapper from one thread at a time.
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZVKeychainWrapper : public os::Object {
public:
    // Loads the item with this identifier, or starts a blank one that exists only in memory
    // until the first change.
    ZVKeychainWrapper(const std::string& identifier, const std::optional<std::string>& accessGroup = std::nullopt);

    // A present object that differs from the one stored under `key` replaces it and is written
    // to the keychain; null, or an equal object, changes nothing.
    void setObjectForKey(const os::Value& object, const std::string& key);
    // The object under `key` (os::kSecValueData: the value); null when none.
    os::Value objectForKey(const std::string& key) const;

    // Deletes the stored item (when one is held) and blanks the account, label, description and
    // value; the reset item is not written back.
    void resetKeychainItem();

    // The keychain form: the class set and the value serialised.
    os::Dictionary dictionaryToSecItemFormat(const os::Dictionary& dictionary) const;
    // The in-memory form of found attributes: the value read back from the keychain and parsed.
    os::Dictionary secItemFormatToDictionary(const os::Dictionary& attributes) const;
    // Adds the item when the keychain has none matching the query, else updates it.
    void writeToKeychain();

    const os::Dictionary& genericPasswordQuery() const { return genericPasswordQuery_; }

    std::string description() const override;

private:
    std::optional<os::Dictionary> keychainItemData_;
    os::Dictionary genericPasswordQuery_;
};
