/*
 * Exercises the configuration that maps environment names to base URLs and remembers which name is
 * selected. The first tests build it straight from a dictionary and check parsing, ordering, table
 * edits and key observation; the later ones go through createFromSettings, which combines a
 * bundle's settings with the user defaults. Two tests also set a process environment variable that
 * replaces the local address, and they unset it at their end so that the last test reads the
 * bundled value. The static accessors work on a process-wide shared configuration, so the test
 * that uses them installs its own first.
 */
#include "app/core/ZCNetworkConfiguration.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/core/ZCObjectManagerBuilder.h"
#include "os/storage/Bundle.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/TestEnvironment.h"

namespace {

// The two entries have different hosts, so a test can tell from the URL alone which environment
// was used.
os::Ref<ZCNetworkConfiguration> twoEnvironments(const std::string& selected = "Staging") {
    return os::make<ZCNetworkConfiguration>(
        os::Dictionary{{"Staging", "http://staging.example.test"}, {"Production", "https://api.example.test"}},
        selected);
}

}  // namespace

TEST(ZCNetworkConfiguration, SelectedEnvironmentGivesBaseUrlAndNamesSortByBytes) {
    auto config = twoEnvironments();
    ASSERT_TRUE(config->baseUrl());
    EXPECT_EQ(config->baseUrl()->absoluteString(), "http://staging.example.test");
    EXPECT_EQ(config->environments(), (std::vector<std::string>{"Production", "Staging"}));
    EXPECT_TRUE(config->isServiceCachingEnabled());

    // Names sort by byte value, so upper case comes first: "LOCAL" and "Local" differ at the
    // second character, 'O' (0x4F) before 'o' (0x6F), and "local" comes last because 'l' (0x6C)
    // follows 'L' (0x4C). The selected name "x" matches no entry, which doesn't disturb the list.
    auto cased = os::make<ZCNetworkConfiguration>(
        os::Dictionary{{"local", "http://a.test"}, {"Local", "http://b.test"}, {"LOCAL", "http://c.test"}}, "x");
    EXPECT_EQ(cased->environments(), (std::vector<std::string>{"LOCAL", "Local", "local"}));
}

TEST(ZCNetworkConfiguration, UnparsableOrMistypedEntriesAreLeftOut) {
    // Three entries are dropped: one has a space in its host and doesn't parse, and the other two
    // aren't strings. The selection names a dropped entry; the name is kept as given while baseUrl
    // is null, so callers have to test the pointer.
    auto config = os::make<ZCNetworkConfiguration>(
        os::Dictionary{{"Good", "http://good.test"},
                       {"Spaced", "http://bad host.test/a b"},
                       {"Number", 42},
                       {"Nested", os::Dictionary{{"url", "http://x.test"}}}},
        "Spaced");
    EXPECT_EQ(config->environments(), (std::vector<std::string>{"Good"}));
    EXPECT_EQ(config->baseUrl(), nullptr);
    EXPECT_EQ(config->selectedEnvironment(), "Spaced");
}

TEST(ZCNetworkConfiguration, UnknownDefaultGivesNoBaseUrlString) {
    auto config = twoEnvironments("Nowhere");
    EXPECT_EQ(config->baseUrl(), nullptr);
    // The static calls below read the shared object, so it has to be installed before them. It is
    // shared and not copied: changes made through config afterwards show up in the static results.
    ZCNetworkConfiguration::setSharedConfiguration(config);
    EXPECT_EQ(ZCNetworkConfiguration::baseUrlString(), std::nullopt);

    config->setSelectedEnvironment("Production");
    EXPECT_EQ(ZCNetworkConfiguration::baseUrlString(), "https://api.example.test");
    config->setIsServiceCachingEnabled(false);
    EXPECT_FALSE(ZCNetworkConfiguration::sharedIsServiceCachingEnabled());
}

TEST(ZCNetworkConfiguration, TableCopyDoesNotSeeLaterChanges) {
    auto config = twoEnvironments();
    // This takes a copy of the table, so it still has two entries after "QA" is added, while a
    // copy taken later has three.
    auto before = config->baseUrlForEnvironment();
    config->setBaseUrlForEnvironment(os::URL::URLWithString("http://qa.test"), "QA");
    auto after = config->baseUrlForEnvironment();
    EXPECT_EQ(before.size(), 2u);
    EXPECT_EQ(after.size(), 3u);
    ASSERT_TRUE((*config)["QA"]);
    EXPECT_EQ((*config)["QA"]->absoluteString(), "http://qa.test");
    // "Staging" is the selected name, so replacing its entry changes baseUrl without another call
    // to setSelectedEnvironment.
    config->setObjectForKeyedSubscript(os::URL::URLWithString("http://staging2.test"), "Staging");
    EXPECT_EQ(config->baseUrl()->absoluteString(), "http://staging2.test");
}

TEST(ZCNetworkConfiguration, DependentKeysNotifyObservers) {
    auto config = twoEnvironments();
    int baseUrlNotices = 0, environmentNotices = 0;
    std::string seenBase;
    // The counter's address serves as the observer's identity. The callback reads baseUrl during
    // the notice, so seenBase shows that observers are told after the change has been made and not
    // before.
    config->addObserver(&baseUrlNotices, "baseUrl", [&](const std::string&, os::Object& o) {
        ++baseUrlNotices;
        seenBase = static_cast<ZCNetworkConfiguration&>(o).baseUrl()->absoluteString();
    });
    config->addObserver(&environmentNotices, "environments",
                        [&](const std::string&, os::Object&) { ++environmentNotices; });

    // A new selection changes baseUrl but leaves the set of names alone, hence one notice and
    // none.
    config->setSelectedEnvironment("Production");
    EXPECT_EQ(baseUrlNotices, 1);
    EXPECT_EQ(seenBase, "https://api.example.test");
    EXPECT_EQ(environmentNotices, 0);

    // A table edit notifies both keys, even though "QA" isn't selected and baseUrl keeps its
    // value. An observer therefore can't take a notice as proof that the URL is different.
    config->setBaseUrlForEnvironment(os::URL::URLWithString("http://qa.test"), "QA");
    EXPECT_EQ(baseUrlNotices, 2);
    EXPECT_EQ(environmentNotices, 1);

    config->setIsServiceCachingEnabled(false);
    EXPECT_EQ(baseUrlNotices, 2);
    EXPECT_EQ(environmentNotices, 1);
}

TEST(ZCNetworkConfiguration, BuilderKeyPathFollowsTheConfiguration) {
    auto config = twoEnvironments();
    auto builder = os::make<ZCObjectManagerBuilder>(config);
    EXPECT_EQ(builder->networkConfiguration(), config);
    int notices = 0;
    // The key path crosses two objects: the observer is registered on the builder, but the change
    // is made on the configuration it holds.
    builder->addObserver(&notices, "networkConfiguration.baseUrl", [&](const std::string&, os::Object&) { ++notices; });
    config->setSelectedEnvironment("Production");
    EXPECT_EQ(notices, 1);
    // The callback refers to the local counter, so it is removed before the counter goes out of
    // scope.
    builder->removeObserver(&notices);
}

TEST(ZCNetworkConfiguration, SettingsPreferTheUserDefault) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(os::testing::TestEnvironment::sandboxFolder()) / "bundle";
    fs::create_directories(folder);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the bundle is opened. The "Broken" entry has a space in its host and must be missing
    // from the names.
    std::ofstream(folder / "Info.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>Environments</key><dict>
<key>Local</key><string>http://127.0.0.1:8765</string>
<key>Production</key><string>https://api.example.test</string>
<key>Broken</key><string>http://a b</string>
</dict>
<key>EnvironmentsDefault</key><string>Local</string>
</dict></plist>)";
    auto bundle = os::Bundle::bundleWithPath(folder.string());
    auto defaults = os::UserDefaults::inMemory();

    auto fromBundle = ZCNetworkConfiguration::createFromSettings(bundle, defaults);
    EXPECT_EQ(fromBundle->selectedEnvironment(), "Local");
    EXPECT_EQ(fromBundle->baseUrl()->absoluteString(), "http://127.0.0.1:8765");
    EXPECT_EQ(fromBundle->environments(), (std::vector<std::string>{"Local", "Production"}));

    // The stored name wins over the bundle's own. The configuration is created again after each
    // change because createFromSettings is where the stored name is read.
    defaults->setObjectForKey(os::Value("Production"), "EnvironmentsDefault");
    auto fromDefault = ZCNetworkConfiguration::createFromSettings(bundle, defaults);
    EXPECT_EQ(fromDefault->selectedEnvironment(), "Production");

    defaults->setObjectForKey(os::Value(7), "EnvironmentsDefault");  // wrong type reads as absent
    EXPECT_EQ(ZCNetworkConfiguration::createFromSettings(bundle, defaults)->selectedEnvironment(), "Local");
}

TEST(ZCNetworkConfiguration, TheEnvironmentCanMoveTheLocalBackEnd) {
    auto bundle = os::Bundle::bundleWithPath(os::Bundle::defaultResourcesPath());
    // Of the values tried, only the full http URL replaces the bundled address. An empty text, one
    // without a scheme, an ftp URL and one that doesn't parse all fall back to it.
    struct Case {
        const char* value;  // nullptr: unset
        const char* local;
    } cases[] = {
        {nullptr, "http://127.0.0.1:8765"},
        {"http://127.0.0.1:9100", "http://127.0.0.1:9100"},
        {"", "http://127.0.0.1:8765"},
        {"127.0.0.1:9100", "http://127.0.0.1:8765"},
        {"ftp://127.0.0.1:9100", "http://127.0.0.1:8765"},
        {"http://a b", "http://127.0.0.1:8765"},
    };
    for (const auto& c : cases) {
        // The last argument makes setenv overwrite the previous round's value. The variable has to
        // be set before createFromSettings runs.
        if (c.value) setenv(ZCNetworkConfiguration::kLocalURLVariable, c.value, 1);
        else unsetenv(ZCNetworkConfiguration::kLocalURLVariable);
        auto config = ZCNetworkConfiguration::createFromSettings(bundle, os::UserDefaults::inMemory());
        ASSERT_TRUE(config->baseUrlForEnvironment("Local")) << (c.value ? c.value : "unset");
        EXPECT_EQ(config->baseUrlForEnvironment("Local")->absoluteString(), c.local) << (c.value ? c.value : "unset");
        // The variable moves only the local entry; this one must stay as shipped in each round.
        EXPECT_EQ(config->baseUrlForEnvironment("Production")->absoluteString(), "https://api.zemvale.com");
    }
    unsetenv(ZCNetworkConfiguration::kLocalURLVariable);
}

TEST(ZCNetworkConfiguration, SettingURLsOnTheLocalBackEndMoveWithIt) {
    auto bundle = os::Bundle::bundleWithPath(os::Bundle::defaultResourcesPath());
    // A setting moves only if it lies on the local back end, not if it merely starts with the same
    // characters: port 87650 begins with 8765 but is another port, so it stays. A slash at the end
    // of the variable isn't doubled, so "9100/" and "/collector" join with a single slash.
    struct Case {
        const char* variable;  // nullptr: unset
        const char* setting;
        const char* expected;
    } cases[] = {
        {"http://127.0.0.1:9100", "http://127.0.0.1:8765", "http://127.0.0.1:9100"},
        {"http://127.0.0.1:9100/", "http://127.0.0.1:8765/collector", "http://127.0.0.1:9100/collector"},
        {"http://127.0.0.1:9100", "http://127.0.0.1:87650/x", "http://127.0.0.1:87650/x"},
        {"http://127.0.0.1:9100", "https://pixel.zemvale.com", "https://pixel.zemvale.com"},
        {nullptr, "http://127.0.0.1:8765/about/", "http://127.0.0.1:8765/about/"},
        {"ftp://127.0.0.1:9100", "http://127.0.0.1:8765", "http://127.0.0.1:8765"},
    };
    for (const auto& c : cases) {
        if (c.variable) setenv(ZCNetworkConfiguration::kLocalURLVariable, c.variable, 1);
        else unsetenv(ZCNetworkConfiguration::kLocalURLVariable);
        EXPECT_EQ(ZCNetworkConfiguration::withLocalBase(c.setting, bundle), c.expected) << c.setting;
    }
    unsetenv(ZCNetworkConfiguration::kLocalURLVariable);
}

TEST(ZCNetworkConfiguration, ShippedSettingsSelectTheLocalBackEnd) {
    auto bundle = os::Bundle::bundleWithPath(os::Bundle::defaultResourcesPath());
    // Fresh in-memory defaults hold no stored choice, so the selection comes from the shipped
    // settings.
    auto config = ZCNetworkConfiguration::createFromSettings(bundle, os::UserDefaults::inMemory());
    EXPECT_EQ(config->selectedEnvironment(), "Local");
    ASSERT_TRUE(config->baseUrl());
    EXPECT_EQ(config->baseUrl()->absoluteString(), "http://127.0.0.1:8765");
    auto names = config->environments();
    EXPECT_NE(std::find(names.begin(), names.end(), "Production"), names.end());
}
