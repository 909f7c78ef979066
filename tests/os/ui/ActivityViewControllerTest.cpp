// The share sheet: its items, one report to the completion handler for a chosen way or Cancel,
// and the presentation ended either way.
#include "ControllerTestSupport.h"
#include "os/device/Pasteboard.h"
#include "os/ui/ActivityViewController.h"
#include "os/ui/Button.h"

namespace {

// Puts a plain controller at the root of the window, so each sheet has a presenter whose
// presentedViewController can be checked.
class ActivityViewTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        screen = os::make<os::ViewController>();
        window->setRootViewController(screen);
    }
    // Presents without animation and still drains transitions, so the sheet's buttons can be found
    // as soon as this returns.
    os::Ref<os::ActivityViewController> present() {
        auto sheet = os::make<os::ActivityViewController>(std::vector<std::string>{"Offer\n", "http://x.test/s/1"});
        // The handler captures the fixture, so reports gathers the results of both sheets in one
        // test, in order.
        sheet->setCompletionHandler([this](std::optional<std::string> type, bool completed) {
            reports.emplace_back(type, completed);
        });
        screen->presentViewController(sheet, false);
        ui.finishTransitions();
        return sheet;
    }
    os::testing::UIDriver ui{nullptr};
    os::Ref<os::ViewController> screen;
    std::vector<std::pair<std::optional<std::string>, bool>> reports;
};

TEST_F(ActivityViewTest, AChosenWayOrCancelIsReportedOnceAndEndsThePresentation) {
    auto sheet = present();
    EXPECT_EQ(sheet->activityItems(), (std::vector<std::string>{"Offer\n", "http://x.test/s/1"}));
    ASSERT_TRUE(ui.tap(std::dynamic_pointer_cast<os::Button>(ui.findByText("Copy"))));
    ui.finishTransitions();
    // The first item already ends in a newline, and the copied text has no second one between the
    // items.
    EXPECT_EQ(os::Pasteboard::generalPasteboard()->string(), std::optional<std::string>("Offer\nhttp://x.test/s/1"));
    EXPECT_FALSE(screen->presentedViewController());
    // A second report from this call would show up as an extra entry in the final comparison of
    // reports.
    sheet->finishWithActivityType(std::nullopt, false);  // ignored: already finished

    present();
    ASSERT_TRUE(ui.tap(std::dynamic_pointer_cast<os::Button>(ui.findByText("Cancel"))));
    ui.finishTransitions();
    EXPECT_FALSE(screen->presentedViewController());
    // Copy reports its type with true. Cancel has no type to report, so it gives nullopt with
    // false.
    EXPECT_EQ(reports, (std::vector<std::pair<std::optional<std::string>, bool>>{
                           {std::string(os::ActivityViewController::kActivityTypeCopyToPasteboard), true},
                           {std::nullopt, false}}));
}

}  // namespace
