#include "kits/common/SandboxQueue.h"

#include <gtest/gtest.h>

#include <fstream>

#include "os/storage/Sandbox.h"
#include "os/testing/LogCapture.h"

namespace {

using os::kit::SandboxQueue;

TEST(SandboxQueue, KeepsRecordsInOrderAndSkipsDamagedLines) {
    auto queue = os::make<SandboxQueue>("Kit", "records");
    EXPECT_TRUE(queue->records().empty());
    queue->append(os::Dictionary{{"n", 1}});
    queue->append(os::Dictionary{{"when", os::Date{5}}});  // not JSON: kept as its description
    queue->records();
    {
        std::ofstream out(queue->path(), std::ios::app);
        out << "{ damaged\n";
    }
    queue->append(os::Dictionary{{"n", 3}});
    auto records = queue->records();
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
    for (int n = 6; n <= 8; ++n) queue->append(os::Dictionary{{"n", n}});
    EXPECT_EQ(queue->records().size(), 3u);
    EXPECT_EQ(log.linesAt(os::LogLevel::Warn).size(), 2u);
}

TEST(SandboxQueue, WithoutALibraryFolderNothingIsKept) {
    os::Sandbox::setFolderMissing(os::Sandbox::Folder::Library, true);
    auto queue = os::make<SandboxQueue>("Kit", "records");
    queue->append(os::Dictionary{{"n", 1}});
    EXPECT_EQ(queue->path(), "");
    EXPECT_TRUE(queue->records().empty());
    os::Sandbox::setFolderMissing(os::Sandbox::Folder::Library, false);
}

}  // namespace
