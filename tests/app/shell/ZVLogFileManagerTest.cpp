/*
 * Checks that error data is empty without a log file, and checks the logger's file limit and
 * rolling frequency.
 */
#include "app/shell/logging/ZVLogFileManager.h"

#include <gtest/gtest.h>

TEST(ZVLogFileManagerTest, NoLogFileGivesNoData) {
    EXPECT_TRUE(ZVLogFileManager::errorLogData().empty());
    auto logger = ZVLogFileManager::fileLogger();
    EXPECT_EQ(logger->logFileManager()->maximumNumberOfLogFiles(), 1u);
    EXPECT_EQ(logger->rollingFrequency(), 86400);
}
