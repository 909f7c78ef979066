/*
 * Drives alerts and action sheets through a simulated user and compares the delegate calls they
 * cause, in order. A shared recorder turns every callback into a line of text holding the event,
 * the title and the button index, so one vector comparison covers content and sequence together.
 * The alert tests cover button numbering, stacking above other views, queueing and text fields.
 * The sheet test is parameterised, because the cancel index depends on how the sheet was built.
 */
#include "os/ui/AlertView.h"

#include "ControllerTestSupport.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/TextField.h"

namespace {

using namespace uitest;
using os::ActionSheet;
using os::AlertView;
using os::make;

// Serves as delegate for both kinds, so an entry such as "clicked Rate 1" reads the same whether
// an alert or a sheet sent it.
struct AlertRecorder : os::AlertViewDelegate, os::ActionSheetDelegate {
    std::vector<std::string> calls;
    void alertViewClickedButtonAtIndex(AlertView& a, long i) override { rec("clicked", a.title(), i); }
    void alertViewWillDismissWithButtonIndex(AlertView& a, long i) override { rec("willDismiss", a.title(), i); }
    void alertViewDidDismissWithButtonIndex(AlertView& a, long i) override {
        // The marker appears if the alert still counts as visible at this point. The expected
        // strings lack it, so they also prove that the alert closes before this callback.
        rec(std::string("didDismiss") + (a.isVisible() ? "(visible)" : ""), a.title(), i);
    }
    void actionSheetClickedButtonAtIndex(ActionSheet& s, long i) override { rec("clicked", s.title(), i); }
    void actionSheetDidDismissWithButtonIndex(ActionSheet& s, long i) override { rec("didDismiss", s.title(), i); }
    void rec(const std::string& what, const std::optional<std::string>& title, long i) {
        // A missing title is written as nil, which keeps it distinct from an empty one.
        calls.push_back(what + " " + title.value_or("nil") + " " + std::to_string(i));
    }
};

class AlertViewTest : public UIFixture {
protected:
    std::shared_ptr<AlertRecorder> delegate = std::make_shared<AlertRecorder>();
    os::testing::UIDriver ui{nullptr};
};

TEST_F(AlertViewTest, CancelIsButtonZeroAndOthersFollow) {
    auto a = make<AlertView>("Title", "Message", delegate, "Cancel", std::vector<std::string>{"One", "Two"});
    EXPECT_EQ(a->cancelButtonIndex(), 0);
    EXPECT_EQ(a->firstOtherButtonIndex(), 1);
    EXPECT_EQ(a->buttonTitleAtIndex(2), "Two");
    // An index past the last button gives an empty string and does not fail.
    EXPECT_EQ(a->buttonTitleAtIndex(7), "");
    // The return value is the new button's index: Cancel, One and Two hold 0 to 2, so this one
    // gets 3.
    EXPECT_EQ(a->addButtonWithTitle("Three"), 3);
    auto plain = make<AlertView>(std::nullopt, "Only a message", nullptr, std::nullopt, std::vector<std::string>{"OK"});
    // With no cancel button the index is -1, and the other buttons start at 0 because no slot is
    // kept for it.
    EXPECT_EQ(plain->cancelButtonIndex(), -1);
    EXPECT_EQ(plain->firstOtherButtonIndex(), 0);
}

TEST_F(AlertViewTest, AnAlertStaysAboveAKeyboardBarShownAfterIt) {
    auto field = make<os::TextField>(os::Rect(10, 100, 200, 30));
    auto bar = make<os::View>(os::Rect(0, 0, 320, 44));
    field->setInputAccessoryView(bar);
    window->addSubview(field);
    auto a = make<AlertView>("Too Much", "Please enter less.", nullptr, std::nullopt, std::vector<std::string>{"OK"});
    // The alert must be up before the field takes focus, since the case under test is a bar that
    // enters the window later.
    a->show();
    ASSERT_TRUE(field->becomeFirstResponder());
    // Focus has put the accessory bar straight into the window, so it is a sibling of the alert
    // and could have covered it.
    ASSERT_EQ(bar->superview(), window);
    // The last subview is drawn on top, so the alert has to stay at the back of this list.
    EXPECT_EQ(window->subviews().back(), a);
    // A view added later goes under it as well.
    auto late = make<os::View>(os::Rect(0, 0, 50, 50));
    window->addSubview(late);
    EXPECT_EQ(window->subviews().back(), a);
    EXPECT_TRUE(ui.pressAlertButton("OK"));
}

TEST_F(AlertViewTest, PressSendsClickedThenClosesThenDidDismissAndCodeDismissalSkipsClicked) {
    auto a = make<AlertView>("Rate", "Like it?", delegate, "No", std::vector<std::string>{"Yes"});
    a->show();
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts()[0].title, "Rate");
    EXPECT_EQ(ui.alerts()[0].buttons, (std::vector<std::string>{"No", "Yes"}));
    EXPECT_EQ(a->superview(), window);
    EXPECT_TRUE(ui.pressAlertButton("Yes"));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"clicked Rate 1", "willDismiss Rate 1", "didDismiss Rate 1"}));
    EXPECT_TRUE(ui.alerts().empty());
    // Closing also takes the alert out of the window, which lets the same object be shown again
    // below.
    EXPECT_EQ(a->superview(), nullptr);

    delegate->calls.clear();
    a->show();
    // The index is handed to the delegate as given, even though this alert has just buttons 0 and
    // 1. No button was pressed, so there is no clicked entry.
    a->dismissWithClickedButtonIndex(2, true);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"willDismiss Rate 2", "didDismiss Rate 2"}));
    EXPECT_FALSE(ui.pressAlertButton(0));  // nothing left to press
}

TEST_F(AlertViewTest, TheButtonsAreRealButtonsInTheWindowAndANilDelegateJustCloses) {
    auto a = make<AlertView>(std::nullopt, std::nullopt, nullptr, "OK");
    a->show();
    // The tap goes through the ordinary label lookup in the window, not through the driver's alert
    // helper.
    EXPECT_TRUE(ui.tapLabel("OK"));
    EXPECT_FALSE(a->isVisible());
}

TEST_F(AlertViewTest, AnAlertShownWhileAnotherIsUpWaitsItsTurn) {
    auto first = make<AlertView>("First", std::nullopt, delegate, "OK");
    auto second = make<AlertView>("Second", std::nullopt, delegate, "OK");
    first->show();
    second->show();
    EXPECT_EQ(ui.alerts().size(), 1u);
    // A queued alert is not listed among the alerts on screen, which is why the count above stays
    // at one.
    EXPECT_TRUE(second->isQueued());
    ui.pressAlertButton(0);
    // Dismissing the first alert brings up the waiting one without another call to show.
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts()[0].title, "Second");
    EXPECT_EQ(ui.topAlert(), second);
}

TEST_F(AlertViewTest, LoginStyleHasAPlainAndASecureField) {
    auto a = make<AlertView>("Sign in", std::nullopt, nullptr, "Cancel", std::vector<std::string>{"OK"});
    a->setAlertViewStyle(os::AlertViewStyle::LoginAndPasswordInput);
    // This style supplies two fields, 0 for the login and 1 for the password. Index 2 gives null.
    ASSERT_NE(a->textFieldAtIndex(1), nullptr);
    EXPECT_FALSE(a->textFieldAtIndex(0)->isSecureTextEntry());
    EXPECT_TRUE(a->textFieldAtIndex(1)->isSecureTextEntry());
    EXPECT_EQ(a->textFieldAtIndex(2), nullptr);
}

// Sheets number their buttons as the caller builds them.
struct SheetCase {
    const char* name;
    // A factory and not a finished sheet, because the parameters are built before the fixture that
    // owns the delegate exists.
    std::function<os::Ref<ActionSheet>(const std::shared_ptr<AlertRecorder>&)> make;
    long cancel;
    std::vector<std::string> buttons;
};

// Combines the alert fixture's delegate and driver with the table of sheet cases.
class SheetIndexes : public AlertViewTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(SheetIndexes, ReportTheCancelIndexAndPressByIndex) {
    const auto& c = GetParam();
    auto sheet = c.make(delegate);
    sheet->showInView(window);
    EXPECT_EQ(sheet->cancelButtonIndex(), c.cancel);
    EXPECT_EQ(ui.actionSheetButtons(), c.buttons);
    EXPECT_TRUE(ui.pressActionSheetButton("Cancel"));
    // With cancel index 4 the first entry reads "clicked Sort By 4". A sheet that mixed up title
    // and position would report another number.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"clicked Sort By " + std::to_string(c.cancel),
                                                         "didDismiss Sort By " + std::to_string(c.cancel)}));
    EXPECT_FALSE(sheet->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SheetIndexes,
    ::testing::Values(
        SheetCase{"InitialiserPutsCancelLast",
                  [](const std::shared_ptr<AlertRecorder>& d) {
                      // The four other titles take 0 to 3 and the cancel button comes after them,
                      // at 4.
                      return make<ActionSheet>("Sort By", d, "Cancel", std::nullopt,
                                               std::vector<std::string>{"Price", "Distance", "Year", "Mileage"});
                  },
                  4, {"Price", "Distance", "Year", "Mileage", "Cancel"}},
        SheetCase{"CancelAddedFirst",
                  [](const std::shared_ptr<AlertRecorder>& d) {
                      auto s = make<ActionSheet>();
                      s->setTitle("Sort By");
                      s->setDelegate(d);
                      // The cancel index has to be set by hand here. The button is added to an
                      // empty sheet, so the returned index is 0.
                      s->setCancelButtonIndex(s->addButtonWithTitle("Cancel"));
                      for (auto t : {"Name", "Distance", "Rating"}) s->addButtonWithTitle(t);
                      return s;
                  },
                  0, {"Cancel", "Name", "Distance", "Rating"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
