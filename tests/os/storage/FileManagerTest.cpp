/*
 * Checks the sandbox folders and the file manager on real files: lookup, writing, permissions,
 * directory creation, reading, moving, copying and modification dates. Tests build paths below the
 * fixture's root, call the file manager and look at the outcome through the same interface or
 * through stat, along with the error where a failure is expected. Several list the whole folder
 * afterwards, so that a stray temporary file would show up as an extra entry. The umask and the
 * simulated missing folder outlive a single call, so the tests that change them put them back.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "StorageFixture.h"
#include "os/runtime/Clock.h"
#include "os/storage/Path.h"

using namespace os;

class FileManagerTest : public StorageTest {};

TEST_F(FileManagerTest, SandboxFoldersExistUnderOneRoot) {
    bool isDir = false;
    for (auto f : {Sandbox::Folder::Documents, Sandbox::Folder::Library, Sandbox::Folder::Preferences,
                   Sandbox::Folder::Caches, Sandbox::Folder::Temporary}) {
        std::string p = Sandbox::pathForFolder(f);
        // Finding the root at position 0 makes this a prefix test; a match further along the path
        // would not count.
        EXPECT_EQ(p.rfind(root(), 0), 0u) << p;
        EXPECT_TRUE(files().fileExistsAtPath(p, &isDir) && isDir) << p;
    }
    EXPECT_EQ(Sandbox::cachesPath(), root() + "/Library/Caches");
}

TEST_F(FileManagerTest, MissingFolderIsReportedAndCannotBeCreated) {
    // The simulation lives in Sandbox, and each kind of lookup reports it in its own way: an empty
    // string, an empty list, or nullopt with an error.
    Sandbox::setFolderMissing(Sandbox::Folder::Caches, true);
    EXPECT_EQ(Sandbox::cachesPath(), "");
    EXPECT_TRUE(Sandbox::searchPaths(Sandbox::Folder::Caches).empty());
    Error error;
    EXPECT_EQ(files().pathForDirectory(Sandbox::Folder::Caches, true, &error), std::nullopt);
    EXPECT_EQ(error.domain, kFileErrorDomain);
    // Only the chosen folder goes missing; the others still resolve.
    EXPECT_EQ(Sandbox::searchPaths(Sandbox::Folder::Documents).size(), 1u);
    Sandbox::setRoot(root());  // a new root clears the simulation
    EXPECT_EQ(files().pathForDirectory(Sandbox::Folder::Caches, true), root() + "/Library/Caches");
}

TEST_F(FileManagerTest, CreateFileReplacesContentsAndNoDataMakesAnEmptyFile) {
    std::string p = path::join(Sandbox::documentsPath(), "f.bin");
    ASSERT_TRUE(files().createFileAtPath(p, bytes("first contents")));
    // Shorter than the first contents, 3 bytes against 14, so a write that failed to cut the old
    // file would leave a visible tail.
    ASSERT_TRUE(files().createFileAtPath(p, bytes("2nd")));
    EXPECT_EQ(files().contentsAtPath(p), bytes("2nd"));
    ASSERT_TRUE(files().createFileAtPath(p));
    // An empty file reads as empty data, not as the nullopt that stands for a failed read.
    EXPECT_EQ(files().contentsAtPath(p), Data{});
    // No temporary files are left behind in the folder.
    EXPECT_EQ(files().contentsOfDirectoryAtPath(Sandbox::documentsPath()), std::vector<std::string>{"f.bin"});
}

TEST_F(FileManagerTest, GivenPermissionsAreExactWhateverTheMaskAndAnOldFileHad) {
    std::string p = path::join(Sandbox::documentsPath(), "private");
    // Answers 0 when stat fails, so a missing file cannot pass for one with the expected bits. The
    // 0777 mask drops the file type bits.
    auto mode = [&] {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0u;
    };
    ASSERT_TRUE(files().writeData(bytes("open"), p, true));
    ::chmod(p.c_str(), 0666);
    ::mode_t old = ::umask(0);
    // With the umask at 0 nothing trims the requested bits, and the file is opened up to 0666
    // before each pass. So 0600 can come only from the write: the direct pass has to tighten a
    // file that already exists.
    for (bool atomically : {true, false}) {
        ::chmod(p.c_str(), 0666);
        // EXPECT and not ASSERT, because leaving the test here would skip restoring the umask,
        // which belongs to the whole process.
        EXPECT_TRUE(files().writeData(bytes("secret"), p, atomically, nullptr, 0600));
        EXPECT_EQ(mode(), 0600u) << atomically;
    }
    ::umask(old);
    EXPECT_EQ(files().contentsAtPath(p), bytes("secret"));
}

TEST_F(FileManagerTest, OnlyAnotherProcesssTemporaryFilesCountAsLeftovers) {
    // Has the right shape but carries this process's own id, so it must not be taken for a
    // leftover.
    std::string mine = ".doc.tmp-" + std::to_string(::getpid()) + "-3";
    struct Case {
        std::string name;
        bool leftover;
    };
    // A leftover is a dot, a name that is not empty, ".tmp-", a number, a dash and another number.
    // The name may hold dots itself, as in ".a.b.tmp-12-7". The refused names each break one part:
    // no leading dot, no last number, letters where the process id belongs, or nothing before
    // ".tmp-".
    for (const Case& c : std::vector<Case>{{".doc.tmp-999999999-0", true},
                                           {".a.b.tmp-12-7", true},
                                           {mine, false},
                                           {"doc.tmp-12-0", false},
                                           {".doc.tmp-12-", false},
                                           {".doc.tmp-x-1", false},
                                           {".tmp-12-1", false},
                                           {"doc", false},
                                           {"", false}})
        EXPECT_EQ(FileManager::isLeftoverTemporaryName(c.name), c.leftover) << c.name;
}

TEST_F(FileManagerTest, WritesIntoAMissingFolderFailWithAnError) {
    std::string p = path::join(Sandbox::documentsPath(), "no/such/f");
    Error error;
    EXPECT_FALSE(files().writeData(bytes("x"), p, true, &error));
    EXPECT_EQ(error.domain, kFileErrorDomain);
    EXPECT_FALSE(files().createFileAtPath(p, bytes("x")));
    // Once the parent exists the same call succeeds, so the missing folder was the only obstacle.
    // Plain writes do not create it themselves.
    ASSERT_TRUE(files().createDirectoryAtPath(path::deletingLastComponent(p), true));
    EXPECT_TRUE(files().createFileAtPath(p, bytes("x")));
    // Starts as true so that the check below proves the call wrote false, and did not just leave
    // the variable alone.
    bool isDir = true;
    EXPECT_TRUE(files().fileExistsAtPath(p, &isDir));
    EXPECT_FALSE(isDir);
}

TEST_F(FileManagerTest, WritingOverAFolderFailsAndLeavesItAsItWas) {
    std::string folder = path::join(Sandbox::documentsPath(), "d");
    ASSERT_TRUE(files().createDirectoryAtPath(folder, false));
    // Gives the folder some contents, so that removing or replacing it would be noticed.
    ASSERT_TRUE(files().createFileAtPath(path::join(folder, "inside"), bytes("kept")));
    // Replacing a file and writing into it directly can fail at different steps, yet both have to
    // report the same code and message.
    for (bool atomically : {true, false}) {
        Error error;
        EXPECT_FALSE(files().writeData(bytes("x"), folder, atomically, &error)) << atomically;
        EXPECT_EQ(error.domain, kFileErrorDomain);
        EXPECT_EQ(error.code, kFileWriteUnknownError);
        EXPECT_NE(error.localizedDescription().find("is a folder"), std::string::npos) << error.localizedDescription();
        EXPECT_EQ(files().contentsAtPath(path::join(folder, "inside")), bytes("kept"));
        // No temporary file is left beside it.
        EXPECT_EQ(files().contentsOfDirectoryAtPath(Sandbox::documentsPath()), std::vector<std::string>{"d"});
    }
}

TEST_F(FileManagerTest, DirectoryCreationRules) {
    std::string deep = path::join(Sandbox::documentsPath(), "a/b/c");
    // The parent a/b does not exist yet, and without intermediates it is not created.
    EXPECT_FALSE(files().createDirectoryAtPath(deep, false));
    EXPECT_TRUE(files().createDirectoryAtPath(deep, true));
    EXPECT_TRUE(files().createDirectoryAtPath(deep, true));  // existing folder is fine with intermediates
    // Without intermediates an existing folder is an error, unlike in the call just above.
    EXPECT_FALSE(files().createDirectoryAtPath(deep, false));
    std::string file = path::join(Sandbox::documentsPath(), "plain");
    files().createFileAtPath(file, bytes("x"));
    Error error;
    // Asking for intermediates excuses an existing folder only; a plain file in the way still
    // fails.
    EXPECT_FALSE(files().createDirectoryAtPath(file, true, &error));
    EXPECT_EQ(error.code, kFileWriteFileExistsError);
    EXPECT_TRUE(files().isWritableFileAtPath(deep));
    ::chmod(deep.c_str(), 0500);
    // Root is not held back by permission bits, so removing write access proves something only for
    // other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(files().isWritableFileAtPath(deep));
    }
    ::chmod(deep.c_str(), 0700);
    // Not writable for anyone, root included: a path under a plain file.
    std::string under = path::join(file, "child");
    EXPECT_FALSE(files().isWritableFileAtPath(under));
    EXPECT_FALSE(files().createDirectoryAtPath(under, true, &error));
    EXPECT_FALSE(files().writeText("x", path::join(under, "note.txt"), true, &error));
    EXPECT_FALSE(files().createFileAtPath(under, bytes("x")));
    EXPECT_EQ(files().contentsAtPath(file), bytes("x"));  // the file in the way is left alone
}

TEST_F(FileManagerTest, DirectoryCreationWithPermissions) {
    auto mode = [](const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    std::string deep = path::join(Sandbox::documentsPath(), "private/inner");
    ASSERT_TRUE(files().createDirectoryAtPath(deep, true, nullptr, 0700));
    // Only the innermost folder is checked; the test says nothing of the bits on the parent made
    // along the way.
    EXPECT_EQ(mode(deep), 0700u);
    // An existing folder gets them too.
    ::chmod(deep.c_str(), 0755);
    ASSERT_TRUE(files().createDirectoryAtPath(deep, true, nullptr, 0700));
    EXPECT_EQ(mode(deep), 0700u);
}

TEST_F(FileManagerTest, ReadFailures) {
    Error error;
    EXPECT_EQ(files().contentsAtPath(path::join(root(), "missing"), &error), std::nullopt);
    EXPECT_EQ(error.code, kFileReadNoSuchFileError);
    // A folder and an empty path give nullopt just as a missing file does, so a caller cannot
    // mistake them for an empty file.
    EXPECT_EQ(files().contentsAtPath(Sandbox::documentsPath()), std::nullopt);  // a folder
    EXPECT_EQ(files().contentsAtPath(""), std::nullopt);
    EXPECT_EQ(files().contentsOfDirectoryAtPath(path::join(root(), "missing")), std::nullopt);
}

TEST_F(FileManagerTest, MoveCopyRemove) {
    std::string caches = path::join(Sandbox::cachesPath(), "BaseFacets.json");
    std::string docs = path::join(Sandbox::documentsPath(), "BaseFacets.json");
    files().createFileAtPath(caches, bytes("{}"));
    ASSERT_TRUE(files().moveItemAtPath(caches, docs));
    EXPECT_FALSE(files().fileExistsAtPath(caches));
    EXPECT_EQ(files().contentsAtPath(docs), bytes("{}"));

    Error error;
    EXPECT_FALSE(files().moveItemAtPath(caches, docs, &error));  // source gone
    // A move reports a missing source with a different code from the one a read gives for a
    // missing file.
    EXPECT_EQ(error.code, kFileNoSuchFileError);
    files().createFileAtPath(caches, bytes("new"));
    // A move does not overwrite. The source now holds "new" and the destination "{}", so the
    // contents check below would catch a replacement.
    EXPECT_FALSE(files().moveItemAtPath(caches, docs, &error));  // destination exists
    EXPECT_EQ(error.code, kFileWriteFileExistsError);
    EXPECT_EQ(files().contentsAtPath(docs), bytes("{}"));

    std::string dir = path::join(Sandbox::documentsPath(), "tree");
    // The leaf sits one level down, so the copy has to descend into folders to pass.
    files().createDirectoryAtPath(path::join(dir, "sub"), true);
    files().createFileAtPath(path::join(dir, "sub/leaf"), bytes("leaf"));
    std::string copy = path::join(Sandbox::temporaryPath(), "tree");
    ASSERT_TRUE(files().copyItemAtPath(dir, copy));
    EXPECT_EQ(files().contentsAtPath(path::join(copy, "sub/leaf")), bytes("leaf"));
    EXPECT_FALSE(files().copyItemAtPath(dir, copy));

    EXPECT_TRUE(files().removeItemAtPath(dir));
    EXPECT_FALSE(files().fileExistsAtPath(dir));
    // Removing something that is already gone counts as a failure, not as success with nothing to
    // do.
    EXPECT_FALSE(files().removeItemAtPath(dir, &error));
    EXPECT_EQ(files().contentsOfDirectoryAtPath(Sandbox::documentsPath()),
              std::vector<std::string>{"BaseFacets.json"});
}

TEST_F(FileManagerTest, ModificationDateIsSettableAndFollowsTheVirtualClock) {
    std::string p = path::join(Sandbox::cachesPath(), "aged");
    files().createFileAtPath(p, bytes("x"));
    // A quarter of a second has an exact binary form, so the fraction must survive; a date cut to
    // whole seconds would fail.
    ASSERT_TRUE(files().setModificationDate(p, Date{1000000000.25}));
    auto attrs = files().attributesOfItemAtPath(p);
    ASSERT_TRUE(attrs);
    EXPECT_DOUBLE_EQ(attrs->modificationDate.secondsSince1970, 1000000000.25);
    EXPECT_EQ(attrs->size, 1u);
    EXPECT_FALSE(attrs->isDirectory);

    bool wasVirtual = Clock::isVirtual();
    // File dates have to come from Clock and not from the system. Moving the clock on by an hour,
    // to 1768482000, then checks that createFileAtPath stamps the file as writeData does.
    Clock::useVirtual(1768478400.0);
    files().writeData(bytes("again"), p, true);
    EXPECT_DOUBLE_EQ(files().modificationDateOfItemAtPath(p)->secondsSince1970, 1768478400.0);
    Clock::setVirtualNow(1768478400.0 + 3600);
    files().createFileAtPath(p, bytes("once more"));
    EXPECT_DOUBLE_EQ(files().modificationDateOfItemAtPath(p)->secondsSince1970, 1768478400.0 + 3600);
    // The clock is shared beyond this test, so one that was real before is made real again.
    if (!wasVirtual) Clock::useReal();
    EXPECT_EQ(files().modificationDateOfItemAtPath(path::join(root(), "missing")), std::nullopt);
}
