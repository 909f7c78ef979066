/*
 * Checks how a bundle reads its info dictionary, finds resource files and loads them as text or
 * property lists. The fixture writes a small bundle folder with good and damaged files into the
 * test's storage root, and each test opens it by path or as the main bundle. Lookups that fail are
 * expected to give an empty result, with an error code where the caller passes an Error.
 */
#include "StorageFixture.h"
#include "os/storage/Bundle.h"
#include "os/storage/Path.h"

using namespace os;

class BundleTest : public StorageTest {
protected:
    void SetUp() override {
        // The base must be set up first, since root() and files() are used right after.
        StorageTest::SetUp();
        dir_ = path::join(root(), "bundle");
        files().createDirectoryAtPath(path::join(dir_, "html"), true);
        files().writeText(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>com.example.test</string>
  <key>Environments</key><dict><key>Local</key><string>http://127.0.0.1:8765</string></dict>
  <key>Use Detail Version 3.0</key><false/>
</dict></plist>)",
                          path::join(dir_, "Info.plist"), true);
        files().writeText("body { }", path::join(dir_, "specs.css"), true);
        files().writeText("<p>x</p>", path::join(dir_, "html/page.html"), true);
        // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte, so this file
        // exists and yet cannot be read as text.
        files().writeData(Data{0xC3, 0x28}, path::join(dir_, "bad.js"), true);
        files().writeText("<plist><array><string>a</string></array></plist>", path::join(dir_, "AppTracking.plist"), true);
        files().writeText("<plist><array>", path::join(dir_, "Broken.plist"), true);
    }
    void TearDown() override {
        // The main bundle path is static and would otherwise still point at this test's folder in
        // the next one.
        Bundle::setMainBundlePath("");
        StorageTest::TearDown();
    }
    std::string dir_;
};

TEST_F(BundleTest, InfoDictionaryAndIdentifier) {
    Bundle::setMainBundlePath(dir_);
    auto b = Bundle::mainBundle();
    EXPECT_EQ(b->bundlePath(), dir_);
    EXPECT_EQ(b->bundleIdentifier(), "com.example.test");
    // A key stored as false gives a value, while an absent key gives nullopt, so callers can tell
    // the two apart.
    EXPECT_EQ(b->objectForInfoDictionaryKey("Use Detail Version 3.0"), Value(false));
    EXPECT_EQ(b->objectForInfoDictionaryKey("Search Synonyms"), std::nullopt);
    EXPECT_EQ(b->infoDictionary().get("Environments")["Local"], Value("http://127.0.0.1:8765"));
}

TEST_F(BundleTest, MissingOrBrokenInfoGivesAnEmptyDictionary) {
    auto none = Bundle::bundleWithPath(path::join(root(), "nothing"));
    EXPECT_TRUE(none->infoDictionary().empty());
    EXPECT_EQ(none->bundleIdentifier(), std::nullopt);
    // Replaces the good file before a new bundle reads the folder. A damaged file is logged and
    // then treated like a missing one.
    files().writeText("<plist><dict><key>a</key>", path::join(dir_, "Info.plist"), true);
    EXPECT_TRUE(Bundle::bundleWithPath(dir_)->infoDictionary().empty());
    EXPECT_TRUE(logged("Info.plist"));
}

TEST_F(BundleTest, ResourcePathsAndURLs) {
    auto b = Bundle::bundleWithPath(dir_);
    EXPECT_EQ(b->pathForResource("specs", "css"), path::join(dir_, "specs.css"));
    EXPECT_EQ(b->pathForResource("specs.css", ""), path::join(dir_, "specs.css"));
    // An extension that the name already carries is not added again.
    EXPECT_EQ(b->pathForResource("specs.css", "css"), path::join(dir_, "specs.css"));
    EXPECT_EQ(b->pathForResource("page", "html", "html"), path::join(dir_, "html/page.html"));
    EXPECT_EQ(b->pathForResource("offset", "js"), std::nullopt);
    EXPECT_EQ(b->pathForResource("html", ""), std::nullopt);  // a folder is no resource
    // The path leads back to a file that exists, but it leaves the bundle folder on the way and so
    // is refused.
    EXPECT_EQ(b->pathForResource("../bundle/specs", "css"), std::nullopt);
    EXPECT_EQ(b->pathForResource("", ""), std::nullopt);
    EXPECT_EQ(b->URLForResource("specs", "css"), path::fileURL(path::join(dir_, "specs.css")));
    EXPECT_EQ(b->URLForResource("pin_black", "png"), std::nullopt);
}

TEST_F(BundleTest, TextAndPropertyListResources) {
    auto b = Bundle::bundleWithPath(dir_);
    // One Error serves all the calls, and each kind of failure overwrites it with its own code:
    // missing, not UTF-8, or not a property list.
    Error error;
    EXPECT_EQ(b->textResource("specs", "css", &error), "body { }");
    EXPECT_EQ(b->textResource("offset", "js", &error), std::nullopt);
    EXPECT_EQ(error.code, kBundleResourceMissingError);
    EXPECT_EQ(b->textResource("bad", "js", &error), std::nullopt);
    EXPECT_EQ(error.code, kBundleResourceNotUTF8Error);
    EXPECT_EQ(b->propertyListResource("AppTracking"), (Value(Array{"a"})));
    EXPECT_EQ(b->propertyListResource("Broken", "plist", &error), std::nullopt);
    EXPECT_EQ(error.code, kBundleResourceNotPropertyListError);
}
