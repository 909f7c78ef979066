/*
 * Tests the wrapper that keeps one keychain item per identifier, as the lead form uses it. A
 * wrapper loads its item when it is made, answers reads from its own copy and writes to the
 * keychain when a set changes something. The keychain is saved to a property list file, so the
 * tests look at the item count and at that file to tell whether a write took place. The order of
 * calls matters: the account is set before the value, because items with the same account clash.
 */
#include "app/core/ZVKeychainWrapper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/device/Keychain.h"
#include "os/storage/PropertyList.h"
#include "os/storage/Sandbox.h"

namespace {

// Fetched anew on each use, because a test may reset the singletons and a kept reference would
// then point to the old keychain.
os::Ref<os::Keychain> keychain() { return os::Keychain::sharedKeychain(); }
std::string keychainFile() { return os::Sandbox::libraryPath() + "/Keychains/keychain.plist"; }

// The lead form's order: the account first, then the value.
void remember(const std::string& identifier, const std::string& value) {
    auto wrapper = os::make<ZVKeychainWrapper>(identifier);
    // Gives the item an account of its own before the value is stored, so the different fields do
    // not collide.
    wrapper->setObjectForKey(identifier, os::kSecAttrAccount);
    wrapper->setObjectForKey(value, os::kSecValueData);
}

}  // namespace

TEST(ZVKeychainWrapper, FirstRunIsBlankAndWritesNothing) {
    auto wrapper = os::make<ZVKeychainWrapper>("First Name");
    EXPECT_EQ(wrapper->objectForKey(os::kSecValueData), os::Value(""));
    EXPECT_EQ(wrapper->objectForKey(os::kSecAttrGeneric), os::Value("First Name"));
    EXPECT_TRUE(wrapper->objectForKey("unknown").isNull());
    // Setting a null value is ignored: it creates neither an item nor a file.
    wrapper->setObjectForKey(os::Value(), os::kSecValueData);
    EXPECT_EQ(keychain()->count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(keychainFile()));
}

TEST(ZVKeychainWrapper, LeadFormDetailsSurviveARelaunch) {
    const std::pair<const char*, const char*> fields[] = {
        {"First Name", "Ada"}, {"Last Name", "Lovelace"}, {"Phone Number", "3105550100"}, {"Email Address", "ada@example.test"}};
    for (const auto& [id, value] : fields) remember(id, value);
    EXPECT_EQ(keychain()->count(), 4u);

    // Drops the keychain held in memory, so the values read next must come from the file, as after
    // a relaunch.
    os::resetAllSingletons();
    for (const auto& [id, value] : fields) {
        auto wrapper = os::make<ZVKeychainWrapper>(id);
        EXPECT_EQ(wrapper->objectForKey(os::kSecValueData), os::Value(value)) << id;
        EXPECT_EQ(wrapper->objectForKey(os::kSecAttrAccount), os::Value(id));
        // The description must not reveal the stored value, since such texts easily end up in
        // logs.
        EXPECT_EQ(wrapper->description().find(value), std::string::npos);
    }
    // A changed value updates the one item.
    remember("Phone Number", "2125550199");
    // Still four items: the new phone number replaced the old one and did not add a fifth.
    EXPECT_EQ(keychain()->count(), 4u);
    EXPECT_EQ(os::make<ZVKeychainWrapper>("Phone Number")->objectForKey(os::kSecValueData), os::Value("2125550199"));
}

TEST(ZVKeychainWrapper, AnUnchangedValueIsNotWritten) {
    remember("Email Address", "a@example.test");
    std::filesystem::remove(keychainFile());  // any write would make it again
    auto wrapper = os::make<ZVKeychainWrapper>("Email Address");
    // Both sets repeat what the wrapper loaded, so neither may write and the removed file stays
    // away.
    wrapper->setObjectForKey("a@example.test", os::kSecValueData);
    wrapper->setObjectForKey("Email Address", os::kSecAttrAccount);
    EXPECT_FALSE(std::filesystem::exists(keychainFile()));
    wrapper->setObjectForKey("b@example.test", os::kSecValueData);
    EXPECT_TRUE(std::filesystem::exists(keychainFile()));
}

TEST(ZVKeychainWrapper, ValuesWrittenBeforeTheirAccountClash) {
    auto first = os::make<ZVKeychainWrapper>("First Name");
    auto last = os::make<ZVKeychainWrapper>("Last Name");
    // No account has been set, so this item is stored under an empty one and takes that place.
    first->setObjectForKey("Ada", os::kSecValueData);
    last->setObjectForKey("Lovelace", os::kSecValueData);  // same (empty) account: refused
    EXPECT_EQ(keychain()->count(), 1u);
    EXPECT_EQ(last->objectForKey(os::kSecValueData), os::Value("Lovelace"));  // memory only
    // A new wrapper loads from the keychain, which never received "Lovelace", so the value is
    // blank although the older wrapper still shows it.
    EXPECT_EQ(os::make<ZVKeychainWrapper>("Last Name")->objectForKey(os::kSecValueData), os::Value(""));
    EXPECT_EQ(os::make<ZVKeychainWrapper>("First Name")->objectForKey(os::kSecValueData), os::Value("Ada"));
}

TEST(ZVKeychainWrapper, UnreadableStoredValueReadsAsEmptyAndStaysOutOfTheLog) {
    remember("Phone Number", "3105550100");
    // The trailing letter makes the integer unreadable, and the text holds the phone number, so an
    // error message that quoted its input would reveal it.
    std::string garbage = "<plist><integer>3105550100x</integer></plist>";
    // Writes past the wrapper, straight to the keychain, because the wrapper would store a
    // well-formed value.
    ASSERT_EQ(keychain()->update({{os::kSecClass, os::kSecClassGenericPassword}, {os::kSecAttrGeneric, "Phone Number"}},
                                 {{os::kSecValueData, os::Data(garbage.begin(), garbage.end())}}),
              os::kKeychainSuccess);
    std::vector<std::string> lines;
    // The item is loaded in the wrapper's constructor, so the sink has to be in place before the
    // wrapper is made. It refers to a local list and is taken out right after.
    os::setLogSink([&](os::LogLevel, const std::string& line) { lines.push_back(line); });
    auto wrapper = os::make<ZVKeychainWrapper>("Phone Number");
    os::setLogSink(nullptr);
    EXPECT_EQ(wrapper->objectForKey(os::kSecValueData), os::Value(""));
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(lines[0].rfind("Error with secItemFormatToDictionary: ", 0), 0u);
    EXPECT_EQ(lines[0].find("3105550100"), std::string::npos) << lines[0];
}

TEST(ZVKeychainWrapper, ResetDeletesTheStoredItem) {
    remember("Last Name", "Lovelace");
    auto wrapper = os::make<ZVKeychainWrapper>("Last Name");
    wrapper->resetKeychainItem();
    EXPECT_EQ(keychain()->count(), 0u);
    EXPECT_EQ(wrapper->objectForKey(os::kSecValueData), os::Value(""));
    // The account is cleared along with the value and has to be set again before a new value is
    // stored. The identifier is kept, so the wrapper still stands for the same item.
    EXPECT_EQ(wrapper->objectForKey(os::kSecAttrAccount), os::Value(""));
    EXPECT_EQ(wrapper->objectForKey(os::kSecAttrGeneric), os::Value("Last Name"));
}

TEST(ZVKeychainWrapper, KeychainFormSerialisesTheValueAsXml) {
    auto wrapper = os::make<ZVKeychainWrapper>("First Name", std::string("group.test"));
    // The keychain form adds the item class and turns the value into property list bytes.
    auto form = wrapper->dictionaryToSecItemFormat({{os::kSecValueData, "Ada"}, {os::kSecAttrAccount, "x"}});
    EXPECT_EQ(form.get(os::kSecClass), os::Value(os::kSecClassGenericPassword));
    ASSERT_TRUE(form.get(os::kSecValueData).data());
    // The bytes are parsed back and not compared as text, so the XML layout may change without
    // breaking the test.
    EXPECT_EQ(os::PropertyList::parse(*form.get(os::kSecValueData).data()), os::Value("Ada"));
    // The access group given at construction must be part of the search query as well as the
    // item's own data.
    EXPECT_EQ(wrapper->genericPasswordQuery().get(os::kSecAttrAccessGroup), os::Value("group.test"));
    EXPECT_EQ(wrapper->objectForKey(os::kSecAttrAccessGroup), os::Value("group.test"));
}
