#include "os/ui/MailComposeViewController.h"

#include <atomic>

#include "os/base/Singleton.h"
#include "os/ui/Button.h"
#include "os/ui/ComposeSheet.h"
#include "os/ui/Label.h"
#include "os/ui/TextView.h"
#include "os/ui/View.h"

namespace os {

namespace {

std::atomic<bool> gCanSendMail{true};

const bool gResetRegistered = [] {
    registerSingletonReset("MailComposeViewController.canSendMail", [] { gCanSendMail = true; });
    return true;
}();

// The body's text view, under the class name the platform's composer gives it.
class ComposeBodyField : public TextView {
public:
    using TextView::TextView;
    std::string className() const override { return MailComposeViewController::kBodyFieldClassName; }
    bool canBecomeFirstResponder() const override { return isEditable(); }
};

}  // namespace

MailComposeViewController::MailComposeViewController() {
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    setTitle("New Message");
}

bool MailComposeViewController::canSendMail() { return gCanSendMail; }
void MailComposeViewController::setCanSendMail(bool on) { gCanSendMail = on; }

void MailComposeViewController::setSubject(std::string subject) {
    subject_ = std::move(subject);
    setTitle(subject_.empty() ? "New Message" : subject_);
    refreshView();
}

void MailComposeViewController::setToRecipients(std::vector<std::string> to) {
    to_ = std::move(to);
    refreshView();
}

void MailComposeViewController::setMessageBodyIsHTML(std::string body, bool isHTML) {
    body_ = std::move(body);
    bodyIsHTML_ = isHTML;
    refreshView();
}

void MailComposeViewController::addAttachmentDataMimeTypeFileName(Data data, std::string mimeType, std::string fileName) {
    attachments_.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
    refreshView();
}

void MailComposeViewController::finishWithResult(MailComposeResult result, std::optional<Error> error) {
    if (result_) return;
    result_ = result;
    if (result == MailComposeResult::Failed) {
        if (!error) error = Error("MFMailComposeErrorDomain", 1, {{kLocalizedDescriptionKey, Value("The message could not be sent.")}});
    } else {
        error.reset();
    }
    if (auto d = delegate_.lock()) d->mailComposeControllerDidFinishWithResult(*this, result, std::move(error));
}

void MailComposeViewController::loadView() {
    ViewController::loadView();
    auto root = viewIfLoaded();
    root->setBackgroundColor(Color::white());
    const double w = root->bounds().size.width;
    const double h = root->bounds().size.height;
    Weak<MailComposeViewController> weakSelf = self<MailComposeViewController>();

    auto barButton = [&](const std::string& title, double x, MailComposeResult result) {
        root->addSubview(composesheet::barButton(title, x, this, [weakSelf, result] {
            if (auto s = weakSelf.lock()) s->finishWithResult(result);
        }));
    };
    barButton("Cancel", 4, MailComposeResult::Cancelled);
    barButton("Save", w / 2 - 35, MailComposeResult::Saved);
    barButton("Send", w - 74, MailComposeResult::Sent);

    toLabel_ = make<Label>(Rect(10, 70, w - 20, 30));
    subjectLabel_ = make<Label>(Rect(10, 100, w - 20, 30));
    attachmentLabel_ = make<Label>(Rect(10, 130, w - 20, 30));
    for (auto& l : {toLabel_, subjectLabel_, attachmentLabel_}) root->addSubview(l);
    bodyField_ = make<ComposeBodyField>(Rect(10, 160, w - 20, std::max(0.0, h - 170)));
    bodyField_->setEditable(true);
    root->addSubview(bodyField_);
    refreshView();
}

void MailComposeViewController::refreshView() {
    if (!bodyField_) return;
    toLabel_->setText("To: " + composesheet::joined(to_));
    subjectLabel_->setText("Subject: " + subject_);
    std::vector<std::string> names;
    for (const auto& a : attachments_) names.push_back(a.fileName);
    attachmentLabel_->setText(names.empty() ? "" : "Attached: " + composesheet::joined(names));
    bodyField_->setText(body_);
}

}  // namespace os
