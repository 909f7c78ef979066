/*
 * Builds the composer's screen and settles it with one stored result. The setters push recipients
 * and body into the widgets through refreshView, while the user's typing flows the other way into
 * body_. The buttons lead to finishWithResult, which attempts the outbox write for a send, stores
 * the result and calls the delegate last.
 */
#include "os/ui/MessageComposeViewController.h"

#include <algorithm>

#include "os/device/Telephony.h"
#include "os/ui/Button.h"
#include "os/ui/ComposeSheet.h"
#include "os/ui/Label.h"
#include "os/ui/Outbox.h"
#include "os/ui/TextView.h"
#include "os/ui/View.h"

namespace os {

MessageComposeViewController::MessageComposeViewController() {
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    setTitle("New Message");
}

bool MessageComposeViewController::canSendText() { return Telephony::sharedInstance()->canSendTexts(); }
void MessageComposeViewController::setCanSendText(bool on) { Telephony::sharedInstance()->setCanSendTexts(on); }

void MessageComposeViewController::setRecipients(std::vector<std::string> recipients) {
    recipients_ = std::move(recipients);
    refreshView();
}

void MessageComposeViewController::setBody(std::optional<std::string> body) {
    body_ = std::move(body);
    refreshView();
}

void MessageComposeViewController::finishWithResult(MessageComposeResult result) {
    // The first result wins: a second press of Send writes no second outbox file and does not call
    // the delegate again.
    if (result_) return;
    if (result == MessageComposeResult::Sent) {
        outboxPath_ = Outbox::writeText(recipients_, body_.value_or(""));
        // Downgraded before it is stored, so result() and the delegate agree on Failed.
        if (!outboxPath_) result = MessageComposeResult::Failed;
    }
    result_ = result;
    if (auto d = delegate_.lock()) d->messageComposeViewControllerDidFinishWithResult(*this, result);
}

void MessageComposeViewController::loadView() {
    ViewController::loadView();
    auto root = viewIfLoaded();
    root->setBackgroundColor(Color::white());
    const double w = root->bounds().size.width;
    const double h = root->bounds().size.height;
    Weak<MessageComposeViewController> weakSelf = self<MessageComposeViewController>();

    auto barButton = [&](const std::string& title, double x, MessageComposeResult result) {
        root->addSubview(composesheet::barButton(title, x, this, [weakSelf, result] {
            if (auto s = weakSelf.lock()) s->finishWithResult(result);
        }));
    };
    barButton("Cancel", 4, MessageComposeResult::Cancelled);
    barButton("Send", w - 74, MessageComposeResult::Sent);

    toLabel_ = make<Label>(Rect(10, 70, w - 20, 30));
    root->addSubview(toLabel_);
    // Leaves 10 points below the field: a root 480 high gives a height of 370. One shorter than
    // 110 gives 0, not a negative height.
    bodyField_ = make<TextView>(Rect(10, 100, w - 20, std::max(0.0, h - 110)));
    bodyField_->setEditable(true);
    composesheet::styleBody(*bodyField_);
    bodyEdits_ = composesheet::forwardEdits(*bodyField_, [weakSelf](const std::string& text) {
        // Writes body_ directly, since setBody would set the field's text again in the middle of
        // an edit.
        if (auto s = weakSelf.lock()) s->body_ = text;
    });
    root->addSubview(bodyField_);
    refreshView();
}

void MessageComposeViewController::refreshView() {
    // Before the view is loaded the setters only store their values; loadView's closing call shows
    // them.
    if (!toLabel_) return;
    toLabel_->setText("To: " + composesheet::joined(recipients_));
    bodyField_->setText(body_.value_or(""));
}

}  // namespace os
