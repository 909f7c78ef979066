#pragma once
// The per-test environment of every test executable (installed by os_testing_main): before each
// test the test thread becomes the main thread, the virtual clock starts afresh and a new sandbox
// folder is made; after it, waitForIdle(), every singleton reset, pending timers dropped and the
// sandbox folder removed.

#include <gtest/gtest.h>

#include <string>

namespace os::testing {

class TestEnvironment : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& info) override;
    void OnTestEnd(const ::testing::TestInfo& info) override;

    // The sandbox folder of the running test (empty between tests).
    static const std::string& sandboxFolder();

    // Makes the test thread the main thread and turns the virtual clock on.
    static void prepareProcess();
};

}  // namespace os::testing
