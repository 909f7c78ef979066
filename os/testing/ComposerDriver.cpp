#include "os/testing/ComposerDriver.h"

#include "os/testing/UIDriver.h"

namespace os::testing {

std::vector<Ref<ViewController>> ComposerDriver::presentationChain() const {
    std::vector<Ref<ViewController>> chain;
    auto c = ui_.rootViewController();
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

}  // namespace os::testing
