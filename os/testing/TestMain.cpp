// main() of every test executable: GoogleTest plus the per-test environment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "os/testing/TestEnvironment.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    os::testing::TestEnvironment::prepareProcess();
    ::testing::UnitTest::GetInstance()->listeners().Append(new os::testing::TestEnvironment);
    return RUN_ALL_TESTS();
}
