/*
 * Exercises a key-value store kept in a property list file: typed reads, persistence, recovery
 * from damaged files, and use from several threads. A change is visible in memory at once and is
 * written in the background after the current run loop turn, or earlier by synchronize() or when
 * the store goes away. Tests therefore check the disk by opening a second store on the same path,
 * after one of these has happened. Each test runs in the sandbox of its StorageTest base, whose
 * captured log shows refusals and damaged files.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "StorageFixture.h"
#include "os/runtime/RunLoop.h"
#include "os/storage/Path.h"
#include "os/storage/PropertyList.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/Testing.h"

using namespace os;

class UserDefaultsTest : public StorageTest {
protected:
    // Lies in the fresh sandbox, so no file is there until a test or a store writes one.
    std::string file() const { return root() + "/Library/Preferences/test.plist"; }
};

TEST_F(UserDefaultsTest, AbsentIsToldApartFromFalseAndZero) {
    UserDefaults d(file());
    EXPECT_EQ(d.objectForKey("k"), std::nullopt);
    // Typed reads fall back to false or zero for a missing key, so only objectForKey can tell a
    // stored false from no value.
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
    // One element that is not a string makes the whole array unreadable as strings; it is not
    // filtered.
    d.setObjectForKey(Value(Array{"a", 1}), "mixed");
    d.setObjectForKey(Value(Dictionary{{"x", 1}}), "dict");
    d.setObjectForKey(Value(Data{1, 2}), "data");
    d.setObjectForKey(Value(Date{1768478400.0}), "date");

    // Text is never parsed as a number, so "12" reads as 0.
    EXPECT_EQ(d.integerForKey("text"), 0);
    EXPECT_FALSE(d.boolForKey("text"));
    // Numbers do convert among themselves: 2.5 loses its fraction, 34 widens to 34.0, and a
    // nonzero integer reads as true.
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
        // Nothing calls synchronize() here; the end of the scope destroys the store, which writes
        // what is pending.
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
    // 4.0 must come back as a real, though it could be written as an integer without losing its
    // value.
    EXPECT_TRUE(again.objectForKey("real")->isReal());
}

TEST_F(UserDefaultsTest, StandardStoreIsResettableAndReloads) {
    auto d = UserDefaults::standardUserDefaults();
    // Repeated calls give the same store until it is reset.
    EXPECT_EQ(d, UserDefaults::standardUserDefaults());
    EXPECT_EQ(path::deletingLastComponent(d->filePath()), Sandbox::preferencesPath());
    d->setObjectForKey(Value("abc"), "zvwSession");
    EXPECT_EQ(d->stringForKey("zvwSession"), "abc");
    os::testing::waitForIdle();  // the background write lands
    // A separate store has only the file to go by, so this proves that the value reached the disk.
    EXPECT_EQ(UserDefaults(d->filePath()).stringForKey("zvwSession"), "abc");

    d->setIntegerForKey(2, "sessionCount");  // still pending when the store is reset
    // d still owns the old store here, so its destructor cannot be what saves the pending change;
    // the reset itself has to write it before a fresh store loads the file.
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
    // A null inside a container is refused, unlike a null given as the value itself, which removes
    // the key.
    EXPECT_FALSE(d.setObjectForKey(Value(Array{1, nullptr}), "k"));
    EXPECT_FALSE(d.setObjectForKey(Value(make<Object>()), "k"));
    // A refused value leaves the earlier one in place, in memory and in the file.
    EXPECT_EQ(d.objectForKey("k"), Value(Array{1}));
    EXPECT_TRUE(logged("refused"));
    os::testing::waitForIdle();
    EXPECT_EQ(UserDefaults(file()).objectForKey("k"), Value(Array{1}));
}

TEST_F(UserDefaultsTest, CorruptFilesAreMovedAsideAndTheStoreStartsEmpty) {
    // The third file is a well-formed property list, but a store needs a dictionary at the top, so
    // it counts as damaged too.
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
        // A folder per case keeps the directory listing down to the files of that case.
        std::string folder = path::join(root(), std::string("prefs-") + c.name);
        files().createDirectoryAtPath(folder, true);
        std::string p = path::join(folder, "x.plist");
        files().writeText(c.contents, p, true);
        UserDefaults d(p);
        EXPECT_TRUE(d.persistentValues().empty());
        auto entries = files().contentsOfDirectoryAtPath(folder);
        ASSERT_TRUE(entries);
        // A single entry means the damaged file was renamed, not copied: nothing is left under the
        // old name.
        ASSERT_EQ(entries->size(), 1u);
        // rfind with position 0 tests whether the name starts with this prefix; what follows it
        // varies.
        EXPECT_EQ((*entries)[0].rfind("x.plist.corrupt-", 0), 0u) << (*entries)[0];
        // The bytes are kept as they were, so the damaged contents can still be recovered by hand.
        EXPECT_EQ(files().textContentsAtPath(path::join(folder, (*entries)[0])), c.contents);
        // The store works again and writes a good file.
        d.setIntegerForKey(1, "a");
        EXPECT_TRUE(d.synchronize());
        EXPECT_EQ(UserDefaults(p).integerForKey("a"), 1);
    }
    EXPECT_TRUE(logged("unusable"));
}

// An oversized file is set aside without being read; of many damaged files only the newest few
// set-aside copies stay.
TEST_F(UserDefaultsTest, OversizedFilesAreSetAsideAndSetAsideCopiesAreBounded) {
    std::string folder = path::deletingLastComponent(file());
    files().createDirectoryAtPath(folder, true);
    // The contents would be a valid, empty store if read; the padding alone puts the file over the
    // limit.
    files().writeText("<plist>" + std::string(UserDefaults::kMaxFileSize, ' ') + "<dict/></plist>", file(), true);
    EXPECT_TRUE(UserDefaults(file()).persistentValues().empty());
    EXPECT_TRUE(logged("larger than"));
    // The clock advances only after odd rounds, so files 0 and 1, 2 and 3, and 4 and 5 share a
    // second. Keeping exactly 3, 4 and 5 means that copies made in the same second must still be
    // told apart by age.
    for (int i = 0; i < 6; ++i) {
        files().writeText("damaged " + std::to_string(i), file(), true);
        UserDefaults d(file());
        os::testing::advance(i % 2);  // some in the same second
    }
    auto entries = files().contentsOfDirectoryAtPath(folder);
    ASSERT_TRUE(entries);
    std::vector<std::string> texts;
    for (const auto& name : *entries) {
        ASSERT_EQ(name.rfind("test.plist.corrupt-", 0), 0u) << name;
        texts.push_back(*files().textContentsAtPath(path::join(folder, name)));
    }
    // A directory listing has no promised order, so the texts are sorted before they are compared.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"damaged 3", "damaged 4", "damaged 5"}));
}

// Whatever is stored, the file written reads back whole: dates in whole seconds (the standard
// form), out-of-range dates clamped, texts and keys XML cannot carry replaced; the file is 0600.
TEST_F(UserDefaultsTest, TheFileAlwaysReadsBackWhole) {
    {
        UserDefaults d(file());
        // The fraction is dropped in the file, so this date returns as 1798337729.0.
        d.setObjectForKey(Value(Date{1798337729.549482}), "zvwActivity");
        d.setObjectForKey(Value(Date{9223372036854775808.0}), "far");
        d.setObjectForKey(Value(Date{-1e18}), "early");
        // Three characters are replaced: the control byte, the three bytes of U+FFFE as one, and
        // the stray FF byte.
        d.setObjectForKey(Value(std::string("a\x01z\xEF\xBF\xBE\xFF")), "text");
        d.setObjectForKey(Value(1), std::string("key\x02"));
        d.setIntegerForKey(7, "sessionCount");
        EXPECT_TRUE(d.synchronize());
    }
    auto text = files().textContentsAtPath(file());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("<date>2026-12-27T02:15:29Z</date>"), std::string::npos) << *text;
    EXPECT_NE(text->find("<date>9999-12-31T23:59:59Z</date>"), std::string::npos);
    EXPECT_NE(text->find("<date>0000-01-01T00:00:00Z</date>"), std::string::npos);
    // Exactly read and write for the owner; a wider mode would let other accounts read the
    // settings.
    EXPECT_EQ(std::filesystem::status(file()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    UserDefaults again(file());
    EXPECT_EQ(again.integerForKey("sessionCount"), 7);
    EXPECT_EQ(again.dateForKey("zvwActivity"), Date{1798337729.0});
    EXPECT_EQ(again.stringForKey("text"), "a\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD");
    // The key changed on its way through the file, so it is found under its written form only.
    EXPECT_EQ(again.integerForKey("key\xEF\xBF\xBD"), 1);
    // No set-aside was logged, so the reader accepted the file as it was written.
    EXPECT_FALSE(logged("unusable"));
    // Fractions that other writers leave are read.
    files().writeText("<plist version=\"1.0\"><dict><key>d</key><date>2026-12-27T02:15:29.5Z</date></dict></plist>",
                      file(), true);
    EXPECT_EQ(UserDefaults(file()).dateForKey("d"), Date{1798337729.5});
}

TEST_F(UserDefaultsTest, ChangesOfOneTurnShareAWriteAndACrashLeavesAWholeFile) {
    // The death test's child runs this test again in a process of its own (with a sandbox of its
    // own), so the file both use is named after the parent's process id.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child is started from the beginning of this test, so its own process id differs; it
    // finds the parent's file through getppid().
    auto crashFile = [](pid_t parent) {
        return (std::filesystem::temp_directory_path() / ("zv-defaults-crash-" + std::to_string(parent) + ".plist"))
            .string();
    };
    const std::string path = crashFile(::getpid());
    {
        // Leaves a complete file of one entry, the state that must survive if the child dies
        // before its write is done.
        UserDefaults d(path);
        d.setIntegerForKey(1, "generation");
        ASSERT_TRUE(d.synchronize());
    }
    // The child changes many values in one turn, lets the turn end (the write starts on its
    // queue) and dies at once, perhaps in the middle of writing.
    EXPECT_DEATH(
        {
            std::filesystem::remove(path);  // its own copy of the set-up above
            UserDefaults d(crashFile(::getppid()));
            for (int i = 0; i < 200; ++i)
                d.setObjectForKey(Value(std::string(2000, static_cast<char>('a' + i % 26))), "k" + std::to_string(i));
            d.setIntegerForKey(2, "generation");
            RunLoop::main()->runOnce();
            std::abort();
        },
        "");
    {
        // Loading must find one of two whole files: generation 1 alone, or generation 2 with all
        // 200 texts. A mixture or a cut-off file would mean that the old file was overwritten in
        // place. The 2000 characters per value make the write long enough for the abort to land
        // within it. The abort also skips destructors, so no final write can tidy up.
        UserDefaults after(path);
        EXPECT_FALSE(logged("unusable"));
        const std::int64_t generation = after.integerForKey("generation");
        EXPECT_TRUE(generation == 1 || generation == 2) << generation;
        if (generation == 2)  // the new file, whole
            for (int i = 0; i < 200; ++i) EXPECT_TRUE(after.stringForKey("k" + std::to_string(i))) << i;
        else
            EXPECT_EQ(after.persistentValues().size(), 1u);
    }
    // This file lies outside the sandbox root, so the fixture's teardown would not delete it.
    std::filesystem::remove(path);

    // Within one turn nothing is written yet; the end of the turn writes every change.
    UserDefaults d(file());
    d.setIntegerForKey(3, "generation");
    d.setObjectForKey(Value(std::string("x")), "last");
    // Both changes are only in memory so far, which lets one write carry them together.
    EXPECT_FALSE(std::filesystem::exists(file()));
    os::testing::waitForIdle();
    UserDefaults reread(file());
    EXPECT_EQ(reread.integerForKey("generation"), 3);
    EXPECT_EQ(reread.stringForKey("last"), "x");
}

// synchronize() writes what changed and leaves the file alone otherwise: a marker put into the
// file behind the store's back stays until the next change.
TEST_F(UserDefaultsTest, SynchronizeWritesOnlyWhatChanged) {
    const std::string marker = "<plist version=\"1.0\"><dict><key>marker</key><integer>9</integer></dict></plist>";
    UserDefaults d(file());
    EXPECT_TRUE(d.synchronize());  // nothing stored yet: no file
    EXPECT_FALSE(std::filesystem::exists(file()));
    d.setIntegerForKey(1, "a");
    EXPECT_TRUE(d.synchronize());
    // Confirms that the first change was written before the marker takes the file's place.
    ASSERT_EQ(UserDefaults(file()).integerForKey("a"), 1);
    files().writeText(marker, file(), true);
    // The store compares nothing with the disk: without changes of its own since the last write,
    // it has no reason to touch the file.
    EXPECT_TRUE(d.synchronize());
    // Removing an absent key must not mark the store as changed, or the marker would be
    // overwritten.
    d.removeObjectForKey("absent");  // removes nothing
    EXPECT_TRUE(d.synchronize());
    os::testing::waitForIdle();  // and no write was left pending
    EXPECT_EQ(files().textContentsAtPath(file()), marker);
    d.setIntegerForKey(2, "a");
    EXPECT_TRUE(d.synchronize());
    UserDefaults reread(file());
    EXPECT_EQ(reread.integerForKey("a"), 2);
    // A write replaces the whole file with the store's own contents and does not merge in what
    // others put there.
    EXPECT_EQ(reread.objectForKey("marker"), std::nullopt);
    // A store read from the file and left unchanged rewrites nothing, neither now nor as it goes.
    files().writeText(marker, file(), true);
    {
        // Goes out of scope unchanged, which covers the write on destruction as well.
        UserDefaults unchanged(file());
        EXPECT_TRUE(unchanged.synchronize());
    }
    EXPECT_EQ(files().textContentsAtPath(file()), marker);
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerButAreNotWritten) {
    UserDefaults d(file());
    // Registered values are a fallback behind the stored ones: "a" is answered from here, while
    // the stored 5 hides the registered 2.
    d.registerDefaults(Dictionary{{"a", 1}, {"b", 2}});
    d.setIntegerForKey(5, "b");
    EXPECT_EQ(d.integerForKey("a"), 1);
    EXPECT_EQ(d.integerForKey("b"), 5);
    // The merged view shows both layers, with stored values on top.
    EXPECT_EQ(d.dictionaryRepresentation(), (Dictionary{{"a", 1}, {"b", 5}}));
    EXPECT_EQ(UserDefaults(file()).objectForKey("a"), std::nullopt);
}

TEST_F(UserDefaultsTest, WritesFromManyThreadsAreAllKept) {
    auto d = make<UserDefaults>(file());
    std::vector<std::thread> threads;
    // Each thread uses keys of its own, such as t3-24, so 4 threads with 25 keys must leave 100
    // entries; fewer would mean that a concurrent change was lost.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&d, t] {
            for (int i = 0; i < 25; ++i) {
                d->setIntegerForKey(i, "t" + std::to_string(t) + "-" + std::to_string(i));
                // A thread sees its own change at once, whatever the state of the background
                // write.
                EXPECT_EQ(d->integerForKey("t" + std::to_string(t) + "-" + std::to_string(i)), i);
            }
        });
    // The threads use d by reference, so they must all end before it is reset.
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
    // With no file behind it, synchronize() has nothing to do and reports success.
    EXPECT_TRUE(d->synchronize());
    // The folder exists and stays empty; the listing is dereferenced, so a missing folder would
    // not pass as an empty one.
    EXPECT_EQ(files().contentsOfDirectoryAtPath(Sandbox::preferencesPath())->size(), 0u);
}

TEST_F(UserDefaultsTest, WithoutAPreferencesFolderTheStandardStoreStaysInMemory) {
    // Drops any standard store made earlier, since the missing folder matters only when a new one
    // is created.
    UserDefaults::resetStandardUserDefaults();
    Sandbox::setFolderMissing(Sandbox::Folder::Preferences, true);
    auto d = UserDefaults::standardUserDefaults();
    // An empty path marks a store without a file.
    EXPECT_EQ(d->filePath(), "");
    d->setIntegerForKey(1, "a");
    EXPECT_EQ(d->integerForKey("a"), 1);
    EXPECT_TRUE(logged("stay in memory"));
    // Keeps this memory-only store from being handed to later users of the standard one.
    UserDefaults::resetStandardUserDefaults();
}
