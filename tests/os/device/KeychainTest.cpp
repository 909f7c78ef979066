/*
 * Drives the keychain and the device identifier through their calls and through the files they
 * keep in the sandbox's library folder. The helpers build requests, and the keychain answers each
 * with a status code. resetAllSingletons plays the part of a relaunch: the next sharedKeychain or
 * identifier call has to load from disk, so whatever is still there was really saved. The tests
 * check exact item counts, so each needs to start with an empty keychain.
 */
#include "os/device/Keychain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "os/base/Singleton.h"
#include "os/device/DeviceIdentifier.h"
#include "os/storage/Sandbox.h"

namespace fs = std::filesystem;

namespace {

// Builds a complete request for add. The service is left out when empty, so the item has no such
// attribute at all. The generic attribute is derived from the account, "id-b" for "b", which gives
// tests a second way to find an item.
os::Dictionary item(const std::string& account, const std::string& secret, const std::string& service = "") {
    os::Dictionary d{{os::kSecClass, os::kSecClassGenericPassword},
                     {os::kSecAttrAccount, account},
                     {os::kSecAttrGeneric, "id-" + account},
                     {os::kSecValueData, os::Data(secret.begin(), secret.end())}};
    if (!service.empty()) d.set(os::kSecAttrService, service);
    return d;
}

// Names only class and account, so it matches the items of that account whatever their service.
os::Dictionary query(const std::string& account) {
    return {{os::kSecClass, os::kSecClassGenericPassword}, {os::kSecAttrAccount, account}};
}

std::string keychainFile() { return os::Sandbox::libraryPath() + "/Keychains/keychain.plist"; }

// Returns the permission bits alone, or 0 when the file can't be examined, so a missing file can't
// pass for a private one.
unsigned mode(const std::string& path) {
    // The struct keyword is needed because a function of the same name hides the type.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

}  // namespace

TEST(Keychain, ItemsAreUniqueOnAccountAndService) {
    auto keychain = os::Keychain::sharedKeychain();
    EXPECT_EQ(keychain->add(item("a", "1")), os::kKeychainSuccess);
    // Account and service decide uniqueness, not the secret: a second "a" without a service is a
    // duplicate, while "a" under "svc" is a new item.
    EXPECT_EQ(keychain->add(item("a", "2")), os::kKeychainDuplicateItem);
    EXPECT_EQ(keychain->add(item("a", "3", "svc")), os::kKeychainSuccess);
    EXPECT_EQ(keychain->add(item("b", "4")), os::kKeychainSuccess);
    // Renaming "b" to "a" would collide with the "a" that has no service, so the update is
    // refused. The count of 3 shows that neither refused call added or dropped an item.
    EXPECT_EQ(keychain->update(query("b"), {{os::kSecAttrAccount, "a"}}), os::kKeychainDuplicateItem);
    EXPECT_EQ(keychain->count(), 3u);

    os::Value data;
    // Asking for the data alone returns the bytes themselves, not a dictionary around them.
    ASSERT_EQ(keychain->copyMatching(
                  {{os::kSecClass, os::kSecClassGenericPassword}, {os::kSecAttrGeneric, "id-b"}, {os::kSecReturnData, true}},
                  &data),
              os::kKeychainSuccess);
    EXPECT_EQ(data, os::Value(os::Data{'4'}));

    os::Value attributes;
    // With the limit set to all, the result is an array, here with both "a" items.
    ASSERT_EQ(keychain->copyMatching({{os::kSecClass, os::kSecClassGenericPassword},
                                      {os::kSecAttrAccount, "a"},
                                      {os::kSecMatchLimit, os::kSecMatchLimitAll},
                                      {os::kSecReturnAttributes, true}},
                                     &attributes),
              os::kKeychainSuccess);
    ASSERT_TRUE(attributes.array());
    EXPECT_EQ(attributes.array()->size(), 2u);
    EXPECT_FALSE(attributes.array()->front().find(os::kSecValueData));  // attributes only

    EXPECT_EQ(keychain->update(query("b"), {{os::kSecValueData, os::Data{'5'}}}), os::kKeychainSuccess);
    EXPECT_EQ(keychain->remove(query("a")), os::kKeychainSuccess);  // both "a" items
    EXPECT_EQ(keychain->remove(query("a")), os::kKeychainItemNotFound);
    // Without an output argument, the call only tells whether a match exists.
    EXPECT_EQ(keychain->copyMatching(query("zzz")), os::kKeychainItemNotFound);
    EXPECT_EQ(keychain->count(), 1u);
}

TEST(Keychain, MalformedRequestsAreRefused) {
    auto keychain = os::Keychain::sharedKeychain();
    os::Dictionary noClass = item("a", "1");
    noClass.remove(os::kSecClass);
    os::Dictionary textValue = item("a", "1");
    textValue.set(os::kSecValueData, "not data");
    os::Dictionary arrayAttribute = item("a", "1");
    arrayAttribute.set(os::kSecAttrLabel, os::Array{1});
    // One request lacks the class, one has a secret that is text and not data, and one has an
    // array as an attribute. The count of 0 below shows that a refused item isn't stored.
    for (const auto& bad : {noClass, textValue, arrayAttribute}) EXPECT_EQ(keychain->add(bad), os::kKeychainParam);
    // A query without a class is an error in the request, which is reported differently from
    // finding no match.
    EXPECT_EQ(keychain->copyMatching({{os::kSecAttrAccount, "a"}}), os::kKeychainParam);
    EXPECT_EQ(keychain->count(), 0u);
}

TEST(Keychain, PersistsInAPrivateFileAcrossRelaunches) {
    ::mode_t old = ::umask(0);  // the file is private whatever the process's mask
    EXPECT_EQ(os::Keychain::sharedKeychain()->add(item("First Name", "Ada")), os::kKeychainSuccess);
    ::umask(old);
    EXPECT_EQ(mode(keychainFile()), 0600u);
    EXPECT_EQ(mode(fs::path(keychainFile()).parent_path().string()), 0700u);
    // The description may end up in logs, so it must not contain a stored secret.
    EXPECT_EQ(os::Keychain::sharedKeychain()->description().find("Ada"), std::string::npos);

    // Drops the copy in memory, so the match below has to come from the file.
    os::resetAllSingletons();
    os::Value data;
    ASSERT_EQ(os::Keychain::sharedKeychain()->copyMatching(
                  [] {
                      auto q = query("First Name");
                      q.set(os::kSecReturnData, true);
                      return q;
                  }(),
                  &data),
              os::kKeychainSuccess);
    EXPECT_EQ(data, os::Value(os::Data{'A', 'd', 'a'}));
    // Nothing else is left in the folder (no temporary files).
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(keychainFile()).parent_path()), fs::directory_iterator()), 1);
}

TEST(Keychain, CorruptFileIsSetAsideAndTheKeychainStartsEmpty) {
    const std::string folder = fs::path(keychainFile()).parent_path().string();
    // Each case leaves a keychain file that can't be loaded. The symbolic link points to its own
    // name, so opening it fails without reaching any content, and the oversized file is one byte
    // above the limit.
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"garbage", [] { std::ofstream(keychainFile()) << "garbage"; }},
        {"not a list", [] { std::ofstream(keychainFile()) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"; }},
        {"empty", [] { std::ofstream{keychainFile()}; }},
        {"oversized", [] { std::ofstream(keychainFile()) << std::string(os::Keychain::kMaxFileSize + 1, ' '); }},
        // Unreadable: the next save must not replace what it holds.
        {"symbolic link loop", [] { fs::create_symlink("keychain.plist", keychainFile()); }},
        {"no permission",
         [] {
             // A real item is saved first and the singleton dropped, so the file holds something
             // worth keeping when its permissions are taken away.
             os::Keychain::sharedKeychain()->add(item("kept", "secret"));
             os::resetAllSingletons();
             ::chmod(keychainFile().c_str(), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the singleton before the folder is rebuilt makes the next sharedKeychain load
        // the file this case has just made.
        os::resetAllSingletons();
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make();
        bool unreadable = std::string(c.name) == "no permission";
        // Root ignores permission bits, so the file would load normally and nothing would be set
        // aside.
        if (unreadable && ::geteuid() == 0) continue;  // root reads it anyway
        auto keychain = os::Keychain::sharedKeychain();
        EXPECT_EQ(keychain->count(), 0u);
        std::vector<std::string> aside;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind("keychain.plist.corrupt-", 0) == 0) aside.push_back(e.path().string());
        ASSERT_EQ(aside.size(), 1u);
        // symlink_status doesn't follow links, so a looping link left in place would still be
        // noticed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(keychainFile())));
        // After the bad file is moved away, saving must work again, and the relaunch below must
        // find just this one item.
        EXPECT_EQ(keychain->add(item("a", "1")), os::kKeychainSuccess);
        os::resetAllSingletons();
        EXPECT_EQ(os::Keychain::sharedKeychain()->count(), 1u);
        if (unreadable) {
            // The set-aside copy still holds the item.
            ::chmod(aside[0].c_str(), 0600);
            // The rename replaces the new file that holds "a". The count is 1 before and after, so
            // the query for "kept" is what proves the old item is back.
            fs::rename(aside[0], keychainFile());
            os::resetAllSingletons();
            EXPECT_EQ(os::Keychain::sharedKeychain()->count(), 1u);
            EXPECT_EQ(os::Keychain::sharedKeychain()->copyMatching(query("kept"), nullptr), os::kKeychainSuccess);
        }
    }
}

TEST(Keychain, ConcurrentAddsAllLand) {
    auto keychain = os::Keychain::sharedKeychain();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // The accounts run from 0 to 9, 100 to 109 and so on up to 309, so the 40 items are
            // distinct and none can be refused as a duplicate.
            for (int i = 0; i < 10; ++i) keychain->add(item(std::to_string(t * 100 + i), "x"));
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(keychain->count(), 40u);
    // The count is checked again after a reload, because a save that overwrote another thread's
    // item would show only on disk.
    os::resetAllSingletons();
    EXPECT_EQ(os::Keychain::sharedKeychain()->count(), 40u);
}

TEST(DeviceIdentifier, MadeOnceAndKeptAcrossRelaunches) {
    std::string id = os::DeviceIdentifier::identifier();
    // A UUID in text form has 32 hex digits and 4 hyphens. The character at index 14 is its
    // version, and 4 marks a random one.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(os::DeviceIdentifier::identifier(), id);
    os::resetAllSingletons();
    EXPECT_EQ(os::DeviceIdentifier::identifier(), id);
    EXPECT_NE(os::DeviceIdentifier::makeUUID(), id);
    // A damaged file is set aside and a new identifier made.
    std::string file = os::Sandbox::libraryPath() + "/DeviceIdentifier";
    EXPECT_EQ(mode(file), 0600u);
    for (std::string damaged : {std::string("not-an-id\n"), std::string(4096, 'A')}) {
        // The identifier may still be held in memory, so the damaged file is noticed only after
        // the reset that follows.
        std::ofstream(file, std::ios::trunc) << damaged;
        os::resetAllSingletons();
        std::string made = os::DeviceIdentifier::identifier();
        EXPECT_NE(made, id);
        EXPECT_EQ(made.size(), 36u);
        int aside = 0;
        // Counts the set-aside files whose first byte matches the damaged text, "n" or "A". The
        // second round can't pass on the file left by the first.
        for (const auto& e : fs::directory_iterator(os::Sandbox::libraryPath()))
            if (e.path().filename().string().rfind("DeviceIdentifier.corrupt-", 0) == 0)
                aside += std::ifstream(e.path()).peek() == damaged[0];
        EXPECT_GE(aside, 1);
    }
    // An override takes the place of the stored identifier and is returned as given, although it
    // doesn't have the form of a UUID.
    os::DeviceIdentifier::setIdentifierOverride("TEST-DEVICE");
    EXPECT_EQ(os::DeviceIdentifier::identifier(), "TEST-DEVICE");
}
