#pragma once
// The mail composer: a modal screen that shows what it was given (recipients, subject, body,
// attachments; the Cc and Bcc lines only when they have recipients) and reports one result to its
// delegate. The user's edits to the body are kept: messageBody() is the text as it stands (an edited
// HTML body becomes plain text). An HTML body shows as its text, not its markup. The result comes
// from the user's buttons on the screen, or from a test through finishWithResult(). No mail leaves
// the device: a sent message is written to the outbox (Outbox), and a message that cannot be
// written there is reported as Failed with the reason.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Value.h"
#include "os/ui/ViewController.h"

namespace os {

class Button;
class Label;
class TextView;
class TextViewDelegate;
class MailComposeViewController;

enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

struct MailAttachment {
    Data data;
    std::string mimeType;
    std::string fileName;
};

class MailComposeViewControllerDelegate {
public:
    virtual ~MailComposeViewControllerDelegate() = default;
    // The error is set only for Failed. The presenter dismisses the composer.
    virtual void mailComposeControllerDidFinishWithResult(MailComposeViewController& controller,
                                                          MailComposeResult result,
                                                          std::optional<Error> error) = 0;
};

class MailComposeViewController : public ViewController {
public:
    // The class name of the body's text view, which can become first responder.
    static constexpr const char* kBodyFieldClassName = "MFComposeBodyField";

    MailComposeViewController();

    // Whether the device has a mail account; true unless a test says otherwise.
    static bool canSendMail();
    static void setCanSendMail(bool on);

    Weak<MailComposeViewControllerDelegate> mailComposeDelegate() const { return delegate_; }
    void setMailComposeDelegate(const Ref<MailComposeViewControllerDelegate>& d) { delegate_ = d; }

    const std::string& subject() const { return subject_; }
    void setSubject(std::string subject);
    const std::vector<std::string>& toRecipients() const { return to_; }
    void setToRecipients(std::vector<std::string> to);
    const std::vector<std::string>& ccRecipients() const { return cc_; }
    void setCcRecipients(std::vector<std::string> cc);
    const std::vector<std::string>& bccRecipients() const { return bcc_; }
    void setBccRecipients(std::vector<std::string> bcc);
    const std::string& messageBody() const { return body_; }
    bool isBodyHTML() const { return bodyIsHTML_; }
    void setMessageBodyIsHTML(std::string body, bool isHTML);
    const std::vector<MailAttachment>& attachments() const { return attachments_; }
    void addAttachmentDataMimeTypeFileName(Data data, std::string mimeType, std::string fileName);

    // Reports the result to the delegate once; later calls are ignored. A failure without an
    // error gets a generic one, so the delegate always has one to show.
    void finishWithResult(MailComposeResult result, std::optional<Error> error = std::nullopt);
    std::optional<MailComposeResult> result() const { return result_; }
    // The outbox file of the sent message; nullopt until then.
    const std::optional<std::string>& outboxPath() const { return outboxPath_; }
    bool isFinished() const { return result_.has_value(); }

    void loadView() override;

    Ref<TextView> bodyField() const { return bodyField_; }

private:
    void refreshView();

    Weak<MailComposeViewControllerDelegate> delegate_;
    std::string subject_;
    std::vector<std::string> to_, cc_, bcc_;
    std::string body_;
    bool bodyIsHTML_ = false;
    std::vector<MailAttachment> attachments_;
    std::optional<MailComposeResult> result_;
    std::optional<std::string> outboxPath_;
    Ref<Label> toLabel_;
    Ref<Label> ccLabel_;
    Ref<Label> bccLabel_;
    Ref<Label> subjectLabel_;
    Ref<Label> attachmentLabel_;
    Ref<TextView> bodyField_;
    std::shared_ptr<TextViewDelegate> bodyEdits_;
};

}  // namespace os
