/*
 * Tests a logging front end that checks a message against the level given in the call and the
 * level of each logger, then passes it to the loggers in turn on a logging queue. Errors hold the
 * caller until they are written; other lines may still be waiting, so tests flush before they
 * read. Failing, slow and logging loggers show that one logger cannot spoil the work of the rest.
 * The file logger is mostly called directly, without the queue, and is checked for rolling by age,
 * by size and on request.
 */
#include "kits/logging/Logging.h"

#include <gtest/gtest.h>

#include <thread>

#include "kits/logging/DefaultLogFormatter.h"
#include "kits/logging/FileLogger.h"
#include "kits/logging/RecordingLogger.h"
#include "kits/logging/SystemLogger.h"
#include "os/base/Log.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"
#include "os/testing/Testing.h"

namespace {

using namespace os::kit;

class PrefixFormatter : public LogFormatter {
public:
    // Returning nothing means the message is dropped, which is different from returning an empty
    // line.
    std::optional<std::string> formatLogMessage(const LogMessage& m) override {
        onLoggingQueue = Logging::isLoggingQueue();
        if (!m.text) return std::nullopt;
        return "[" + std::to_string(m.level) + "] " + *m.text;
    }
    // A plain bool, written on the logging queue, so a test has to flush before it reads it.
    bool onLoggingQueue = false;
};

TEST(Logging, CallLevelAndLoggerLevelFilterByFlag) {
    auto errorsAndWarnings = os::make<RecordingLogger>();
    auto everything = os::make<RecordingLogger>();
    // Levels are masks that take in the more severe flags: 1 for errors, 3 with warnings, 7 with
    // info, 31 for everything. The debug line fails the 7 of its own call and reaches no logger;
    // the last info line passes that 7 but fails the 3 of this logger.
    Logging::addLogger(errorsAndWarnings, kLogLevelWarning);
    Logging::addLogger(everything);

    Logging::info(kLogLevelAll, "info line");
    Logging::warning(kLogLevelAll, "warning line");
    Logging::error(kLogLevelError, "error line");
    Logging::debug(kLogLevelInfo, "debug line under level 7");  // the call's own level drops it
    Logging::info(kLogLevelInfo, "info line under level 7");
    Logging::flush();

    EXPECT_EQ(errorsAndWarnings->lines(), (std::vector<std::string>{"warning line", "error line"}));
    EXPECT_EQ(everything->lines(),
              (std::vector<std::string>{"info line", "warning line", "error line", "info line under level 7"}));
    auto entries = everything->entries();
    EXPECT_EQ(entries[2].message.flag, kLogFlagError);
    // A message carries the level of its call, here 1, and not the level of the logger that
    // received it.
    EXPECT_EQ(entries[2].message.level, 1);
    EXPECT_EQ(entries[0].message.level, 31);
}

TEST(Logging, ErrorsAreSynchronousOthersAreNot) {
    // A logger that holds the queue on "hold": an asynchronous line cannot be written before then.
    class Blocking : public Logger {
    public:
        void logMessage(const LogMessage& m) override {
            // Keeps the logging queue busy until the test lets go, so whatever was logged after
            // this line has to wait.
            if (m.text == "hold")
                while (!release) std::this_thread::yield();
        }
        std::atomic<bool> release{false};
    };
    auto blocking = os::make<Blocking>();
    auto recorder = os::make<RecordingLogger>();
    Logging::addLogger(blocking);
    Logging::addLogger(recorder);
    Logging::info(kLogLevelAll, "hold");
    Logging::info(kLogLevelAll, "later");
    // The queue is stuck in the blocking logger, which was added first, so not even the held line
    // has got to the recorder.
    EXPECT_TRUE(recorder->lines().empty());
    // Has to start before the error is logged: that call blocks this thread until the queue gets
    // to it, so a release placed after it would never be reached.
    std::thread releaser([&] { blocking->release = true; });
    Logging::error(kLogLevelAll, "failed");  // waits behind the held lines, then is written
    // No flush is needed, since the error came last in the queue and its call returned only after
    // it was written.
    EXPECT_EQ(recorder->lines(), (std::vector<std::string>{"hold", "later", "failed"}));
    releaser.join();
}

TEST(Logging, FormattersRunOnTheQueueAndMayDropMessages) {
    auto recorder = os::make<RecordingLogger>();
    auto formatter = os::make<PrefixFormatter>();
    recorder->setFormatter(formatter);
    Logging::addLogger(recorder);
    Logging::warning(kLogLevelWarning, "disk low");
    Logging::log(kLogLevelAll, kLogFlagWarning, std::nullopt);  // no text: the formatter drops it
    Logging::log(kLogLevelAll, kLogFlagWarning, std::string());
    Logging::flush();
    // Text that is absent and text that is empty are told apart: the first gives no line, the
    // second a bare prefix.
    EXPECT_EQ(recorder->lines(), (std::vector<std::string>{"[3] disk low", "[31] "}));
    // The recorder keeps an entry for the dropped message too, so entries and lines differ in
    // number here.
    EXPECT_EQ(recorder->entries().size(), 3u);
    EXPECT_TRUE(formatter->onLoggingQueue);
}

TEST(Logging, AFailingLoggerDoesNotStopTheOthers) {
    class Throwing : public Logger {
    public:
        // The error below is written synchronously, so this exception must neither keep the
        // recorder from its turn nor come out of the call in the test.
        void logMessage(const LogMessage&) override { throw std::runtime_error("broken"); }
    };
    auto recorder = os::make<RecordingLogger>();
    Logging::addLogger(os::make<Throwing>());
    Logging::addLogger(recorder);
    Logging::error(kLogLevelAll, "still here");
    EXPECT_EQ(recorder->lines(), (std::vector<std::string>{"still here"}));
}

TEST(Logging, ALoggerThatLogsDoesNotDeadlock) {
    class Echo : public Logger {
    public:
        void logMessage(const LogMessage& m) override {
            // Already on the logging queue, so waiting for the queue here would mean waiting for
            // itself. The inner call is carried out at once, and since its text is not first, it
            // does not go round again.
            if (m.text == "first") Logging::error(kLogLevelAll, "echo");
        }
    };
    auto recorder = os::make<RecordingLogger>();
    Logging::addLogger(os::make<Echo>());
    Logging::addLogger(recorder);
    Logging::error(kLogLevelAll, "first");
    // The echo goes through all loggers while the outer message is still with the first of them,
    // so the recorder sees it earlier.
    EXPECT_EQ(recorder->lines(), (std::vector<std::string>{"echo", "first"}));
}

TEST(Logging, CallsFromManyThreadsAllArriveInEachThreadsOrder) {
    auto recorder = os::make<RecordingLogger>();
    Logging::addLogger(recorder);
    constexpr int kThreads = 4, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Logging::log(kLogLevelAll, i % 10 == 0 ? kLogFlagError : kLogFlagInfo,
                             std::to_string(t) + ":" + std::to_string(i));
        });
    for (auto& t : threads) t.join();
    Logging::flush();
    std::vector<int> next(kThreads, 0);
    auto lines = recorder->lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    for (const auto& line : lines) {
        int t = std::stoi(line.substr(0, line.find(':')));
        // Looks at each thread by itself: next[t] is the number due from thread t, while the
        // threads may interleave in any way.
        EXPECT_EQ(std::stoi(line.substr(line.find(':') + 1)), next[t]++);
    }
}

TEST(Logging, SystemLoggerUsesThePlatformLogBySeverity) {
    std::vector<std::pair<os::LogLevel, std::string>> seen;
    std::mutex mutex;
    os::setLogSink([&](os::LogLevel level, const std::string& text) {
        // The sink may be called on the logging queue's thread, so the list is guarded.
        std::lock_guard lock(mutex);
        seen.emplace_back(level, text);
    });
    // The logger's own level keeps the info line from the platform log, although the call lets it
    // through.
    Logging::addLogger(SystemLogger::sharedInstance(), kLogLevelWarning);
    Logging::warning(kLogLevelAll, "careful");
    Logging::info(kLogLevelAll, "not for the system log");
    Logging::error(kLogLevelAll, "broken");
    Logging::flush();
    // Removed before the list is read without the lock and before it goes out of scope.
    os::setLogSink(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(os::LogLevel::Warn, std::string("careful")));
    EXPECT_EQ(seen[1], std::make_pair(os::LogLevel::Error, std::string("broken")));
}

TEST(DefaultLogFormatter, TimeInUtcToTheMillisecond) {
    LogMessage m;
    m.text = "hello";
    // 22.9996 seconds round to 23.000: the carry must go into the seconds, as rounding the
    // fraction alone would give 1000 milliseconds.
    m.timestamp = 1425564202.9996;  // rounds up into the next second
    EXPECT_EQ(DefaultLogFormatter().formatLogMessage(m), "2015-03-05 14:03:23.000 hello");
    m.timestamp = 1425564202.25;
    m.text.reset();
    // Without text the time stands alone, with no space behind it.
    EXPECT_EQ(DefaultLogFormatter().formatLogMessage(m), "2015-03-05 14:03:22.250");
}

LogMessage line(const char* text) {
    LogMessage m;
    m.text = text;
    return m;
}

// An unreadable file gives a marker text, so the comparison fails with a clear message and not
// with an error from the optional.
std::string readAll(const std::string& path) {
    return os::FileManager::defaultManager()->textContentsAtPath(path).value_or("<unreadable>");
}

TEST(FileLogger, RollsDailyAndKeepsOneFileNewestFirst) {
    auto manager = os::make<LogFileManager>();
    manager->setMaximumNumberOfLogFiles(1);
    auto logger = os::make<FileLogger>(manager);
    logger->setRollingFrequency(86400);
    // Takes the default formatter away, so the file holds just the text and a newline and can be
    // compared exactly.
    logger->setFormatter(nullptr);
    EXPECT_TRUE(manager->logFilePathsNewestFirst().empty());

    logger->logMessage(line("day one"));
    // One second short of the rolling time, so the line joins the same file. The further second
    // below brings its age to exactly 86400, which is enough to roll.
    os::testing::advance(86399);
    logger->logMessage(line("still day one"));
    auto first = manager->logFilePathsNewestFirst();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(readAll(first[0]), "day one\nstill day one\n");

    os::testing::advance(1);
    logger->logMessage(line("day two"));
    auto second = manager->logFilePathsNewestFirst();
    // With a limit of one file, the first day's file is deleted when the second begins.
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0], first[0]);
    EXPECT_EQ(readAll(second[0]), "day two\n");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // path begins with the folder.
    EXPECT_EQ(second[0].rfind(os::Sandbox::cachesPath() + "/Logs/", 0), 0u);
}

TEST(FileLogger, ListsFilesNewestFirstAndGoesOnWithAYoungFile) {
    auto manager = os::make<LogFileManager>();
    manager->setMaximumNumberOfLogFiles(3);
    {
        auto logger = os::make<FileLogger>(manager);
        logger->setFormatter(nullptr);
        logger->logMessage(line("a"));
        logger->rollOver();  // same second: the sequence number tells them apart
        logger->logMessage(line("b"));
        os::testing::advance(5);
        // Files a and b share one second, c and d a later one, so the order has to follow the time
        // first and the sequence number second.
        logger->rollOver();
        logger->logMessage(line("c"));
        logger->rollOver();
        logger->logMessage(line("d"));
    }
    auto paths = manager->logFilePathsNewestFirst();
    ASSERT_EQ(paths.size(), 3u);  // "a" went with the oldest file
    EXPECT_EQ(readAll(paths[0]), "d\n");
    EXPECT_EQ(readAll(paths[1]), "c\n");
    EXPECT_EQ(readAll(paths[2]), "b\n");

    // A new logger on the same folder goes on with the newest file if that is still young, so e
    // lands behind d.
    auto relaunched = os::make<FileLogger>(manager);
    relaunched->setFormatter(nullptr);
    relaunched->logMessage(line("e"));
    EXPECT_EQ(readAll(manager->logFilePathsNewestFirst()[0]), "d\ne\n");
}

TEST(FileLogger, RollsBySizeAndIgnoresForeignFiles) {
    auto manager = os::make<LogFileManager>();
    auto logger = os::make<FileLogger>(manager);
    logger->setFormatter(nullptr);
    // Ten digits and the newline make 11 bytes, past the limit of 10, so the second line opens a
    // new file.
    logger->setFileSizeLimit(10);
    logger->logMessage(line("0123456789"));
    logger->logMessage(line("next"));
    auto fm = os::FileManager::defaultManager();
    fm->writeText("x", manager->folder() + "/notes.txt", true);
    // Has the shape of a log file's name, but month 13 and day 99 make no date, so it is not
    // listed, just like the notes.
    fm->writeText("x", manager->folder() + "/log-20261399-000000-000.log", true);
    auto paths = manager->logFilePathsNewestFirst();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(readAll(paths[0]), "next\n");
}

TEST(FileLogger, WithoutACachesFolderNothingIsWritten) {
    os::Sandbox::setFolderMissing(os::Sandbox::Folder::Caches, true);
    auto manager = os::make<LogFileManager>();
    auto logger = os::make<FileLogger>(manager);
    logger->logMessage(line("lost"));
    // No file is open after the call, and the line is dropped without an error.
    EXPECT_EQ(logger->currentFilePath(), "");
    EXPECT_TRUE(manager->logFilePathsNewestFirst().empty());
    // Put back because the setting outlasts this test and would take the folder from later ones.
    os::Sandbox::setFolderMissing(os::Sandbox::Folder::Caches, false);
}

TEST(FileLogger, AttachedToTheFrameworkWithTheDefaultFormat) {
    auto logger = os::make<FileLogger>();
    Logging::addLogger(logger);
    Logging::verbose(kLogLevelAll, "Launched");
    // Verbose lines do not wait to be written, so the file is complete only after the flush.
    Logging::flush();
    auto paths = logger->logFileManager()->logFilePathsNewestFirst();
    ASSERT_EQ(paths.size(), 1u);
    // No formatter was set, so the default one puts the time in front; the fixed time expected
    // here has to come from the test clock.
    EXPECT_EQ(readAll(paths[0]), "2026-01-15 12:00:00.000 Launched\n");
}

}  // namespace
