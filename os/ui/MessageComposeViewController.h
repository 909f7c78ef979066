#pragma once
// The text-message composer: a modal screen showing its recipients and body; it reports one
// result (cancelled, sent, failed) to its delegate, chosen by the user's buttons or by a test. The
// user's edits to the body are kept: body() is the text as it stands. No text leaves the device: a
// sent message is written to the outbox (Outbox); one that cannot be written there is reported as
// Failed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/ui/ViewController.h"

namespace os {

class Label;
class TextView;
class TextViewDelegate;
class MessageComposeViewController;

enum class MessageComposeResult { Cancelled = 0, Sent = 1, Failed = 2 };

class MessageComposeViewControllerDelegate {
public:
    virtual ~MessageComposeViewControllerDelegate() = default;
    // The presenter dismisses the composer.
    virtual void messageComposeViewControllerDidFinishWithResult(MessageComposeViewController& controller,
                                                                 MessageComposeResult result) = 0;
};

class MessageComposeViewController : public ViewController {
public:
    MessageComposeViewController();

    // Whether the device can send texts (Telephony); true unless a test says otherwise.
    static bool canSendText();
    static void setCanSendText(bool on);

    Weak<MessageComposeViewControllerDelegate> messageComposeDelegate() const { return delegate_; }
    void setMessageComposeDelegate(const Ref<MessageComposeViewControllerDelegate>& d) { delegate_ = d; }

    const std::vector<std::string>& recipients() const { return recipients_; }
    void setRecipients(std::vector<std::string> recipients);
    // Unset (nullopt) apart from the empty text.
    const std::optional<std::string>& body() const { return body_; }
    void setBody(std::optional<std::string> body);

    // Reports the result to the delegate once; later calls are ignored.
    void finishWithResult(MessageComposeResult result);
    std::optional<MessageComposeResult> result() const { return result_; }
    // The outbox file of the sent message; nullopt until then.
    const std::optional<std::string>& outboxPath() const { return outboxPath_; }
    bool isFinished() const { return result_.has_value(); }

    void loadView() override;

private:
    void refreshView();

    Weak<MessageComposeViewControllerDelegate> delegate_;
    std::vector<std::string> recipients_;
    std::optional<std::string> body_;
    std::optional<MessageComposeResult> result_;
    std::optional<std::string> outboxPath_;
    Ref<Label> toLabel_;
    Ref<TextView> bodyField_;
    std::shared_ptr<TextViewDelegate> bodyEdits_;
};

}  // namespace os
