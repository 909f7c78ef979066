/*
 * Checks that a protocol class enters the URL loading registry at most once and stays there when
 * it is unregistered. The registry is shared by the whole process and keeps its entries between
 * tests, so each registration test uses empty struct types of its own; a shared type would blur
 * the counts and the order.
 */
#include "app/core/SMProtocolCrashWorkaround.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using os::URLProtocol;

template <class T> long timesRegistered() {
    auto classes = URLProtocol::registeredClasses();
    return std::count(classes.begin(), classes.end(), URLProtocol::ProtocolClass(typeid(T)));
}

struct AdsProtocol {};
struct OtherProtocol {};
struct FirstProtocol {};
struct SecondProtocol {};
struct RacedProtocol {};

// Nothing in this test installs the workaround, so it has to be in place from static
// initialization.
TEST(SMProtocolCrashWorkaround, IsInstalledBeforeMain) { EXPECT_TRUE(SMProtocolCrashWorkaround::isInstalled()); }

TEST(SMProtocolCrashWorkaround, AClassIsRegisteredOnceAndNeverTakenOut) {
    URLProtocol::registerClass<AdsProtocol>();
    URLProtocol::registerClass<AdsProtocol>();
    EXPECT_EQ(timesRegistered<AdsProtocol>(), 1);
    URLProtocol::unregisterClass<AdsProtocol>();
    EXPECT_EQ(timesRegistered<AdsProtocol>(), 1);
    SMProtocolCrashWorkaround::install();  // a second installation changes nothing
    URLProtocol::registerClass<AdsProtocol>();
    EXPECT_EQ(timesRegistered<AdsProtocol>(), 1);
}

TEST(SMProtocolCrashWorkaround, DifferentClassesAreAllRegisteredInTheOrderAsked) {
    URLProtocol::registerClass<FirstProtocol>();
    URLProtocol::registerClass<SecondProtocol>();
    auto classes = URLProtocol::registeredClasses();
    auto first = std::find(classes.begin(), classes.end(), URLProtocol::ProtocolClass(typeid(FirstProtocol)));
    auto second = std::find(classes.begin(), classes.end(), URLProtocol::ProtocolClass(typeid(SecondProtocol)));
    ASSERT_NE(first, classes.end());
    ASSERT_NE(second, classes.end());
    // Both iterators point into the same copy of the list, so comparing them compares positions.
    EXPECT_LT(second, first);  // the most recently registered is consulted first
    EXPECT_EQ(timesRegistered<OtherProtocol>(), 0);
}

TEST(SMProtocolCrashWorkaround, RegistrationFromManyThreadsRegistersOnce) {
    std::vector<std::thread> threads;
    // Looking for the class and adding it must be one step under a lock; otherwise two threads
    // could both find it absent and both add it.
    for (int i = 0; i < 8; ++i) threads.emplace_back([] { URLProtocol::registerClass<RacedProtocol>(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(timesRegistered<RacedProtocol>(), 1);
}

}  // namespace
