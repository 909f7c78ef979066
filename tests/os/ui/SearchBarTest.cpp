/*
 * Checks what a search bar tells its delegate and which subviews it is built from. One test plays
 * a whole editing session, mixing typed text, text set from code, the return key and the cancel
 * button, and compares the log with the expected order. The other walks the direct subviews and
 * counts them by kind.
 */
#include "os/ui/SearchBar.h"

#include <gtest/gtest.h>

#include "os/ui/Button.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/TextField.h"
#include "os/ui/Window.h"

namespace {

using os::Rect;

class Recorder : public os::SearchBarDelegate {
public:
    std::vector<std::string> calls;
    void searchBarTextDidBeginEditing(os::SearchBar&) override { calls.push_back("begin"); }
    void searchBarTextDidChange(os::SearchBar&, const std::string& t) override { calls.push_back("change " + t); }
    void searchBarSearchButtonClicked(os::SearchBar&) override { calls.push_back("search"); }
    void searchBarCancelButtonClicked(os::SearchBar&) override { calls.push_back("cancel"); }
    void searchBarTextDidEndEditing(os::SearchBar&) override { calls.push_back("end"); }
    void searchBarSelectedScopeButtonIndexDidChange(os::SearchBar&, long i) override {
        calls.push_back("scope " + std::to_string(i));
    }
};

TEST(SearchBar, TextChangesFromUserAndCodeSearchAndCancel) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    auto bar = os::make<os::SearchBar>(Rect(0, 0, 320, 44));
    window->addSubview(bar);
    auto delegate = std::make_shared<Recorder>();
    bar->setDelegate(delegate);
    bar->setShowsCancelButton(true);
    // Gives the cancel button its frame, which the tap further down needs to find its centre.
    bar->layoutIfNeeded();
    ASSERT_TRUE(bar->becomeFirstResponder());
    bar->searchField()->insertText("a");
    bar->searchField()->insertText("b");
    // Text set from code is reported like typing, as a single change carrying the complete new
    // text.
    bar->setText("abc");
    bar->searchField()->pressReturn();
    // The centre is in the button's own coordinates; converting to a null view yields the window
    // point that tap expects.
    window->tap(bar->cancelButton()->convertPointToView(bar->cancelButton()->bounds().center(), nullptr));
    bar->resignFirstResponder();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "change a", "change ab", "change abc", "search",
                                                         "cancel", "end"}));
}

TEST(SearchBar, PrivateSubviewsAreFindableByClass) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    auto bar = os::make<os::SearchBar>(Rect(0, 0, 320, 88));
    window->addSubview(bar);
    bar->setScopeButtonTitles({"New", "Used"});
    bar->setShowsScopeBar(true);
    int backgrounds = 0, scopeBars = 0, buttons = 0;
    for (const auto& v : bar->subviews()) {
        // The background is matched by its class name as a string, so the test needs no access to
        // its type.
        if (v->className() == "UISearchBarBackground") ++backgrounds;
        // typeid compares the exact dynamic type, so a subclass of the segmented control would not
        // be counted.
        if (typeid(*v) == typeid(os::SegmentedControl)) ++scopeBars;
        if (os::isKindOf<os::Button>(v)) ++buttons;
    }
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(scopeBars, 1);
    EXPECT_EQ(buttons, 1);
    // The first scope is selected without being set.
    EXPECT_EQ(bar->selectedScopeButtonIndex(), 0);
}

}  // namespace
