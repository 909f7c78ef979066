/*
 * Checks that changing views and view controllers from another thread ends the process with a
 * message naming the method, while the same call on the main thread just works. Without
 * ZV_CHECKED_BUILD the test is skipped.
 */
#include "os/ui/MainThreadCheck.h"

#include <gtest/gtest.h>

#include <thread>

#include "os/ui/View.h"
#include "os/ui/ViewController.h"

namespace {

TEST(MainThreadCheckDeathTest, ViewAndControllerMutatorsOffTheMainThreadEndTheProcess) {
#if !defined(ZV_CHECKED_BUILD)
    GTEST_SKIP() << "checked builds only";
#endif
    // Runs each death test in a freshly started process, which suits code that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto view = os::make<os::View>(os::Rect(0, 0, 10, 10));
    // Joins before returning, so the process ends inside the statement that EXPECT_DEATH watches.
    auto offMain = [](std::function<void()> work) {
        std::thread thread(std::move(work));
        thread.join();
    };
    EXPECT_DEATH(offMain([view] { view->setFrame(os::Rect(0, 0, 20, 20)); }), "View::setFrame called off the main thread");
    EXPECT_DEATH(offMain([view] { view->addSubview(os::make<os::View>()); }), "View::addSubview called off the main thread");
    auto parent = os::make<os::ViewController>();
    EXPECT_DEATH(offMain([parent] { parent->addChildViewController(os::make<os::ViewController>()); }),
                 "ViewController::addChildViewController called off the main thread");
    // On the main thread nothing happens.
    view->setFrame(os::Rect(0, 0, 30, 30));
    EXPECT_EQ(view->frame().size.width, 30);
}

}  // namespace
