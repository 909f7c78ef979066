/*
 * Mirrors one generic-password item between the keychain and an in-memory dictionary. Construction
 * searches with genericPasswordQuery_ and either converts the attributes it finds or starts a
 * blank dictionary. A changed object goes into the dictionary first; writeToKeychain then searches
 * again to choose between adding and updating. Both conversions pass the value through a property
 * list, so the dictionary holds the plain object and the keychain holds its bytes.
 */
#include "app/core/ZVKeychainWrapper.h"

#include "os/base/Log.h"
#include "os/device/Keychain.h"
#include "os/storage/PropertyList.h"

namespace {

// Errors are logged by domain and code only: the messages of the property-list reader can quote
// the text they failed on, which here is the secret.
void logError(const char* prefix, const os::Error& error) {
    os::log(os::LogLevel::Error, std::string(prefix) + os::Error(error.domain, error.code).description());
}

os::Ref<os::Keychain> keychain() { return os::Keychain::sharedKeychain(); }

}  // namespace

ZVKeychainWrapper::ZVKeychainWrapper(const std::string& identifier, const std::optional<std::string>& accessGroup) {
    genericPasswordQuery_.set(os::kSecClass, os::kSecClassGenericPassword);
    genericPasswordQuery_.set(os::kSecAttrGeneric, identifier);
    if (accessGroup) genericPasswordQuery_.set(os::kSecAttrAccessGroup, *accessGroup);
    genericPasswordQuery_.set(os::kSecMatchLimit, os::kSecMatchLimitOne);
    // This asks for attributes only; the value's bytes take a second search, made in
    // secItemFormatToDictionary.
    genericPasswordQuery_.set(os::kSecReturnAttributes, true);

    os::Dictionary query = genericPasswordQuery_;
    os::Value found;
    if (keychain()->copyMatching(query, &found) != os::kKeychainSuccess || !found.dictionary()) {
        // keychainItemData_ is still unset here, so the reset creates the blank dictionary and
        // deletes nothing. The identifier has to be put in afterwards: without it a later add
        // would store an item that genericPasswordQuery_ cannot find.
        resetKeychainItem();
        keychainItemData_->set(os::kSecAttrGeneric, identifier);
        if (accessGroup) keychainItemData_->set(os::kSecAttrAccessGroup, *accessGroup);
    } else {
        keychainItemData_ = secItemFormatToDictionary(*found.dictionary());
    }
}

std::string ZVKeychainWrapper::description() const {
    const os::Value* id = genericPasswordQuery_.find(os::kSecAttrGeneric);
    return "<ZVKeychainWrapper: " + (id ? id->stringValue() : std::string()) + ">";
}

void ZVKeychainWrapper::setObjectForKey(const os::Value& object, const std::string& key) {
    if (object.isNull()) return;
    if (!keychainItemData_) keychainItemData_ = os::Dictionary{};
    const os::Value* stored = keychainItemData_->find(key);
    if (stored && *stored == object) return;
    keychainItemData_->set(key, object);
    writeToKeychain();
}

os::Value ZVKeychainWrapper::objectForKey(const std::string& key) const {
    if (!keychainItemData_) return {};
    const os::Value* v = keychainItemData_->find(key);
    return v ? *v : os::Value();
}

void ZVKeychainWrapper::resetKeychainItem() {
    if (keychainItemData_) {
        keychain()->remove(dictionaryToSecItemFormat(*keychainItemData_));
    } else {
        keychainItemData_ = os::Dictionary{};
    }
    // The identifier and access group stay in the dictionary, so an item written later still
    // matches genericPasswordQuery_.
    keychainItemData_->set(os::kSecAttrAccount, "");
    keychainItemData_->set(os::kSecAttrLabel, "");
    keychainItemData_->set(os::kSecAttrDescription, "");
    keychainItemData_->set(os::kSecValueData, "");
}

os::Dictionary ZVKeychainWrapper::dictionaryToSecItemFormat(const os::Dictionary& dictionary) const {
    // Works on a copy, so the caller's dictionary keeps the value as an object while the result
    // carries its bytes.
    os::Dictionary item = dictionary;
    item.set(os::kSecClass, os::kSecClassGenericPassword);
    os::Error error;
    std::optional<os::Data> data;
    if (const os::Value* value = dictionary.find(os::kSecValueData)) data = os::PropertyList::writeData(*value, &error);
    else error = os::Error(os::kPropertyListErrorDomain, os::kPropertyListWriteInvalidError);
    if (data) {
        item.set(os::kSecValueData, std::move(*data));
    } else {
        // Nothing is stored for a value a property list cannot hold.
        logError("Error with dictionaryToSecItemFormat: ", error);
        // The copy still holds the unserialised object at this point; removing it keeps that
        // object out of the keychain call.
        item.remove(os::kSecValueData);
    }
    return item;
}

os::Dictionary ZVKeychainWrapper::secItemFormatToDictionary(const os::Dictionary& attributes) const {
    os::Dictionary item = attributes;
    // The return flag and the class turn the found attributes into a query for that same item,
    // answered with its bytes alone.
    item.set(os::kSecReturnData, true);
    item.set(os::kSecClass, os::kSecClassGenericPassword);
    os::Value found;
    if (keychain()->copyMatching(item, &found) != os::kKeychainSuccess) return item;
    item.remove(os::kSecReturnData);
    os::Error error;
    std::optional<os::Value> value;
    if (const os::Data* data = found.data()) value = os::PropertyList::parse(*data, &error);
    else error = os::Error(os::kPropertyListErrorDomain, os::kPropertyListReadCorruptError);
    if (!value) {
        logError("Error with secItemFormatToDictionary: ", error);
        // An unreadable value becomes an empty text, so the other attributes stay usable and the
        // next differing value can replace it.
        value = os::Value("");
    }
    item.set(os::kSecValueData, std::move(*value));
    return item;
}

void ZVKeychainWrapper::writeToKeychain() {
    if (!keychainItemData_) return;
    os::Value found;
    // The keychain is searched on each write instead of remembering the earlier result, so an item
    // added or deleted since loading is still handled.
    if (keychain()->copyMatching(genericPasswordQuery_, &found) != os::kKeychainSuccess || !found.dictionary()) {
        keychain()->add(dictionaryToSecItemFormat(*keychainItemData_));
        return;
    }
    // The attributes as stored now select the item, while the changes carry the new ones; a
    // changed account therefore still reaches the old entry.
    os::Dictionary updateQuery = *found.dictionary();
    updateQuery.set(os::kSecClass, genericPasswordQuery_.get(os::kSecClass));
    os::Dictionary changes = dictionaryToSecItemFormat(*keychainItemData_);
    // The class selects an item and is not one of its changeable attributes, so it belongs in the
    // query only.
    changes.remove(os::kSecClass);
    keychain()->update(updateQuery, changes);
}
