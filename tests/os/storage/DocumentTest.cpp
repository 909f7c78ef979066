/*
 * Exercises Document through a small subclass that keeps its contents as a string and records how
 * often, and on which thread, the base class calls back into it. Each test makes documents on
 * paths in the sandbox's documents folder, drives open, save or autosave, and then checks the file
 * on disk together with those records. Calls that take a completion go through a helper that waits
 * for idle and hands back the answer, while delayed autosaves are set off by advancing the test
 * clock.
 */
#include <algorithm>
#include <filesystem>
#include <atomic>

#include "StorageFixture.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/Document.h"
#include "os/storage/Path.h"
#include "os/testing/Testing.h"

using namespace os;

namespace {

class TextDocument : public Document {
public:
    using Document::Document;
    std::string text;
    bool refuseLoad = false;
    std::atomic<int> contentsCalls{0};
    // Starts true and is only ever cleared, so a single call off the main thread leaves it false.
    // It also stays true when no call was made, so it means something only beside contentsCalls.
    std::atomic<bool> contentsOnMain{true};
    std::atomic<int> loads{0};
    std::atomic<bool> loadedOnMain{false};
    // Returned only while useOverride is set. The separate flag lets an empty optional be an
    // answer of its own, distinct from a Data of length zero.
    std::optional<Data> override_;
    bool useOverride = false;

    // Counts the call before it can refuse, so loads tells whether contents reached the subclass
    // at all, whatever the answer. A refusal leaves text as it was.
    bool loadFromContents(const Data& contents, const std::string&, Error*) override {
        ++loads;
        loadedOnMain = DispatchQueue::isMainThread();
        if (refuseLoad) return false;
        text.assign(contents.begin(), contents.end());
        return true;
    }
    std::optional<Data> contentsForType(const std::string&, Error*) override {
        ++contentsCalls;
        if (!DispatchQueue::isMainThread()) contentsOnMain = false;
        if (useOverride) return override_;
        return Data(text.begin(), text.end());
    }
};

class DocumentTest : public StorageTest {
protected:
    std::string file(const std::string& name) { return path::join(Sandbox::documentsPath(), name); }
    // Runs a completion-taking call and waits for it.
    template <class F> std::optional<bool> completed(F&& start) {
        // Stays empty if the completion never ran, so a comparison with either true or false fails
        // when the callback is lost.
        std::optional<bool> result;
        bool onMain = false;
        start([&](bool ok) {
            result = ok;
            onMain = DispatchQueue::isMainThread();
        });
        // The callback writes to locals by reference, so it has to run before this function
        // returns.
        os::testing::waitForIdle();
        EXPECT_TRUE(!result || onMain) << "completions run on the main queue";
        return result;
    }
};

}  // namespace

TEST_F(DocumentTest, SaveThenOpenBothWays) {
    // Nothing here creates the sub folder, so the save has to do it.
    auto doc = make<TextDocument>(path::fileURL(file("sub/recentVehicles.json")));
    EXPECT_EQ(doc->path(), file("sub/recentVehicles.json"));
    EXPECT_EQ(doc->fileType(), "json");
    EXPECT_EQ(doc->fileModificationDate(), std::nullopt);
    doc->text = "[1,2]";
    EXPECT_EQ(completed([&](auto c) { doc->saveForCreating(c); }), true);
    EXPECT_EQ(files().textContentsAtPath(doc->path()), "[1,2]");
    EXPECT_EQ(doc->fileModificationDate(), Clock::date());

    // Built from a plain path instead of a URL. Its text starts empty, so the contents seen below
    // can only come from the file.
    auto again = make<TextDocument>(doc->path());
    EXPECT_EQ(completed([&](auto c) { again->openWithCompletion(c); }), true);
    EXPECT_EQ(again->text, "[1,2]");
    EXPECT_TRUE(again->loadedOnMain);

    auto sync = make<TextDocument>(doc->path());
    Error error;
    EXPECT_TRUE(sync->readFromURL(sync->fileURL(), &error));
    EXPECT_EQ(sync->text, "[1,2]");
}

TEST_F(DocumentTest, EmptyFileOpensAndRefusedOrMissingContentsFail) {
    files().createFileAtPath(file("empty"));
    auto doc = make<TextDocument>(file("empty"));
    // Shows that zero bytes are still handed to the subclass: if the load were skipped for an
    // empty file, the old text would remain.
    doc->text = "stale";
    EXPECT_EQ(completed([&](auto c) { doc->openWithCompletion(c); }), true);
    EXPECT_EQ(doc->text, "");

    doc->refuseLoad = true;
    EXPECT_EQ(completed([&](auto c) { doc->openWithCompletion(c); }), false);
    Error error;
    EXPECT_FALSE(doc->readFromURL(file("empty"), &error));
    // A refusal by the subclass gives the load error, while a file that cannot be read, as below,
    // gives the read error.
    EXPECT_EQ(error.code, kDocumentLoadError);

    auto missing = make<TextDocument>(file("missing"));
    EXPECT_EQ(completed([&](auto c) { missing->openWithCompletion(c); }), false);
    EXPECT_EQ(missing->loads, 0);
    EXPECT_FALSE(missing->readFromURL(file("missing"), &error));
    EXPECT_EQ(error.code, kDocumentReadError);
}

TEST_F(DocumentTest, OversizedFileIsSetAsideNotRead) {
    // Each pass writes the file afresh, because the pass before has moved it out of the way.
    for (bool async : {true, false}) {
        SCOPED_TRACE(async);
        files().writeText("", file("big.json"), true);
        // Growing an empty file gives a length one byte over the limit without building that much
        // content in memory.
        std::filesystem::resize_file(file("big.json"), Document::kMaxFileSize + 1);
        auto doc = make<TextDocument>(file("big.json"));
        Error error;
        if (async) EXPECT_EQ(completed([&](auto c) { doc->openWithCompletion(c); }), false);
        else EXPECT_FALSE(doc->readFromURL(file("big.json"), &error));
        EXPECT_EQ(doc->loads, 0);
        EXPECT_FALSE(files().fileExistsAtPath(file("big.json")));
        EXPECT_TRUE(logged("set aside"));
    }
    auto entries = files().contentsOfDirectoryAtPath(Sandbox::documentsPath());
    ASSERT_TRUE(entries);
    // Finding the prefix at position 0 makes this a "starts with" test. Two matches, one per pass,
    // mean the second file set aside did not replace the first.
    EXPECT_EQ(std::count_if(entries->begin(), entries->end(),
                            [](const std::string& n) { return n.rfind("big.json.corrupt-", 0) == 0; }),
              2);
}

TEST_F(DocumentTest, NilOrEmptyContentsFailTheSaveAndWriteNothing) {
    // No data and zero-length data are refused alike on saving, although opening an empty file
    // succeeds.
    for (auto contents : {std::optional<Data>(), std::optional<Data>(Data{})}) {
        auto doc = make<TextDocument>(file("nothing"));
        doc->useOverride = true;
        doc->override_ = contents;
        EXPECT_EQ(completed([&](auto c) { doc->saveForCreating(c); }), false);
        EXPECT_FALSE(files().fileExistsAtPath(file("nothing")));
    }
    // An existing file keeps its contents when a later save has none.
    files().writeText("good", file("kept"), true);
    auto doc = make<TextDocument>(file("kept"));
    doc->useOverride = true;
    doc->updateChangeCount(Document::ChangeKind::Done);
    EXPECT_FALSE(doc->flushAutosave());
    EXPECT_EQ(files().textContentsAtPath(file("kept")), "good");
    EXPECT_TRUE(logged("no contents"));
}

TEST_F(DocumentTest, SaveIntoAnUnwritablePlaceReportsFailure) {
    files().writeText("x", file("blocker"), true);
    auto doc = make<TextDocument>(file("blocker/doc.json"));  // its folder would be a file
    doc->text = "data";
    EXPECT_EQ(completed([&](auto c) { doc->saveForCreating(c); }), false);
    EXPECT_TRUE(logged("could not be saved"));
}

TEST_F(DocumentTest, ChangesAutosaveAfterTheDelayOnTheMainQueue) {
    auto doc = make<TextDocument>(file("auto.json"));
    doc->text = "v1";
    doc->updateChangeCount(Document::ChangeKind::Done);
    doc->updateChangeCount(Document::ChangeKind::Done);  // one autosave for both
    EXPECT_TRUE(doc->hasUnsavedChanges());
    // Stops half a second short of the delay, and the next step of 1.0 ends half a second past it,
    // so the write has to fall between the two checks.
    os::testing::advance(Document::autosaveDelay() - 0.5);
    EXPECT_FALSE(files().fileExistsAtPath(doc->path()));
    os::testing::advance(1.0);
    os::testing::waitForIdle();
    EXPECT_EQ(files().textContentsAtPath(doc->path()), "v1");
    EXPECT_EQ(doc->contentsCalls, 1);
    EXPECT_TRUE(doc->contentsOnMain);
    EXPECT_FALSE(doc->hasUnsavedChanges());

    // Clearing the changes must also withdraw the pending autosave; an unchanged call count shows
    // that contents were not asked for again.
    doc->updateChangeCount(Document::ChangeKind::Done);
    doc->updateChangeCount(Document::ChangeKind::Cleared);
    os::testing::advance(Document::autosaveDelay() + 1);
    EXPECT_EQ(doc->contentsCalls, 1);  // nothing left to save
}

TEST_F(DocumentTest, FlushAllSavesEveryLiveDocumentAtOnce) {
    auto a = make<TextDocument>(file("a"));
    auto b = make<TextDocument>(file("b"));
    auto clean = make<TextDocument>(file("c"));
    a->text = "A";
    b->text = "B";
    a->updateChangeCount(Document::ChangeKind::Done);
    b->updateChangeCount(Document::ChangeKind::Done);
    {
        // Leaves scope with a change still pending. The flush must skip it, so releasing a
        // document drops its unsaved change.
        auto gone = make<TextDocument>(file("gone"));
        gone->updateChangeCount(Document::ChangeKind::Done);
    }
    Document::flushAllAutosaves();
    EXPECT_EQ(files().textContentsAtPath(file("a")), "A");
    EXPECT_EQ(files().textContentsAtPath(file("b")), "B");
    EXPECT_FALSE(files().fileExistsAtPath(file("c")));
    EXPECT_FALSE(files().fileExistsAtPath(file("gone")));
    EXPECT_EQ(clean->contentsCalls, 0);
    // The cancelled autosave does not write again.
    os::testing::advance(Document::autosaveDelay() + 1);
    EXPECT_EQ(a->contentsCalls, 1);
}

TEST_F(DocumentTest, LaterSavesWinOverEarlierOnes) {
    auto doc = make<TextDocument>(file("order"));
    // There is no wait between these saves, so earlier ones may still be pending when the flush
    // below runs.
    for (int i = 0; i < 5; ++i) {
        doc->text = "v" + std::to_string(i);
        doc->saveForOverwriting();
    }
    doc->text = "final";
    doc->updateChangeCount(Document::ChangeKind::Done);
    EXPECT_TRUE(doc->flushAutosave());
    EXPECT_EQ(files().textContentsAtPath(file("order")), "final");
    // Checked again once idle, because an earlier save finishing late would put an old version
    // over the flushed one.
    os::testing::waitForIdle();
    EXPECT_EQ(files().textContentsAtPath(file("order")), "final");
}
