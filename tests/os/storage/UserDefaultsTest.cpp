#include <thread>

#include "StorageFixture.h"
#include "os/storage/Path.h"
#include "os/storage/PropertyList.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/Testing.h"

using namespace os;

class UserDefaultsTest : public StorageTest {
protected:
    std::string file() const { return root() + "/Library/Preferences/test.plist"; }
};

TEST_F(UserDefaultsTest, AbsentIsToldApartFromFalseAndZero) {
    UserDefaults d(file());
    EXPECT_EQ(d.objectForKey("k"), std::nullopt);
    EXPECT_FALSE(d.boolForKey("k"));
    EXPECT_EQ(d.integerForKey("k"), 0);
    EXPECT_EQ(d.doubleForKey("k"), 0.0);
    d.setBoolForKey(false, "k");
    ASSERT_TRUE(d.objectForKey("k"));
    EXPECT_EQ(*d.objectForKey("k"), Value(false));
    d.removeObjectForKey("k");
    EXPECT_EQ(d.objectForKey("k"), std::nullopt);
    d.setObjectForKey(Value(5), "n");
    d.setObjectForKey(Value(nullptr), "n");  // null removes
    EXPECT_EQ(d.objectForKey("n"), std::nullopt);
}

TEST_F(UserDefaultsTest, TypedReadsRefuseOtherKinds) {
    UserDefaults d(file());
    d.setObjectForKey(Value("12"), "text");
    d.setIntegerForKey(34, "int");
    d.setDoubleForKey(2.5, "real");
    d.setObjectForKey(Value(Array{"a", "b"}), "strings");
    d.setObjectForKey(Value(Array{"a", 1}), "mixed");
    d.setObjectForKey(Value(Dictionary{{"x", 1}}), "dict");
    d.setObjectForKey(Value(Data{1, 2}), "data");
    d.setObjectForKey(Value(Date{1768478400.0}), "date");

    EXPECT_EQ(d.integerForKey("text"), 0);
    EXPECT_FALSE(d.boolForKey("text"));
    EXPECT_EQ(d.integerForKey("real"), 2);
    EXPECT_EQ(d.doubleForKey("int"), 34.0);
    EXPECT_TRUE(d.boolForKey("int"));
    EXPECT_EQ(d.stringForKey("text"), "12");
    EXPECT_EQ(d.stringForKey("int"), std::nullopt);
    EXPECT_EQ(d.arrayForKey("dict"), std::nullopt);
    EXPECT_EQ(d.arrayForKey("strings")->size(), 2u);
    EXPECT_EQ(d.stringArrayForKey("strings"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(d.stringArrayForKey("mixed"), std::nullopt);
    EXPECT_EQ(d.stringArrayForKey("text"), std::nullopt);
    EXPECT_EQ(d.dictionaryForKey("dict"), (Dictionary{{"x", 1}}));
    EXPECT_EQ(d.dictionaryForKey("strings"), std::nullopt);
    EXPECT_EQ(d.dataForKey("data"), (Data{1, 2}));
    EXPECT_EQ(d.dataForKey("text"), std::nullopt);
    EXPECT_EQ(d.dateForKey("date"), Date{1768478400.0});
    EXPECT_EQ(d.dateForKey("int"), std::nullopt);
}

TEST_F(UserDefaultsTest, ValuesSurviveARelaunchWithTheirKinds) {
    {
        UserDefaults d(file());
        d.setIntegerForKey(3, "sessionCount");
        d.setBoolForKey(false, "AdFreeUserBucket");
        d.setObjectForKey(Value(Date{1768478400.0}), "zvwActivity");
        d.setObjectForKey(Value(Dictionary{{"L1", Dictionary{{"Loan", Data{9}}}}}), "SavedCalculations");
        d.setDoubleForKey(4.0, "real");
    }
    UserDefaults again(file());
    EXPECT_EQ(again.integerForKey("sessionCount"), 3);
    EXPECT_EQ(again.objectForKey("AdFreeUserBucket"), Value(false));
    EXPECT_EQ(again.dateForKey("zvwActivity"), Date{1768478400.0});
    EXPECT_EQ((*again.dictionaryForKey("SavedCalculations"))["L1"]["Loan"], Value(Data{9}));
    EXPECT_TRUE(again.objectForKey("real")->isReal());
}

TEST_F(UserDefaultsTest, StandardStoreIsResettableAndReloads) {
    auto d = UserDefaults::standardUserDefaults();
    EXPECT_EQ(d, UserDefaults::standardUserDefaults());
    EXPECT_EQ(path::deletingLastComponent(d->filePath()), Sandbox::preferencesPath());
    d->setObjectForKey(Value("abc"), "zvwSession");
    EXPECT_EQ(d->stringForKey("zvwSession"), "abc");
    os::testing::waitForIdle();  // the background write lands
    EXPECT_EQ(UserDefaults(d->filePath()).stringForKey("zvwSession"), "abc");

    d->setIntegerForKey(2, "sessionCount");  // still pending when the store is reset
    UserDefaults::resetStandardUserDefaults();
    auto fresh = UserDefaults::standardUserDefaults();
    EXPECT_NE(fresh, d);
    EXPECT_EQ(fresh->stringForKey("zvwSession"), "abc");
    EXPECT_EQ(fresh->integerForKey("sessionCount"), 2);
    EXPECT_TRUE(fresh->synchronize());
}

TEST_F(UserDefaultsTest, RefusesValuesAPropertyListCannotHold) {
    UserDefaults d(file());
    d.setObjectForKey(Value(Array{1}), "k");
    EXPECT_FALSE(d.setObjectForKey(Value(Array{1, nullptr}), "k"));
    EXPECT_FALSE(d.setObjectForKey(Value(make<Object>()), "k"));
    EXPECT_EQ(d.objectForKey("k"), Value(Array{1}));
    EXPECT_TRUE(logged("refused"));
    os::testing::waitForIdle();
    EXPECT_EQ(UserDefaults(file()).objectForKey("k"), Value(Array{1}));
}

TEST_F(UserDefaultsTest, CorruptFilesAreMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string contents;
    } cases[] = {
        {"garbage", "\x01\x02 not a plist"},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><integer>1"},
        {"not a dictionary", "<plist version=\"1.0\"><array/></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = path::join(root(), std::string("prefs-") + c.name);
        files().createDirectoryAtPath(folder, true);
        std::string p = path::join(folder, "x.plist");
        files().writeText(c.contents, p, true);
        UserDefaults d(p);
        EXPECT_TRUE(d.persistentValues().empty());
        auto entries = files().contentsOfDirectoryAtPath(folder);
        ASSERT_TRUE(entries);
        ASSERT_EQ(entries->size(), 1u);
        EXPECT_EQ((*entries)[0].rfind("x.plist.corrupt-", 0), 0u) << (*entries)[0];
        EXPECT_EQ(files().textContentsAtPath(path::join(folder, (*entries)[0])), c.contents);
        // The store works again and writes a good file.
        d.setIntegerForKey(1, "a");
        EXPECT_TRUE(d.synchronize());
        EXPECT_EQ(UserDefaults(p).integerForKey("a"), 1);
    }
    EXPECT_TRUE(logged("unusable"));
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerButAreNotWritten) {
    UserDefaults d(file());
    d.registerDefaults(Dictionary{{"a", 1}, {"b", 2}});
    d.setIntegerForKey(5, "b");
    EXPECT_EQ(d.integerForKey("a"), 1);
    EXPECT_EQ(d.integerForKey("b"), 5);
    EXPECT_EQ(d.dictionaryRepresentation(), (Dictionary{{"a", 1}, {"b", 5}}));
    EXPECT_EQ(UserDefaults(file()).objectForKey("a"), std::nullopt);
}

TEST_F(UserDefaultsTest, WritesFromManyThreadsAreAllKept) {
    auto d = make<UserDefaults>(file());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&d, t] {
            for (int i = 0; i < 25; ++i) {
                d->setIntegerForKey(i, "t" + std::to_string(t) + "-" + std::to_string(i));
                EXPECT_EQ(d->integerForKey("t" + std::to_string(t) + "-" + std::to_string(i)), i);
            }
        });
    for (auto& th : threads) th.join();
    d.reset();  // the last owner going writes what is pending
    UserDefaults again(file());
    EXPECT_EQ(again.persistentValues().size(), 100u);
    EXPECT_EQ(again.integerForKey("t3-24"), 24);
}

TEST_F(UserDefaultsTest, InMemoryStoreWritesNoFile) {
    auto d = UserDefaults::inMemory();
    d->setIntegerForKey(1, "a");
    EXPECT_EQ(d->integerForKey("a"), 1);
    EXPECT_TRUE(d->synchronize());
    EXPECT_EQ(files().contentsOfDirectoryAtPath(Sandbox::preferencesPath())->size(), 0u);
}

TEST_F(UserDefaultsTest, WithoutAPreferencesFolderTheStandardStoreStaysInMemory) {
    UserDefaults::resetStandardUserDefaults();
    Sandbox::setFolderMissing(Sandbox::Folder::Preferences, true);
    auto d = UserDefaults::standardUserDefaults();
    EXPECT_EQ(d->filePath(), "");
    d->setIntegerForKey(1, "a");
    EXPECT_EQ(d->integerForKey("a"), 1);
    EXPECT_TRUE(logged("stay in memory"));
    UserDefaults::resetStandardUserDefaults();
}
