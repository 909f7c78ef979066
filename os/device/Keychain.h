#pragma once
// The keychain: generic-password items kept for the application, searched, added, updated and
// deleted through attribute dictionaries.
//
// - An item is a dictionary of attributes (texts, numbers, dates; the keys below, or any other
//   text key a caller chooses) and its secret value (data, under kSecValueData).
// - Items are told apart by (account, service): adding a second item with the same account and
//   service (a missing attribute counts as the empty text) is refused with kKeychainDuplicateItem,
//   and so is an update that would make two items equal on that pair.
// - A query matches the items whose attributes equal every attribute it names; kSecClass must be
//   kSecClassGenericPassword; the kSecMatch... and kSecReturn... keys shape the result.
// - The items persist in "Library/Keychains/keychain.plist" of the sandbox, a file only the user
//   may read or write (mode 0600, created so, in a 0700 folder), rewritten atomically on every
//   change. A file that cannot be read as a keychain (unreadable, damaged, over kMaxFileSize) is
//   logged, set aside as "keychain.plist.corrupt-<seconds>" (the newest few such copies are kept)
//   and the keychain starts empty, so no later save replaces what it holds.
// - Secret values are never logged and never part of any description.
// Thread-safe. One process-wide keychain; a singleton reset drops it (the next use reads the
// file again, as a relaunch does).
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {

// Item class, attributes, search and result keys.
extern const char* const kSecClass;
extern const char* const kSecClassGenericPassword;
extern const char* const kSecAttrAccessGroup;
extern const char* const kSecAttrAccount;
extern const char* const kSecAttrService;
extern const char* const kSecAttrGeneric;
extern const char* const kSecAttrLabel;
extern const char* const kSecAttrDescription;
extern const char* const kSecAttrCreationDate;      // set by the keychain
extern const char* const kSecAttrModificationDate;  // set by the keychain
extern const char* const kSecValueData;
extern const char* const kSecMatchLimit;
extern const char* const kSecMatchLimitOne;
extern const char* const kSecMatchLimitAll;
extern const char* const kSecReturnAttributes;
extern const char* const kSecReturnData;

// Status codes of the keychain calls.
enum KeychainStatus : int {
    kKeychainSuccess = 0,
    kKeychainParam = -50,            // a malformed query or attribute dictionary
    kKeychainIOError = -36,          // the file could not be written; nothing changed
    kKeychainDuplicateItem = -25299,
    kKeychainItemNotFound = -25300,
};

class Keychain : public Object {
public:
    static constexpr std::uint64_t kMaxFileSize = 1024 * 1024;

    // The process-wide keychain over the current sandbox.
    static Ref<Keychain> sharedKeychain();

    // A keychain over `filePath`; an empty path keeps it in memory only.
    explicit Keychain(std::string filePath);
    ~Keychain() override;

    // The items matching `query`. The result (when asked for through `result`):
    // - kSecReturnData alone: the value data of the first match;
    // - kSecReturnAttributes alone: a dictionary of its attributes (kSecClass included, the
    //   value left out);
    // - both: the attributes with the value under kSecValueData;
    // - with kSecMatchLimit kSecMatchLimitAll: an array of those, one per match.
    // kKeychainItemNotFound when nothing matches.
    int copyMatching(const Dictionary& query, Value* result = nullptr);
    // Adds an item: kSecClass, its attributes and kSecValueData (data; none is empty data).
    int add(const Dictionary& attributes);
    // Applies `changes` (attributes and/or kSecValueData) to every item matching `query`.
    int update(const Dictionary& query, const Dictionary& changes);
    // Deletes every item matching `query`.
    int remove(const Dictionary& query);

    // Number of items held (tests).
    std::size_t count() const;
    // Changes written to the file since this keychain was made (tests).
    std::size_t writeCount() const;
    const std::string& filePath() const { return path_; }

    std::string description() const override;

private:
    struct Item {
        Dictionary attributes;  // kSecClass and the attributes
        Data value;
    };
    bool matches(const Item& item, const Dictionary& query) const;
    bool duplicateLocked(const Dictionary& attributes, const Item* except) const;
    Value resultFor(const Item& item, bool attributes, bool data) const;
    bool saveLocked(const std::vector<Item>& items);
    void load();

    std::string path_;
    mutable std::mutex mutex_;
    std::vector<Item> items_;
    std::size_t writes_ = 0;
};

}  // namespace os
