/*
 * Checks a document store that queues writes, deletes and reads by document id, answers
 * synchronous reads from waiting or running operations before it looks at the file, and keeps its
 * files whole. A gated back-end stops writes midway so that the tests can see what is pending and
 * what is processing; the other tests use the real file back-end and look at the folder directly.
 * waitUntilFlushed is the usual meeting point: files, callback results and counters are compared
 * after it. Damaged files, ids that leave the folder, leftovers of an earlier process and a
 * missing folder are covered as well.
 */
#include "app/core/ZCDocumentStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/core/ZCDocumentStoreFileBackend.h"
#include "os/base/Exception.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/gfx/Image.h"
#include "os/json/JSONWriter.h"
#include "os/runtime/Clock.h"
#include "os/runtime/RunLoop.h"
#include "os/storage/FileManager.h"
#include "os/storage/Path.h"
#include "os/storage/Sandbox.h"
#include "os/testing/LogCapture.h"
#include "os/testing/Testing.h"

namespace fs = std::filesystem;

namespace {

// Spells out the expected location instead of asking the store, so a change of layout shows up
// here. Temporary stores live under the caches folder, the others under documents.
std::string storeFolder(bool temporary = false) {
    return (temporary ? os::Sandbox::cachesPath() : os::Sandbox::documentsPath()) + "/document-store/default_store";
}

// A file that cannot be opened gives an empty string, so comparing with non-empty text also proves
// that the file exists.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Puts bytes in place behind the store's back, creating missing folders and replacing what was
// there. Damaged or leftover files are made this way.
void writeRaw(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file back-end whose writes wait until the test opens the gate, so a test can hold operations
// in `processing` and schedule more behind them. Counts the writes that reach the file.
class GatedBackend : public ZCDocumentStoreBackend {
public:
    GatedBackend() : inner_(os::make<ZCDocumentStoreFileBackend>("default_store", false)) {}

    void createStore() override { inner_->createStore(); }
    // The lock covers only the wait at the gate. It is released before the file is written, so
    // once the gate is open the writes do not hold each other up here.
    bool persistDocumentWithId(const std::optional<os::Data>& data, const std::string& id) override {
        {
            std::unique_lock lock(m_);
            if (!open_) {
                // Counts only writes that arrive while the gate is closed. The count never goes
                // down, so it tells how many have arrived, not how many are still waiting.
                ++entered_;
                cv_.notify_all();
                cv_.wait(lock, [&] { return open_; });
            }
        }
        ++persists;
        return inner_->persistDocumentWithId(data, id);
    }
    void deleteDocumentWithId(const std::string& id) override { inner_->deleteDocumentWithId(id); }
    std::optional<os::Date> lastUpdateDate(const std::string& id) override { return inner_->lastUpdateDate(id); }
    std::optional<os::Data> documentWithId(const std::string& id) override { return inner_->documentWithId(id); }
    bool supportsConcurrency() const override { return false; }

    // Returns once that many writes are held at the gate. Call it before open(): writes that come
    // later pass without being counted, and the wait could then last forever.
    void waitUntilEntered(int writes = 1) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return entered_ >= writes; });
    }
    // Opens the gate for good. Setting the flag under the mutex makes sure that a write about to
    // wait cannot miss the wake-up.
    void open() {
        std::lock_guard lock(m_);
        open_ = true;
        cv_.notify_all();
    }

    // Raised after the gate, so writes still held there are not in it, nor are those the store
    // dropped before they reached the back-end.
    std::atomic<int> persists{0};

private:
    // The real file back-end does the work, so tests that use the gate can still check the files
    // on disk.
    os::Ref<ZCDocumentStoreFileBackend> inner_;
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
    int entered_ = 0;
};

// Lists of different length are never equal, so n serves as a version number: vehicles(2) cannot
// be mistaken for vehicles(1) or vehicles(3).
os::Array vehicles(int n) {
    os::Array a;
    for (int i = 0; i < n; ++i) a.push_back(os::Dictionary{{"id", i}, {"make", "Make " + std::to_string(i)}});
    return a;
}

}  // namespace

TEST(ZCDocumentStore, WritesWhileOneRunsReplaceTheWaitingOneAndReadsSeeTheNewest) {
    auto backend = std::make_shared<GatedBackend>();
    auto store = os::make<ZCDocumentStore>(backend);

    store->persistArrayWithId(vehicles(1), "recentVehicles");
    backend->waitUntilEntered();  // the first write is running
    store->persistArrayWithId(vehicles(2), "recentVehicles");
    EXPECT_EQ(store->jsonArrayWithId("recentVehicles"), vehicles(2));  // waiting write, not the running one

    std::optional<os::Array> readAfterSecond;
    store->asyncJsonDocumentWithIdAndCallback("recentVehicles", [&](std::optional<os::Value> v) {
        if (v && v->array()) readAfterSecond = *v->array();
    });
    store->persistArrayWithId(vehicles(3), "recentVehicles");  // replaces the second, not the read
    // The two are the read and the third write. The first write is already processing, and the
    // second was dropped when the third came.
    EXPECT_EQ(store->pending().size(), 2u);
    EXPECT_EQ(store->jsonArrayWithId("recentVehicles"), vehicles(3));

    backend->open();
    store->waitUntilFlushed();
    // The first and the third write reached the back-end; the second never did.
    EXPECT_EQ(backend->persists.load(), 2);
    // The read was scheduled before the third write, after the second was dropped: it ran after
    // the first write and saw that one.
    EXPECT_EQ(readAfterSecond, vehicles(1));
    EXPECT_EQ(store->jsonArrayWithId("recentVehicles"), vehicles(3));
    EXPECT_TRUE(store->pending().empty());
    EXPECT_TRUE(store->processing().empty());
}

// No more operations run than the write queue's width; the rest wait in `pending`, where a later
// write of the same document still replaces them, and each finished one starts the next.
TEST(ZCDocumentStore, OperationsBeyondTheQueueWidthWaitAndCanStillBeReplaced) {
    auto backend = std::make_shared<GatedBackend>();
    auto store = os::make<ZCDocumentStore>(backend);
    const int width = ZCDocumentStore::kWriteQueueWidth, extra = 5;
    // Each id is different, so no write replaces another here: the first ones fill the queue's
    // width and stay held at the gate, and the five extra ones wait.
    for (int i = 0; i < width + extra; ++i) store->persistArrayWithId(vehicles(1), "doc-" + std::to_string(i));
    backend->waitUntilEntered(width);
    EXPECT_EQ(store->processing().size(), static_cast<std::size_t>(width));
    ASSERT_EQ(store->pending().size(), static_cast<std::size_t>(extra));
    // Waiting operations keep the order in which they were scheduled. The running ones took doc-0
    // up to width - 1, so the document numbered width is next.
    EXPECT_EQ(store->pending().front()->documentId(), "doc-" + std::to_string(width));

    const std::string last = "doc-" + std::to_string(width + extra - 1);
    // The last document is sure to be waiting, so its write can still be swapped for the new one
    // and the number of pending operations stays the same.
    store->persistArrayWithId(vehicles(2), last);
    EXPECT_EQ(store->pending().size(), static_cast<std::size_t>(extra));
    EXPECT_EQ(store->jsonArrayWithId(last), vehicles(2));

    backend->open();
    store->waitUntilFlushed();
    // One write per document: the replaced version of the last one was never carried out.
    EXPECT_EQ(backend->persists.load(), width + extra);
    EXPECT_EQ(fileText(storeFolder() + "/" + last), os::JSONWriter::write(vehicles(2)).value());
    EXPECT_TRUE(store->pending().empty());
    EXPECT_TRUE(store->processing().empty());
}

TEST(ZCDocumentStore, ReadScheduledBehindAWaitingWriteSeesItsData) {
    auto backend = std::make_shared<GatedBackend>();
    auto store = os::make<ZCDocumentStore>(backend);
    store->persistDataWithId(os::Data{'a'}, "doc");
    backend->waitUntilEntered();
    // Unlike in the first test, no later write replaces this one, so it runs before the read that
    // was scheduled behind it.
    store->persistDataWithId(os::Data{'b'}, "doc");

    std::optional<os::Data> seen;
    // Starts as true so that the check for false can pass only if the callback ran, and ran off
    // the main thread.
    std::atomic<bool> onMain{true};
    store->asyncDocumentWithIdAndCallback("doc", [&](std::optional<os::Data> d) {
        seen = d;
        onMain = os::RunLoop::isMainThread();
    });
    backend->open();
    store->waitUntilFlushed();
    EXPECT_EQ(seen, (os::Data{'b'}));
    EXPECT_FALSE(onMain.load());
}

TEST(ZCDocumentStore, JsonReadsByShape) {
    auto store = os::make<ZCDocumentStore>(false);
    os::Dictionary dict{{"zip", "90210"}, {"radius", 50}};
    store->persistDictionaryWithId(dict, "settings");
    store->persistArrayWithId(vehicles(2), "list");
    // Only arrays and dictionaries are stored as JSON documents. A bare string and a null are
    // passed over without an error, and no file appears for them.
    store->persistObjectWithId(os::Value("just text"), "ignored");
    store->persistObjectWithId(os::Value(), "ignored");

    // At once, on the same thread: from the write in progress or from its file.
    EXPECT_EQ(store->jsonArrayWithId("list"), vehicles(2));
    store->waitUntilFlushed();

    EXPECT_EQ(store->jsonDictionaryWithId("settings"), dict);
    // Asking for the wrong shape gives nothing, although the document itself is valid and still
    // there.
    EXPECT_FALSE(store->jsonArrayWithId("settings"));
    EXPECT_FALSE(store->jsonDictionaryWithId("list"));
    EXPECT_FALSE(store->documentWithId("ignored"));
    EXPECT_FALSE(fs::exists(storeFolder() + "/ignored"));
    // The file holds the compact JSON text, nothing else.
    EXPECT_EQ(fileText(storeFolder() + "/settings"), R"({"zip":"90210","radius":50})");
}

TEST(ZCDocumentStore, ExpiryOfSynchronousAndAsynchronousReads) {
    auto store = os::make<ZCDocumentStore>(false);
    store->persistDataWithId(os::Data{'x'}, "old");
    store->waitUntilFlushed();
    // Makes the file two hours old. A limit of 3600 seconds is then exceeded, while 7300 leaves
    // 100 seconds to spare for the time the test takes.
    ASSERT_TRUE(os::FileManager::defaultManager()->setModificationDate(storeFolder() + "/old",
                                                                       os::Date{os::Clock::now() - 7200}));

    EXPECT_FALSE(store->documentWithIdAndCacheExpiration("old", 3600));
    EXPECT_EQ(store->documentWithIdAndCacheExpiration("old", 7300), (os::Data{'x'}));
    // A negative limit switches the age check off, so the document is returned however old it is.
    EXPECT_EQ(store->documentWithIdAndCacheExpiration("old", -1), (os::Data{'x'}));
    EXPECT_EQ(store->documentWithId("old"), (os::Data{'x'}));
    EXPECT_FALSE(store->documentWithIdAndCacheExpiration("missing", 3600));
    EXPECT_FALSE(store->documentWithIdAndCacheExpiration("missing", -1));
    // A document that does not exist counts as expired under a limit of 0. With a negative limit
    // nothing counts as expired, not even a missing document, so a false result does not prove
    // that there is something to read.
    EXPECT_TRUE(store->isDocumentExpiredWithExpiration("missing", 0));
    EXPECT_FALSE(store->isDocumentExpiredWithExpiration("missing", -1));

    // Both start with empty data instead of nothing. Finding stale without a value therefore shows
    // that its callback ran and was handed nothing for the expired document.
    std::optional<os::Data> fresh = os::Data{}, stale = os::Data{};
    store->asyncDocumentWithIdCacheExpirationAndCallback("old", 3600, [&](std::optional<os::Data> d) { stale = d; });
    store->asyncDocumentWithIdCacheExpirationAndCallback("old", -1, [&](std::optional<os::Data> d) { fresh = d; });
    store->waitUntilFlushed();
    EXPECT_FALSE(stale);
    EXPECT_EQ(fresh, (os::Data{'x'}));

    // A write waiting or running is current, whatever the old file's date.
    store->persistDataWithId(os::Data{'y'}, "old");
    EXPECT_EQ(store->documentWithIdAndCacheExpiration("old", 3600), (os::Data{'y'}));
}

TEST(ZCDocumentStore, IdWithSlashMakesSubFolderAndDeleteKeepsIt) {
    auto store = os::make<ZCDocumentStore>(false);
    store->persistDataWithId(os::Data{'1'}, "images/front.png");
    store->waitUntilFlushed();
    EXPECT_TRUE(fs::is_regular_file(storeFolder() + "/images/front.png"));

    store->deleteDocumentWithId("images/front.png");
    EXPECT_FALSE(store->documentWithId("images/front.png"));  // the pending delete answers
    store->waitUntilFlushed();
    EXPECT_FALSE(fs::exists(storeFolder() + "/images/front.png"));
    // A delete removes the file alone. The sub-folder that the slash in the id brought about
    // stays, even when it is empty.
    EXPECT_TRUE(fs::is_directory(storeFolder() + "/images"));
    EXPECT_FALSE(store->documentWithId("images/front.png"));
}

// Ids that would name a path outside the store folder (or the folder itself) write, read and
// delete nothing, through the store and through its file back-end.
TEST(ZCDocumentStore, IdsNamingPathsOutsideTheStoreAreRefused) {
    std::string outside = os::Sandbox::documentsPath() + "/outside";
    std::string victim = os::Sandbox::documentsPath() + "/document-store/victim";
    writeRaw(victim, "keep");
    // The first four and the last lead out of the store: ../outside ends in document-store, while
    // ../../outside and a/../../../outside both end in the documents folder. The rest have empty,
    // dot or dot-dot segments, or name the store folder or its parent.
    const std::string ids[] = {"../outside", "../../outside", "a/../../../outside", outside, "/", "a//b",
                               "a/", "./a", "a/.", "..", "../victim"};
    auto store = os::make<ZCDocumentStore>(false);
    ZCDocumentStoreFileBackend backend("default_store", false);
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        store->persistDataWithId(os::Data{'x'}, id);
        // Read before the flush as well, because a refused write must not be answered from memory
        // while it waits either.
        EXPECT_FALSE(store->documentWithId(id));
        store->waitUntilFlushed();
        EXPECT_FALSE(store->documentWithId(id));
        EXPECT_FALSE(store->lastUpdateDate(id));
        // The back-end refuses by returning false, not by raising as it does for an empty id.
        EXPECT_FALSE(backend.persistDocumentWithId(os::Data{'x'}, id));
        store->deleteDocumentWithId(id);
        backend.deleteDocumentWithId(id);
        store->waitUntilFlushed();
        EXPECT_FALSE(ZCDocumentStoreFileBackend::isSafeDocumentId(id));
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(os::Sandbox::documentsPath() + "/document-store/outside"));
    // The file is real and ../victim would reach it, so its unchanged text rules out both an
    // overwrite and a delete.
    EXPECT_EQ(fileText(victim), "keep");
    // Ids such as / and .. were deleted too, and the store folder has to outlast that.
    EXPECT_TRUE(fs::is_directory(storeFolder()));
    // Ids the store's own code uses stay as they are.
    for (const char* id : {"a", "images/front.png", "a..b", ".hidden", "x/y/z"})
        EXPECT_TRUE(ZCDocumentStoreFileBackend::isSafeDocumentId(id)) << id;
}

TEST(ZCDocumentStore, OversizedDocumentIsSetAsideNotRead) {
    std::string file = storeFolder() + "/big";
    writeRaw(file, "");
    // Growing the file by resizing puts it one byte above the limit without the test having to
    // write that much data.
    fs::resize_file(file, ZCDocumentStoreFileBackend::kMaxDocumentSize + 1);
    auto store = os::make<ZCDocumentStore>(false);
    EXPECT_FALSE(store->documentWithId("big"));
    EXPECT_FALSE(fs::exists(file));
    int aside = 0;
    for (const auto& e : fs::directory_iterator(storeFolder()))
        aside += e.path().filename().string().rfind("big.corrupt-", 0) == 0;
    EXPECT_EQ(aside, 1);
    // Setting the old file aside frees its name, so the same id can be written and read again.
    store->persistDataWithId(os::Data{'1'}, "big");
    store->waitUntilFlushed();
    EXPECT_EQ(store->documentWithId("big"), (os::Data{'1'}));
}

TEST(ZCDocumentStore, AsyncReadOfMissingDocumentsGivesNothing) {
    auto store = os::make<ZCDocumentStore>(true);
    EXPECT_TRUE(fs::is_directory(storeFolder(true)));
    // Reads of different ids may run side by side: each block has its own result.
    std::atomic<int> calls{0};
    // The results start with values, so finding them empty at the end shows that each callback was
    // really called with nothing.
    std::optional<os::Value> json = os::Value(1), noId = os::Value(1);
    os::Ref<os::Image> image = os::make<os::Image>(1, 1);
    store->asyncJsonDocumentWithIdAndCallback("nothing", [&](std::optional<os::Value> v) { json = v, ++calls; });
    store->asyncImageWithIdAndCallback("nothing", [&](os::Ref<os::Image> i) { image = i, ++calls; });
    // An empty id still gets its callback, which a caller waiting for an answer depends on.
    store->asyncJsonDocumentWithIdAndCallback("", [&](std::optional<os::Value> v) { noId = v, ++calls; });
    store->waitUntilFlushed();
    EXPECT_EQ(calls.load(), 3);
    EXPECT_FALSE(json);
    EXPECT_FALSE(noId);
    EXPECT_FALSE(image);
}

TEST(ZCDocumentStore, ImagesRoundTripAsPngAtScreenScale) {
    auto store = os::make<ZCDocumentStore>(false);
    store->persistImageWithId(os::make<os::Image>(8, 6, 1), "photo");
    // A null image is passed over: no operation fails, and no file is made.
    store->persistImageWithId(nullptr, "none");
    store->waitUntilFlushed();
    // A PNG file begins with the byte 0x89 followed by the letters PNG, so the comparison starts
    // at the second byte.
    EXPECT_EQ(fileText(storeFolder() + "/photo").substr(1, 3), "PNG");
    auto image = store->imageWithId("photo");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 8);
    // The scale is not kept with the document. The image went in at scale 1 and comes back with
    // the same 8 pixels across but at the screen's scale.
    EXPECT_EQ(image->scale(), 2);  // the phone's screen
    EXPECT_FALSE(fs::exists(storeFolder() + "/none"));
}

TEST(ZCDocumentStore, UnwritableJsonKeepsTheLastGoodDocument) {
    std::vector<std::string> errors;
    os::setLogSink([&](os::LogLevel level, const std::string& line) {
        if (level == os::LogLevel::Error) errors.push_back(line);
    });
    auto store = os::make<ZCDocumentStore>(false);
    store->persistArrayWithId(vehicles(1), "recentVehicles");
    store->waitUntilFlushed();
    // The failure comes up while the JSON is being made, before the file is touched, so the first
    // version stays readable.
    store->persistArrayWithId(os::Array{os::Data{1, 2}}, "recentVehicles");  // data is not JSON
    store->waitUntilFlushed();
    // The sink refers to the local errors vector, so it has to be taken out before the test ends.
    // Flushing first makes sure that the failed write has already logged its line.
    os::setLogSink(nullptr);

    EXPECT_EQ(store->jsonArrayWithId("recentVehicles"), vehicles(1));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("ZCDocumentStore: parseJSON: Error deserializing json ", 0), 0u) << errors[0];
}

// JSON is written on the write queue, after the call: the document is the caller's value as it
// was at the call, a moved one included, and the file holds exactly the writer's text.
TEST(ZCDocumentStore, JsonIsWrittenLaterFromTheValueAsItWasAtTheCall) {
    auto backend = std::make_shared<GatedBackend>();
    auto store = os::make<ZCDocumentStore>(backend);
    // This write has an id of its own, so the documents scheduled below do not replace it.
    store->persistDataWithId(os::Data{'a'}, "gate");
    backend->waitUntilEntered();  // holds the write queue's first operation

    os::Dictionary copied{{"id", 1}, {"msrp", 18999.5}, {"make", "Make \"1\"\n"}};
    // Made before the dictionary is changed, so it stands for the value at the time of the call.
    // The quotes, the line break and the fraction also check that the file holds the writer's
    // exact escaping and number format.
    const std::string expected = os::JSONWriter::write(copied).value();
    store->persistDictionaryWithId(copied, "copied");
    copied.set("id", 2);  // after the call: not in the document
    os::Array moved = vehicles(3);
    store->persistArrayWithId(std::move(moved), "moved");
    EXPECT_EQ(store->jsonDictionaryWithId("copied")->get("id"), os::Value(1));  // waiting, read from the copy

    backend->open();
    store->waitUntilFlushed();
    EXPECT_EQ(fileText(storeFolder() + "/copied"), expected);
    // The list is built anew for the comparison, because the one handed over was moved from.
    EXPECT_EQ(fileText(storeFolder() + "/moved"), os::JSONWriter::write(vehicles(3)).value());
    EXPECT_EQ(store->jsonArrayWithId("moved"), vehicles(3));
}

// A value that is not JSON is only found out on the write queue; by then it has replaced a waiting
// write or delete of its document, which is what the document stays.
TEST(ZCDocumentStore, UnwritableJsonThatReplacedAWaitingOperationLeavesThatOne) {
    for (bool waitingDelete : {false, true}) {
        SCOPED_TRACE(waitingDelete ? "waiting delete" : "waiting write");
        // Each pass has its own id, so the file left by the first cannot hide a mistake in the
        // second.
        const std::string id = waitingDelete ? "replacedDelete" : "replacedWrite";
        os::testing::LogCapture log;
        auto backend = std::make_shared<GatedBackend>();
        auto store = os::make<ZCDocumentStore>(backend);
        store->persistArrayWithId(vehicles(1), id);
        backend->waitUntilEntered();  // running
        if (waitingDelete)
            store->deleteDocumentWithId(id);
        else
            store->persistArrayWithId(vehicles(2), id);
        store->persistArrayWithId(os::Array{os::Data{1, 2}}, id);  // replaces the waiting one

        auto expected = waitingDelete ? std::nullopt : std::optional<os::Array>(vehicles(2));
        // The answer is already right while the bad value waits: the read falls back to the
        // operation it replaced, giving the two vehicles, or nothing where a delete was waiting.
        EXPECT_EQ(store->jsonArrayWithId(id), expected);
        backend->open();
        store->waitUntilFlushed();
        EXPECT_EQ(store->jsonArrayWithId(id), expected);
        EXPECT_EQ(fs::exists(storeFolder() + "/" + id), !waitingDelete);
        // With a waiting write, the running one and the restored one reach the back-end, which
        // makes two. With a waiting delete, it is the running one alone.
        EXPECT_EQ(backend->persists.load(), waitingDelete ? 1 : 2);
        auto errors = log.linesAt(os::LogLevel::Error);
        // The bad value is logged once, although the document is read both while it waits and
        // after the flush.
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [](const std::string& line) { return line.find("Error deserializing json") != std::string::npos; }),
                  1);
    }
}

TEST(ZCDocumentStore, CorruptOrTruncatedFileReadsAsMissingUntilRewritten) {
    auto store = os::make<ZCDocumentStore>(false);
    // Counts the copies moved out of the way, which carry the document's name followed by
    // .corrupt- and some suffix.
    auto setAside = [] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(storeFolder()))
            n += e.path().filename().string().rfind("doc.corrupt-", 0) == 0;
        return n;
    };
    // Cut-off JSON, the start of a PNG, an empty file and a bare number. The last is valid JSON
    // but neither an array nor a dictionary, so it is treated as damaged.
    for (const char* bytes : {"[{\"id\":1},{\"id\"", "\x89PNG\r\n", "", "42"}) {
        SCOPED_TRACE(bytes);
        writeRaw(storeFolder() + "/doc", bytes);
        EXPECT_FALSE(store->imageWithId("doc"));
        EXPECT_FALSE(store->jsonDocumentWithId("doc"));
        // What is there but damaged is kept beside the store, never read again or written over.
        EXPECT_EQ(fs::exists(storeFolder() + "/doc"), *bytes == 0);
    }
    // Three of the four inputs were set aside; the empty one was not.
    EXPECT_EQ(setAside(), 3);
    // An asynchronous read sets a damaged document aside too.
    writeRaw(storeFolder() + "/doc", "{\"recent\": [1, 2");
    std::optional<os::Value> read = os::Value(1);
    store->asyncJsonDocumentWithIdAndCallback("doc", [&read](std::optional<os::Value> v) { read = v; });
    store->waitUntilFlushed();
    ASSERT_TRUE(os::testing::waitForIdle());
    // Either no value or a JSON null will do here; what matters is that the cut-off text never
    // comes through as data.
    EXPECT_FALSE(read && !read->isNull());
    EXPECT_FALSE(fs::exists(storeFolder() + "/doc"));
    // The asynchronous read made a fourth copy, so the oldest one was removed to stay within
    // three.
    EXPECT_EQ(setAside(), 3) << "the newest three copies are kept";
    store->persistArrayWithId(vehicles(2), "doc");
    store->waitUntilFlushed();
    EXPECT_EQ(store->jsonArrayWithId("doc"), vehicles(2));
}

TEST(ZCDocumentStore, ConcurrentWritersAndReadersNeverSeePartialFiles) {
    auto store = os::make<ZCDocumentStore>(false);
    // The two versions differ in length and in every byte, so a cut-off or mixed file matches
    // neither of them.
    const std::string small(100, 'a'), large(256 * 1024, 'b');
    auto asData = [](const std::string& s) { return os::Data(s.begin(), s.end()); };
    // The document exists before the reader starts, so finding it missing later is a fault and not
    // just an early read.
    store->persistDataWithId(asData(small), "shared");
    store->waitUntilFlushed();

    std::atomic<bool> stop{false};
    std::atomic<int> torn{0}, reads{0};
    std::thread reader([&] {
        while (!stop) {
            auto d = store->documentWithId("shared");
            // A missing document counts as torn too. That would catch a store which removes the
            // old file before the new one is in place.
            if (!d || (*d != asData(small) && *d != asData(large))) ++torn;
            ++reads;
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                store->persistDataWithId(asData(i % 2 ? large : small), "shared");
                // Ids are unique to the thread and the step, so none of these writes may be
                // dropped. The text tells them apart: thread 2 at step 7 writes 2007 to doc-2-7.
                store->persistDataWithId(asData(std::to_string(t * 1000 + i)), "doc-" + std::to_string(t) + "-" + std::to_string(i));
            }
        });
    // Flushing while others still write: returns once everything handed over so far is done.
    store->waitUntilFlushed();
    for (auto& w : writers) w.join();
    // Handed over after the writers have joined, so it is certainly the newest version. Without
    // it, the final content would depend on which thread came last.
    store->persistDataWithId(asData(large), "shared");
    store->waitUntilFlushed();
    // The reader keeps going until after the last flush, so the final replacement is watched as
    // well.
    stop = true;
    reader.join();

    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_EQ(fileText(storeFolder() + "/shared"), large);
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(fileText(storeFolder() + "/doc-" + std::to_string(t) + "-" + std::to_string(i)),
                      std::to_string(t * 1000 + i));
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(storeFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    EXPECT_TRUE(os::testing::waitForIdle());
}

TEST(ZCDocumentStore, WriteCutShortByAnEarlierRunLeavesNoDocumentBehind) {
    // An earlier process died between writing its temporary file and renaming it.
    writeRaw(storeFolder() + "/recentVehicles", "[1]");
    // A leftover sits beside its document under a hidden name with .tmp- in it. The second one
    // lies in a sub-folder, so the clean-up has to go below the top level.
    writeRaw(storeFolder() + "/.recentVehicles.tmp-999999999-0", "[1,2");
    writeRaw(storeFolder() + "/images/.logo.tmp-999999999-1", "half");
    // Making the store is what clears the leftovers; no read or write is needed first.
    auto store = os::make<ZCDocumentStore>(false);
    EXPECT_FALSE(fs::exists(storeFolder() + "/.recentVehicles.tmp-999999999-0"));
    EXPECT_FALSE(fs::exists(storeFolder() + "/images/.logo.tmp-999999999-1"));
    EXPECT_EQ(store->jsonArrayWithId("recentVehicles"), (os::Array{1}));  // the old document stays whole
}

TEST(ZCDocumentStore, SharedStoresFlushAndSurviveARelaunch) {
    ZCDocumentStore::waitForFlush();  // never made: returns at once, makes nothing
    EXPECT_FALSE(fs::exists(os::Sandbox::documentsPath() + "/document-store"));

    auto store = ZCDocumentStore::defaultDocumentStore();
    EXPECT_EQ(store, ZCDocumentStore::defaultDocumentStore());
    // The default and the temporary store are separate objects over separate folders, yet the
    // single waitForFlush below covers both.
    EXPECT_NE(store, ZCDocumentStore::temporaryDefaultDocumentStore());
    store->persistArrayWithId(vehicles(3), "recentVehicles");
    ZCDocumentStore::temporaryDefaultDocumentStore()->persistDataWithId(os::Data{'t'}, "cached");
    ZCDocumentStore::waitForFlush();
    EXPECT_EQ(fileText(storeFolder() + "/recentVehicles").front(), '[');

    // The test's own reference goes first, so it does not keep the old store alive past the
    // relaunch. What the new one returns then has to come from disk.
    store.reset();
    os::resetAllSingletons();  // relaunch
    auto again = ZCDocumentStore::defaultDocumentStore();
    EXPECT_EQ(again->jsonArrayWithId("recentVehicles"), vehicles(3));
    EXPECT_EQ(ZCDocumentStore::temporaryDefaultDocumentStore()->documentWithId("cached"), (os::Data{'t'}));
}

TEST(ZCDocumentStore, StoreWithoutItsFolderWorksInMemory) {
    // Set before the first use of the shared store, which picks its storage when it is made.
    os::Sandbox::setFolderMissing(os::Sandbox::Folder::Documents, true);
    // The back-end alone raises when its folder cannot be found, whereas the shared store below
    // goes on without it and keeps its documents in memory.
    EXPECT_THROW(ZCDocumentStoreFileBackend("default_store", false), os::Exception);
    try {
        ZCDocumentStoreFileBackend backend("default_store", false);
    } catch (const os::Exception& e) {
        EXPECT_EQ(e.name(), "IllegalArgumentException");
        EXPECT_EQ(e.reason(), "No path found for file storage");
    }
    auto store = ZCDocumentStore::defaultDocumentStore();
    store->persistArrayWithId(vehicles(1), "recentVehicles");
    ZCDocumentStore::waitForFlush();
    EXPECT_EQ(store->jsonArrayWithId("recentVehicles"), vehicles(1));
    // Put back before the path is asked for, and so that later tests find the folder again.
    os::Sandbox::setFolderMissing(os::Sandbox::Folder::Documents, false);
    EXPECT_FALSE(fs::exists(os::Sandbox::documentsPath() + "/document-store"));
}

TEST(ZCDocumentStoreFileBackend, AMissingDocumentIsNoErrorAnUnreadableOneIs) {
    ZCDocumentStoreFileBackend backend("default_store/", false);
    backend.createStore();
    // A folder in the document's place exists but cannot be read as a file, which sets it apart
    // from a document that was never written.
    fs::create_directories(backend.filePathForId("folder"));
    os::testing::LogCapture log;
    EXPECT_FALSE(backend.documentWithId("recentVehicles"));
    EXPECT_TRUE(log.linesAt(os::LogLevel::Error).empty());
    auto debug = log.linesAt(os::LogLevel::Debug);
    EXPECT_TRUE(std::any_of(debug.begin(), debug.end(), [](const std::string& l) {
        return l.find("no document documentId=recentVehicles") != std::string::npos;
    }));
    EXPECT_FALSE(backend.documentWithId("folder"));
    auto errors = log.linesAt(os::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("**** ERROR **** could not read documentId=folder"), std::string::npos);
}

TEST(ZCDocumentStoreFileBackend, StorePathAndRefusals) {
    // The slash at the end of the name is dropped, so joined paths do not contain a double one.
    ZCDocumentStoreFileBackend backend("default_store/", true);
    EXPECT_EQ(backend.storePath(), os::Sandbox::cachesPath() + "/document-store/default_store");
    EXPECT_EQ(backend.filePathForId("a/b"), backend.storePath() + "/a/b");

    // The constructor has not made the folder yet; createStore does that. A plain file can
    // therefore still be put in its place here.
    writeRaw(backend.storePath(), "not a folder");
    try {
        backend.createStore();
        ADD_FAILURE() << "a file in the folder's place must be refused";
    } catch (const os::Exception& e) {
        EXPECT_EQ(e.name(), "IllegalArgumentException");
        EXPECT_EQ(e.reason(), "Document Store path " + backend.storePath() + " already exists and is a file.");
    }
    // An empty id is a caller's mistake and raises, in contrast to ids that point outside the
    // store, which are refused quietly.
    for (auto call : std::vector<std::function<void()>>{
             [&] { backend.persistDocumentWithId(os::Data{}, ""); },
             [&] { backend.deleteDocumentWithId(""); },
             [&] { backend.documentWithId(""); },
         })
        EXPECT_THROW(call(), os::Exception);
}

TEST(ZCDocumentStore, LargeDocumentsReadAsCompactContentAndDamagedOnesAreSetAside) {
    auto store = os::make<ZCDocumentStore>(false);
    os::Array styles;
    // Counts 16 bytes for each entry, but even the shortest, {"id":0,"trim":"Touring"}, takes 25.
    // The written text is therefore sure to pass the threshold.
    while (styles.size() * 16 < os::JSONContent::kCompactThreshold)
        styles.push_back(os::Dictionary{{"id", static_cast<std::int64_t>(styles.size())}, {"trim", "Touring"}});
    store->persistArrayWithId(styles, "styles");
    store->persistArrayWithId(os::Array{1, 2}, "small");
    store->waitUntilFlushed();

    auto large = store->jsonContentWithIdAndCacheExpiration("styles", -1);
    ASSERT_TRUE(large);
    ASSERT_TRUE(large->isCompact());
    // Checked before the content is turned into a value, because the next line moves from it and
    // the text is only a view.
    EXPECT_EQ(large->compactDocument()->root().at(3)["trim"].text(), std::optional<std::string_view>("Touring"));
    EXPECT_EQ(std::move(*large).toValue(), os::Value(styles));
    auto small = store->jsonContentWithIdAndCacheExpiration("small", -1);
    // Below the threshold the content holds an ordinary value instead of a compact document, so
    // callers have to be ready for both forms.
    ASSERT_TRUE(small && small->value());
    EXPECT_EQ(*small->value(), os::Value(os::Array{1, 2}));
    EXPECT_FALSE(store->jsonContentWithIdAndCacheExpiration("absent", -1));

    // Large enough to be read the compact way, but it ends in a comma with no closing bracket, so
    // damage must be noticed on that path too.
    std::string damaged = "[";
    while (damaged.size() < os::JSONContent::kCompactThreshold) damaged += R"({"id":1},)";
    writeRaw(storeFolder() + "/damaged", damaged);
    EXPECT_FALSE(store->jsonContentWithIdAndCacheExpiration("damaged", -1));
    EXPECT_FALSE(fs::exists(storeFolder() + "/damaged"));
}
