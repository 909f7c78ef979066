/*
 * Follows log messages to the crash reporter's custom log, the log file and standard error. Some
 * tests hand a finished message straight to the formatter or the logger; others attach the whole
 * set through ZVLogSetup, log as the app would and flush before they read the results. The loggers
 * are shared by the process, so the fixture removes them after each test, and it sets UTC because
 * the expected lines contain formatted times.
 */
#include "app/shell/logging/ZCCrashlyticsLogger.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/shell/logging/ZCCrashlyticsFormatter.h"
#include "app/shell/logging/ZVLogFileManager.h"
#include "app/shell/logging/ZVLogSetup.h"
#include "kits/logging/Logging.h"
#include "os/base/Log.h"
#include "os/testing/TestEnvironment.h"
#include "os/text/TimeZone.h"

using namespace os::kit;

namespace {

// Level and flag are set separately because the formatter goes by the level and the attached
// loggers by the flag. A missing text is also distinct from an empty one.
LogMessage message(std::optional<std::string> text, int level, int flag = kLogFlagWarning) {
    LogMessage m;
    m.text = std::move(text);
    m.level = level;
    m.flag = flag;
    m.timestamp = 1425564202;  // 2015-03-05 14:03:22 UTC
    return m;
}

// Joins the blocks before searching, so a text that is split between two of them is still found.
std::string joined(const std::vector<os::Data>& blocks) {
    std::string s;
    for (const auto& b : blocks) s.append(b.begin(), b.end());
    return s;
}

class ZCCrashlyticsLoggerTest : public ::testing::Test {
protected:
    void SetUp() override { os::TimeZone::setDefault(os::TimeZone::utc()); }
    void TearDown() override {
        ZVLogSetup::detachLoggers();
        Logging::removeAllLoggers();
        os::TimeZone::resetDefault();
    }
};

}  // namespace

TEST_F(ZCCrashlyticsLoggerTest, FormatterPrefixesByLevelValueNotFlag) {
    ZCCrashlyticsFormatter formatter;
    // Level and flag disagree on purpose: level 31 gets no prefix even with the error flag. Level
    // 7 gets none either, though it contains the bits of 1 and 3, so the level is compared as a
    // whole value and not as a mask.
    struct Case {
        int level;
        int flag;
        const char* expected;
    } cases[] = {
        {1, kLogFlagError, "03-05-2015 14:03:22 - ERROR: boom"},
        {3, kLogFlagWarning, "03-05-2015 14:03:22 - WARN: boom"},
        {31, kLogFlagWarning, "03-05-2015 14:03:22 - boom"},
        {31, kLogFlagError, "03-05-2015 14:03:22 - boom"},
        {7, kLogFlagError, "03-05-2015 14:03:22 - boom"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatter.formatLogMessage(message("boom", c.level, c.flag)), c.expected) << c.level;
    }
    EXPECT_EQ(formatter.formatLogMessage(message("", 1, kLogFlagError)), "03-05-2015 14:03:22 - ERROR: ");
}

TEST_F(ZCCrashlyticsLoggerTest, ForwardsTextToCustomLogButNotAMessageWithoutText) {
    auto logger = ZCCrashlyticsLogger::sharedInstance();
    auto reporter = os::make<CrashReporter>();
    logger->setCrashReporter(reporter);
    // Leaves no trace in the expected list, which starts with the line for the empty text that
    // follows.
    logger->logMessage(message(std::nullopt, 1));
    logger->logMessage(message("", 1));
    // Masking stops at the end of each value: the space after the address and the "&x=1" after the
    // token survive.
    logger->logMessage(message("user email=jo@example.com token ?zemvale_token=abc&x=1", 31));
    // Without a formatter the text goes through bare, with neither time nor prefix.
    logger->setFormatter(nullptr);
    logger->logMessage(message("bare", 1));
    EXPECT_EQ(reporter->customLogLines(),
              (std::vector<std::string>{"03-05-2015 14:03:22 - ERROR: ",
                                        "03-05-2015 14:03:22 - user email=<masked> token ?zemvale_token=<masked>&x=1",
                                        "bare"}));
}

TEST_F(ZCCrashlyticsLoggerTest, AttachedLoggersSplitMessagesByFlag) {
    ZVLogSetup::attachLoggers();
    std::vector<int> levels;
    for (const auto& a : Logging::allLoggers()) levels.push_back(a.level);
    // Level 31 belongs to the log file, which also receives "just info"; the crash reporter, at
    // level 3, gets only the three lines from warning upwards.
    EXPECT_EQ(levels, (std::vector<int>{3, 3, 3, 31}));
    Logging::info(31, "just info");
    Logging::warning(31, "a warning");
    Logging::error(1, "POST failed");
    // Goes through the platform's log and not the kit's, yet must reach the same loggers.
    os::log(os::LogLevel::Warn, "platform warning");
    Logging::flush();

    auto lines = CrashReporter::sharedInstance()->customLogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "01-15-2026 12:00:00 - a warning");
    EXPECT_EQ(lines[1], "01-15-2026 12:00:00 - ERROR: POST failed");
    EXPECT_EQ(lines[2], "01-15-2026 12:00:00 - platform warning");

    std::string file = joined(ZVLogFileManager::errorLogData());
    for (const char* text : {"just info", "a warning", "POST failed", "platform warning"})
        EXPECT_NE(file.find(text), std::string::npos) << text;
}

TEST_F(ZCCrashlyticsLoggerTest, EachLineReachesStandardErrorOnce) {
    std::string captured = os::testing::TestEnvironment::sandboxFolder() + "/stderr.txt";
    // Pushes out text buffered earlier, so that it goes to the real stream and not into the
    // capture file.
    std::fflush(stderr);
    int saved = dup(2);
    int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, 2);
    // Descriptor 2 now refers to the file by itself, so the first descriptor is no longer needed.
    close(file);
    ZVLogSetup::attachLoggers();
    Logging::warning(31, "kit warning");
    Logging::error(1, "kit error");
    os::log(os::LogLevel::Warn, "platform warning");
    Logging::flush();
    // Empties the buffer while descriptor 2 still points to the file; after the switch back the
    // text would miss it.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);

    std::ifstream in(captured);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string line : {"kit warning", "kit error", "platform warning"}) {
        // Counts occurrences, because a line printed by two loggers would pass a plain search.
        std::size_t count = 0;
        for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
        EXPECT_EQ(count, 1u) << line << " in:\n" << text;
    }
}

TEST_F(ZCCrashlyticsLoggerTest, SecretsNeverReachTheLogFile) {
    ZVLogSetup::attachLoggers();
    Logging::info(31, "GET https://h/x?zemvale_token=SECRET1&access_token=SECRET2&zip=90210");
    Logging::info(31, "event {\n    email = \"jo@example.com\";\n    fname = Jo;\n    phone = 5551234;\n}");
    Logging::flush();
    std::string file = joined(ZVLogFileManager::errorLogData());
    for (const char* secret : {"SECRET1", "SECRET2", "jo@example.com", "Jo;", "5551234"})
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
    // The harmless part of the same line is present, so the secrets are absent because they were
    // masked and not because nothing was written.
    EXPECT_NE(file.find("zip=90210"), std::string::npos);
}
