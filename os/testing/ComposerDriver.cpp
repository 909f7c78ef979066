/*
 * Lets a test act on the mail, message, contact and share sheets as a user would. Each action
 * looks its sheet up anew, returns false when there is none or it has already finished, and after
 * a successful step calls finishTransitions() so that the caller meets a settled screen. Share
 * rows are found by walking the sheet's view tree for buttons and comparing their texts.
 */
#include "os/testing/ComposerDriver.h"

#include "os/testing/UIDriver.h"
#include "os/ui/Button.h"

namespace {

// The sheet's rows: its buttons, top to bottom.
void collectShareButtons(const os::Ref<os::View>& view, std::vector<os::Ref<os::Button>>& out) {
    // A hidden view cuts off its whole subtree. The walk is depth first, so the result follows
    // subview order.
    if (!view || view->isHidden()) return;
    if (auto button = std::dynamic_pointer_cast<os::Button>(view)) out.push_back(button);
    for (const auto& sub : view->subviews()) collectShareButtons(sub, out);
}

std::vector<os::Ref<os::Button>> shareButtonsOf(const os::Ref<os::ActivityViewController>& sheet) {
    std::vector<os::Ref<os::Button>> out;
    if (sheet) collectShareButtons(sheet->view(), out);
    return out;
}

}  // namespace

namespace os::testing {

std::vector<Ref<ViewController>> ComposerDriver::presentationChain() const {
    std::vector<Ref<ViewController>> chain;
    auto c = ui_.rootViewController();
    // The root itself is not included: a root presenting A, which presents B, gives [A, B]. The
    // bound of 64 ends the walk should the controllers form a loop.
    for (int guard = 0; c && guard < 64; ++guard) {
        auto p = c->presentedViewController();
        if (!p || p == c) break;
        chain.push_back(p);
        c = p;
    }
    return chain;
}

bool ComposerDriver::finishMail(MailComposeResult result, std::optional<Error> error) {
    auto composer = mailComposer();
    if (!composer || composer->isFinished()) return false;
    composer->finishWithResult(result, std::move(error));
    ui_.finishTransitions();
    return true;
}

bool ComposerDriver::finishMessage(MessageComposeResult result) {
    auto composer = messageComposer();
    if (!composer || composer->isFinished()) return false;
    composer->finishWithResult(result);
    ui_.finishTransitions();
    return true;
}

bool ComposerDriver::pickContact(std::size_t index) {
    auto picker = contactPicker();
    // The pick comes last in the condition, so it is tried only on an open picker, and a refused
    // index returns false.
    if (!picker || picker->isFinished() || !picker->pickPersonAtIndex(index)) return false;
    ui_.finishTransitions();
    return true;
}

bool ComposerDriver::cancelContactPicker() {
    auto picker = contactPicker();
    if (!picker || picker->isFinished()) return false;
    picker->cancel();
    ui_.finishTransitions();
    return true;
}

std::vector<std::string> ComposerDriver::shareItems() const {
    auto sheet = shareSheet();
    return sheet ? sheet->activityItems() : std::vector<std::string>{};
}

std::vector<std::string> ComposerDriver::shareActivityTitles() const {
    std::vector<std::string> titles;
    for (const auto& button : shareButtonsOf(shareSheet())) titles.push_back(UIDriver::textOf(button));
    return titles;
}

bool ComposerDriver::chooseShareActivity(const std::string& title) {
    auto sheet = shareSheet();
    if (!sheet || sheet->isFinished()) return false;
    for (const auto& button : shareButtonsOf(sheet)) {
        // With equal titles the first row is the one tapped.
        if (UIDriver::textOf(button) != title) continue;
        // Goes through a tap instead of finishing the sheet directly, so a row that cannot be
        // reached is noticed.
        ui_.tap(button);
        if (!sheet->isFinished()) return false;  // covered: the tap did not reach the row
        ui_.finishTransitions();
        return true;
    }
    return false;
}

}  // namespace os::testing
