/*
 * Takes the shared crash reporter through custom log lines, events and uncaught exceptions. Log
 * lines and events also go into a queue of records, while a crash gets a record of its own that
 * carries the recent log lines with it. The expected counts hold only if the reporter and its
 * stored data start out empty in each test. Exceptions are mostly handed to the handler directly,
 * so the process lives on and the result can be read; the death test lets one really escape.
 */
#include "kits/crashreport/CrashReporter.h"

#include <gtest/gtest.h>

#include <thread>

#include "os/base/Exception.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"
#include "os/testing/Testing.h"

namespace {

using os::kit::CrashEvent;
using os::kit::CrashReporter;

TEST(CrashReporter, CustomLogKeepsTheRecentLinesAndQueuesThem) {
    auto reporter = CrashReporter::sharedInstance();
    reporter->start({"crash"});
    reporter->start({"other"});  // a second start changes nothing
    EXPECT_EQ(reporter->components(), std::vector<std::string>{"crash"});

    for (std::size_t i = 0; i < CrashReporter::kMaximumLogLines + 2; ++i) reporter->log("line " + std::to_string(i));
    auto lines = reporter->customLogLines();
    ASSERT_EQ(lines.size(), CrashReporter::kMaximumLogLines);
    EXPECT_EQ(lines.front(), "line 2");
    EXPECT_EQ(lines.back(), "line 201");

    auto queued = reporter->queuedRecords();
    ASSERT_EQ(queued.size(), CrashReporter::kMaximumLogLines + 2);
    EXPECT_EQ(queued[0]["kind"].stringValue(), "log");
    EXPECT_EQ(queued[0]["line"].stringValue(), "line 0");
}

TEST(CrashReporter, EventsLeaveOutMissingAttributesAndNoteTheThread) {
    auto reporter = CrashReporter::sharedInstance();
    reporter->logContentView("Vehicle Overview", "Research", "overviewPage_iPhone",
                             os::Dictionary{{"Make", "Ardent"}, {"Model", nullptr}, {"isNew", "yes"}});
    // Runs the search off the main thread. Since sync returns after the block is done, the search
    // is surely the second event and the share the third.
    os::DispatchQueue::serial("background")->sync([&] { reporter->logSearch("red sedan"); });
    reporter->logShare("mail", "DealAnchor Share", "mail", std::nullopt, {});

    auto events = reporter->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, CrashEvent::Kind::ContentView);
    // Model was given as null and is left out altogether, so a reader of the attributes need not
    // tell a null from an absent key.
    EXPECT_EQ(events[0].attributes, (os::Dictionary{{"Make", "Ardent"}, {"isNew", "yes"}}));
    EXPECT_EQ(events[0].attributes.keys(), (std::vector<std::string>{"Make", "isNew"}));
    EXPECT_TRUE(events[0].onMainThread);
    EXPECT_EQ(events[1].query, "red sedan");
    EXPECT_TRUE(events[1].attributes.empty());
    EXPECT_FALSE(events[1].onMainThread);
    EXPECT_EQ(events[2].method, "mail");
    EXPECT_EQ(events[2].contentId, std::nullopt);

    auto queued = reporter->queuedRecords();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0]["kind"].stringValue(), "contentView");
    EXPECT_EQ(queued[0]["attributes"]["Make"].stringValue(), "Ardent");
    // An absent content id leaves no key in the queued record either, rather than a key with a
    // null value.
    EXPECT_EQ(queued[2].find("contentId"), nullptr);
}

TEST(CrashReporter, UncaughtExceptionWritesACrashRecord) {
    auto reporter = CrashReporter::sharedInstance();
    std::vector<std::string> logged;
    reporter->installUncaughtExceptionHandler(
        [&](const os::kit::UncaughtException& e) { logged.push_back("Uncaught Exception: " + e.description); });
    EXPECT_TRUE(reporter->isUncaughtExceptionHandlerInstalled());
    // Logged before the crash so that it can be found again in the crash record's recent log.
    reporter->log("03-05-2015 14:03:22 - ERROR: Force crashing the app!!");

    // Raising and catching gives a real exception pointer to pass on without ending the process.
    std::exception_ptr thrown;
    try {
        os::Exception::raise(os::kRangeException, "index 3 beyond bounds [0 .. 1]");
    } catch (...) {
        thrown = std::current_exception();
    }
    auto record = reporter->handleUncaughtException(thrown);
    EXPECT_EQ(logged, std::vector<std::string>{"Uncaught Exception: index 3 beyond bounds [0 .. 1]"});

    // Moves the test clock on, so the two records differ in time and newest first has a clear
    // meaning.
    os::testing::advance(1);
    reporter->handleUncaughtException(std::make_exception_ptr(std::runtime_error("second")));

    auto records = reporter->crashRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].reason, "second");  // newest first
    EXPECT_EQ(records[1].name, os::kRangeException);
    // The record returned at the time of the crash and the one read back later name the same path.
    EXPECT_EQ(records[1].path, record.path);
    EXPECT_EQ(records[1].recentLog, std::vector<std::string>{"03-05-2015 14:03:22 - ERROR: Force crashing the app!!"});

    // A damaged record is skipped, not a crash of its own.
    os::FileManager::defaultManager()->writeText("{ not json", CrashReporter::reportsFolder() + "/crash-9.json", true);
    EXPECT_EQ(reporter->crashRecords().size(), 2u);
    reporter->deleteCrashRecords();
    EXPECT_TRUE(reporter->crashRecords().empty());
}

// An exception without a reason falls back on its name, and a standard one gives its class without
// the namespace plus its what() text. An int has neither, so fixed words are used. A null pointer
// stands for a terminate call with no exception in flight.
TEST(CrashReporter, DescribesWhatWasThrown) {
    struct Case {
        std::exception_ptr thrown;
        std::string name, description;
    } cases[] = {
        {std::make_exception_ptr(os::Exception("IllegalArgumentException", "")), "IllegalArgumentException",
         "IllegalArgumentException"},
        {std::make_exception_ptr(std::out_of_range("vector")), "out_of_range", "vector"},
        {std::make_exception_ptr(42), "unknown exception", "unknown exception"},
        {nullptr, "std::terminate", "terminate called without an active exception"},
    };
    for (const auto& c : cases) {
        auto e = CrashReporter::describe(c.thrown);
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.description, c.description);
    }
}

TEST(CrashReporterDeathTest, AnExceptionThatEscapesEndsTheProcessThroughTheHandler) {
    // In this style the child process runs the test binary afresh up to this test, instead of
    // carrying on from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child, so the handler installed there does not stay behind in this
    // process. The test passes if the child dies and its error output matches the last argument,
    // which shows that the handler ran before the end.
    EXPECT_DEATH(
        {
            CrashReporter::sharedInstance()->installUncaughtExceptionHandler(
                [](const os::kit::UncaughtException& e) { std::fprintf(stderr, "handled %s\n", e.description.c_str()); });
            // Nothing catches an exception thrown on a thread of its own.
            std::thread([] { throw std::runtime_error("escaped"); }).join();
        },
        "handled escaped");
}

}  // namespace
