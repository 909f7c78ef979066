#include "os/runtime/RecursiveLock.h"
#include "os/runtime/Synchronized.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(Synchronized, IsReentrantAndExcludesOtherThreadsPerKey) {
    int a = 0, b = 0;  // plain ints: a lapse in exclusion shows as a lost update (or a sanitizer report)
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                os::synchronized(&a, [&] {
                    // add -> contains -> persist, re-entering the same lock
                    os::synchronized(&a, [&] { ++a; });
                });
                int seen = os::synchronized(&b, [&] { return ++b; });
                (void)seen;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(a, 16000);
    EXPECT_EQ(b, 16000);
}

TEST(RecursiveLock, CanBeTakenAgainByItsOwner) {
    os::RecursiveLock lock;
    std::lock_guard outer(lock);
    std::lock_guard inner(lock);
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = lock.tryLock(); }).join();
    EXPECT_FALSE(otherGotIt);
}

}  // namespace
