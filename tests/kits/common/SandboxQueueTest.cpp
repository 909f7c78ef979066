/*
 * Runs a file-backed record queue through appending, reading, removing and clearing, and also
 * inspects its file directly. The tests read the queue before they change its file or folder from
 * outside, so that earlier appends have been carried out by then. Limits are checked by the
 * records that remain and by the warnings logged for dropped ones. Log sinks capture local
 * variables by reference, so they are taken out again before those variables go away.
 */
#include "kits/common/SandboxQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "os/base/Log.h"
#include "os/json/JSONWriter.h"
#include "os/storage/Sandbox.h"
#include "os/testing/LogCapture.h"

namespace {

using os::kit::SandboxQueue;

TEST(SandboxQueue, KeepsRecordsInOrderAndSkipsDamagedLines) {
    auto queue = os::make<SandboxQueue>("Kit", "records");
    EXPECT_TRUE(queue->records().empty());
    queue->append(os::Dictionary{{"n", 1}});
    queue->append(os::Dictionary{{"when", os::Date{5}}});  // not JSON: kept as its description
    // The result is not used; the read makes sure both appends are in the file, so the damaged
    // line lands third, between the second record and the one appended next.
    queue->records();
    {
        std::ofstream out(queue->path(), std::ios::app);
        out << "{ damaged\n";
    }
    queue->append(os::Dictionary{{"n", 3}});
    auto records = queue->records();
    // The file received four lines but yields three records: the damaged one takes no place in the
    // result, and n = 3 follows the text record directly.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["n"], os::Value(1));
    EXPECT_TRUE(records[1].isText());
    EXPECT_EQ(records[2]["n"], os::Value(3));

    queue->removeFirst(2);  // counts records, not lines
    queue->append(os::Dictionary{{"n", 4}});
    records = queue->records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["n"], os::Value(3));
    EXPECT_EQ(records[1]["n"], os::Value(4));
    queue->clear();
    EXPECT_TRUE(queue->records().empty());
}

TEST(SandboxQueue, BeyondItsLimitTheOldestRecordsGoFirstWithALogLine) {
    auto queue = os::make<SandboxQueue>("Kit", "bounded");
    EXPECT_EQ(queue->limit(), SandboxQueue::kDefaultLimit);
    queue->setLimit(3);
    os::testing::LogCapture log;
    // Appends 4 and 5 each find the queue full and push out one record, first 1 and then 2. That
    // leaves 3 to 5 and two warnings.
    for (int n = 1; n <= 5; ++n) queue->append(os::Dictionary{{"n", n}});
    auto records = queue->records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["n"], os::Value(3));
    EXPECT_EQ(records[2]["n"], os::Value(5));
    auto warnings = log.linesAt(os::LogLevel::Warn);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Kit holds at most 3 records; dropped the 1 oldest"), std::string::npos);

    // A queue emptied by a delivery counts from zero again.
    queue->removeFirst(3);
    // Records 6 to 8 just fill the three places. Had the count stayed at 3 after the removal,
    // append 6 would already drop a record and log a third warning.
    for (int n = 6; n <= 8; ++n) queue->append(os::Dictionary{{"n", n}});
    EXPECT_EQ(queue->records().size(), 3u);
    EXPECT_EQ(log.linesAt(os::LogLevel::Warn).size(), 2u);
}

// Long runs past the limit keep what a rewrite of the file at every append kept: the newest
// records, in order, one JSON value a line and nothing of the dropped ones on disk; a queue opened
// again on the file, whatever its limit, reads the same records and goes on from them.
TEST(SandboxQueue, ManyAppendsPastTheLimitKeepTheNewestRecordsForAReopenedQueue) {
    constexpr int kLimit = 40, kAppends = 1000;
    // The number alone decides the text, so an expected record can be rebuilt later. Record 5 gets
    // 35 x's and the spaced suffix; record 9 gets an empty text.
    auto record = [](int n) {
        // Lines of different lengths, some with spaces and an escaped newline in them.
        return os::Value(os::Dictionary{{"n", n}, {"text", std::string(static_cast<std::size_t>(n % 9) * 7, 'x') +
                                                               (n % 5 ? "" : " a\nb ")}});
    };
    // Expected content after a run, oldest first: newest(1000, 40) gives records 961 to 1000.
    auto newest = [&](int last, int count) {
        std::vector<os::Value> kept;
        for (int n = last - count + 1; n <= last; ++n) kept.push_back(record(n));
        return kept;
    };
    // Atomic because the sink may be called from a thread other than the one that reads the count.
    std::atomic<std::size_t> dropped = 0;
    os::setLogSink([&](os::LogLevel level, const std::string& message) {
        if (level == os::LogLevel::Warn && message.find("dropped the 1 oldest") != std::string::npos) ++dropped;
    });
    {
        auto queue = os::make<SandboxQueue>("Kit", "many");
        queue->setLimit(kLimit);
        for (int n = 1; n <= kAppends; ++n) queue->append(record(n));
        EXPECT_EQ(queue->records(), newest(kAppends, kLimit));
    }
    os::setLogSink(nullptr);
    // Each append beyond the fortieth drops one record and logs once, so 1000 appends give 960
    // warnings.
    EXPECT_EQ(dropped.load(), static_cast<std::size_t>(kAppends - kLimit));

    auto reopened = os::make<SandboxQueue>("Kit", "many");
    std::ifstream in(reopened->path());
    std::vector<std::string> lines;
    std::size_t allLines = 0;
    // Lines that are blank or hold just spaces count towards the file's length but not as records,
    // so blanked-out remains of dropped records are allowed within the bound checked below.
    for (std::string line; std::getline(in, line); ++allLines)
        if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
    std::vector<std::string> expected;
    for (const auto& v : newest(kAppends, kLimit))
        expected.push_back(os::JSONWriter::write(v, os::JSONWriter::Options{.allowFragments = true}).value());
    EXPECT_EQ(lines, expected);
    // Fewer than 160 lines may remain after 1000 appends, so the file has to be shortened now and
    // then, though not at every append.
    EXPECT_LT(allLines, 4u * kLimit) << "the dropped lines are not cleared away";

    EXPECT_EQ(reopened->limit(), SandboxQueue::kDefaultLimit);
    EXPECT_EQ(reopened->records(), newest(kAppends, kLimit));
    reopened->setLimit(kLimit);
    // Now 986 to 1025 are the newest 40, a mix of 15 records read from the old file and 25 new
    // ones.
    for (int n = kAppends + 1; n <= kAppends + 25; ++n) reopened->append(record(n));
    EXPECT_EQ(reopened->records(), newest(kAppends + 25, kLimit));
    // Removing 37 of 40 leaves 1023 to 1025, and record 0 then goes behind them: order follows the
    // appends, not the numbers.
    reopened->removeFirst(kLimit - 3);
    reopened->append(record(0));
    auto rest = newest(kAppends + 25, 3);
    rest.push_back(record(0));
    EXPECT_EQ(reopened->records(), rest);
}

TEST(SandboxQueue, WithoutALibraryFolderNothingIsKept) {
    // This setting outlasts the queue, so the last line of the test puts the folder back for the
    // tests that follow.
    os::Sandbox::setFolderMissing(os::Sandbox::Folder::Library, true);
    auto queue = os::make<SandboxQueue>("Kit", "records");
    queue->append(os::Dictionary{{"n", 1}});
    EXPECT_EQ(queue->path(), "");
    EXPECT_TRUE(queue->records().empty());
    os::Sandbox::setFolderMissing(os::Sandbox::Folder::Library, false);
}

TEST(SandboxQueue, AFolderThatCannotBeWrittenIsReportedOnceUntilAWriteSucceeds) {
    std::mutex mutex;
    int warnings = 0;
    os::setLogSink([&](os::LogLevel, const std::string& message) {
        std::lock_guard lock(mutex);
        if (message == "kit queue: cannot write to Kit") ++warnings;
    });
    auto queue = os::make<SandboxQueue>("Kit", "records");
    std::string folder = os::Sandbox::libraryPath() + "/Kit";
    std::ofstream(folder) << "in the way";  // a file where the folder should be
    for (int n = 0; n < 5; ++n) queue->append(os::Dictionary{{"n", n}});
    // Lets the five failing appends finish while the obstacle is still there; otherwise a late one
    // could succeed once the folder's path is free.
    queue->records();
    std::filesystem::remove(folder);
    // This write succeeds and ends the first run of failures. Records 0 to 4 were lost rather than
    // held for later, so the queue then holds one record.
    queue->append(os::Dictionary{{"n", 5}});
    EXPECT_EQ(queue->records().size(), 1u);
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "in the way again";
    // A failure after a success is reported anew, which brings the total to two warnings for six
    // failed appends.
    queue->append(os::Dictionary{{"n", 6}});
    queue->records();
    // The sink goes first, so the count can be read without the lock and nothing calls into local
    // variables after the test.
    os::setLogSink(nullptr);
    EXPECT_EQ(warnings, 2);
    std::filesystem::remove(folder);
}

}  // namespace
