/*
 * Shows a mail draft as header rows over an editable body and turns the user's choice into one
 * result. The setters store their value and call refreshView(), which copies the whole draft into
 * the views once loadView() has built them. Edits travel the other way, from the text view into
 * body_. The bar buttons end in finishWithResult(), which writes a sent message to the outbox
 * before telling the delegate.
 */
#include "os/ui/MailComposeViewController.h"

#include <atomic>

#include "os/base/Singleton.h"
#include "os/ui/Button.h"
#include "os/ui/ComposeSheet.h"
#include "os/ui/HTMLDocument.h"
#include "os/ui/Label.h"
#include "os/ui/Outbox.h"
#include "os/ui/TextView.h"
#include "os/ui/View.h"

namespace os {

namespace {

std::atomic<bool> gCanSendMail{true};

constexpr double kFirstRowY = 70;
constexpr double kRowHeight = 30;

// Runs during static initialization, so the reset is registered before any composer is used. It
// puts the flag back to true after a test has cleared it.
const bool gResetRegistered = [] {
    registerSingletonReset("MailComposeViewController.canSendMail", [] { gCanSendMail = true; });
    return true;
}();

// The body's text view, under the class name the platform's composer gives it.
class ComposeBodyField : public TextView {
public:
    using TextView::TextView;
    std::string className() const override { return MailComposeViewController::kBodyFieldClassName; }
    // Follows the editable flag, so making the body read-only also stops it from taking focus.
    bool canBecomeFirstResponder() const override { return isEditable(); }
};

}  // namespace

MailComposeViewController::MailComposeViewController() {
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    setTitle("New Message");
}

bool MailComposeViewController::canSendMail() { return gCanSendMail; }
void MailComposeViewController::setCanSendMail(bool on) { gCanSendMail = on; }

// The screen title follows the subject, and clearing the subject brings back "New Message".
void MailComposeViewController::setSubject(std::string subject) {
    subject_ = std::move(subject);
    setTitle(subject_.empty() ? "New Message" : subject_);
    refreshView();
}

void MailComposeViewController::setToRecipients(std::vector<std::string> to) {
    to_ = std::move(to);
    refreshView();
}

void MailComposeViewController::setCcRecipients(std::vector<std::string> cc) {
    cc_ = std::move(cc);
    refreshView();
}

void MailComposeViewController::setBccRecipients(std::vector<std::string> bcc) {
    bcc_ = std::move(bcc);
    refreshView();
}

// The body is kept as given, markup included; only refreshView() turns HTML into text.
// messageBody() therefore returns the original markup until the user edits.
void MailComposeViewController::setMessageBodyIsHTML(std::string body, bool isHTML) {
    body_ = std::move(body);
    bodyIsHTML_ = isHTML;
    refreshView();
}

void MailComposeViewController::addAttachmentDataMimeTypeFileName(Data data, std::string mimeType, std::string fileName) {
    attachments_.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
    refreshView();
}

// Sent is only a request here: the outbox write decides whether it stands or becomes Failed. The
// attachments are copied for the write, so attachments() still returns them afterwards.
void MailComposeViewController::finishWithResult(MailComposeResult result, std::optional<Error> error) {
    if (result_) return;
    if (result == MailComposeResult::Sent) {
        std::vector<Outbox::Attachment> files;
        for (const auto& a : attachments_) files.push_back({a.data, a.mimeType, a.fileName});
        Error failure;
        outboxPath_ = Outbox::writeMail({to_, cc_, bcc_, subject_, body_, bodyIsHTML_, std::move(files)}, &failure);
        if (!outboxPath_) {
            result = MailComposeResult::Failed;
            error = failure;
        }
    }
    // Recorded before the delegate is called, so a delegate that calls finishWithResult() again
    // returns at the first line, and one that reads result() sees the final value.
    result_ = result;
    if (result == MailComposeResult::Failed) {
        // Reached without an error only when the caller passed Failed and gave none; a failed
        // outbox write has already filled it in.
        if (!error) error = Error("MFMailComposeErrorDomain", 1, {{kLocalizedDescriptionKey, Value("The message could not be sent.")}});
    } else {
        // Drops an error passed along with a result other than Failed, which keeps the delegate's
        // promise that an error means failure.
        error.reset();
    }
    // The delegate is held weakly. If it is gone, the result is still stored and can be read
    // through result().
    if (auto d = delegate_.lock()) d->mailComposeControllerDidFinishWithResult(*this, result, std::move(error));
}

void MailComposeViewController::loadView() {
    ViewController::loadView();
    auto root = viewIfLoaded();
    root->setBackgroundColor(Color::white());
    const double w = root->bounds().size.width;
    // The button and edit handlers live in views that this controller owns. A strong reference in
    // them would form a cycle and keep the controller alive.
    Weak<MailComposeViewController> weakSelf = self<MailComposeViewController>();

    auto barButton = [&](const std::string& title, double x, MailComposeResult result) {
        root->addSubview(composesheet::barButton(title, x, this, [weakSelf, result] {
            if (auto s = weakSelf.lock()) s->finishWithResult(result);
        }));
    };
    // Positions come from the root's width at load time: for a width of 320, Save starts at 125
    // and Send at 246.
    barButton("Cancel", 4, MailComposeResult::Cancelled);
    barButton("Save", w / 2 - 35, MailComposeResult::Saved);
    barButton("Send", w - 74, MailComposeResult::Sent);

    // The labels start at y 0 with only their x, width and height settled; refreshView() gives the
    // shown ones their row.
    for (auto* l : {&toLabel_, &ccLabel_, &bccLabel_, &subjectLabel_, &attachmentLabel_}) {
        *l = make<Label>(Rect(10, 0, w - 20, kRowHeight));
        root->addSubview(*l);
    }
    bodyField_ = make<ComposeBodyField>(Rect(10, 0, w - 20, 0));
    bodyField_->setEditable(true);
    composesheet::styleBody(*bodyField_);
    // Typing updates the draft without calling refreshView(), so the text view is not rewritten
    // under the user's cursor.
    bodyEdits_ = composesheet::forwardEdits(*bodyField_, [weakSelf](const std::string& text) {
        if (auto s = weakSelf.lock()) {
            s->body_ = text;
            s->bodyIsHTML_ = false;  // what the user sees and edits is text
        }
    });
    root->addSubview(bodyField_);
    refreshView();
}

// The header rows from the top bar down; the Cc and Bcc rows take room only when they have
// recipients, and the body fills what is left.
void MailComposeViewController::refreshView() {
    // Before loadView() there are no views to fill. The setters may be called that early, because
    // loadView() ends with a refresh that picks up everything stored.
    if (!bodyField_) return;
    std::vector<std::string> names;
    for (const auto& a : attachments_) names.push_back(a.fileName);
    const struct {
        Ref<Label> label;
        bool shown;
        std::string text;
    } rows[] = {
        {toLabel_, true, "To: " + composesheet::joined(to_)},
        {ccLabel_, !cc_.empty(), "Cc: " + composesheet::joined(cc_)},
        {bccLabel_, !bcc_.empty(), "Bcc: " + composesheet::joined(bcc_)},
        {subjectLabel_, true, "Subject: " + subject_},
        {attachmentLabel_, !names.empty(), "Attached: " + composesheet::joined(names)},
    };
    // y moves down only for shown rows. With just To and Subject they sit at 70 and 100 and the
    // body starts at 130; adding a Cc recipient moves Subject to 100 + 30 = 130 and the body to
    // 160.
    double y = kFirstRowY;
    for (const auto& row : rows) {
        row.label->setHidden(!row.shown);
        row.label->setText(row.shown ? row.text : "");
        if (!row.shown) continue;
        Rect frame = row.label->frame();
        frame.origin.y = y;
        row.label->setFrame(frame);
        y += kRowHeight;
    }
    Rect body = bodyField_->frame();
    body.origin.y = y;
    // Leaves 10 points below the body: a view 480 high with the body at 130 gives 340. The clamp
    // keeps the height from going negative when the rows fill a short view.
    body.size.height = std::max(0.0, viewIfLoaded()->bounds().size.height - y - 10);
    bodyField_->setFrame(body);
    bodyField_->setText(bodyIsHTML_ ? HTMLDocument::parse(body_).text() : body_);
}

}  // namespace os
