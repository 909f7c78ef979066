/*
 * Puts the help screen's buttons, labels and layout constraint under one controller that is also
 * the delegate type for the message and mail sheets, so the outcome of either sheet can be handed
 * back to this object. The views are held weakly and have to be owned elsewhere, so an outlet can
 * turn null while the controller lives. The calendar is held by value instead and starts out
 * empty. The screen stays in portrait and does not rotate.
 */
#pragma once
// The phone's live help: call, text or mail the advice desk. The desk is online from 8:00 to
// 16:59 "US/Pacific" every day; offline, calling and texting are disabled and mail stays.
#include <optional>

#include "os/text/Calendar.h"
#include "os/ui/MailComposeViewController.h"
#include "os/ui/MessageComposeViewController.h"
#include "os/ui/ViewController.h"

namespace os {
// Forward declarations are enough here because the header just names these types inside references
// and weak pointers; code that calls their methods needs their own headers.
class Button;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace os

class ZVLiveAdviceViewController : public os::ViewController,
                                   public os::MessageComposeViewControllerDelegate,
                                   public os::MailComposeViewControllerDelegate {
public:
    static constexpr const char* kPageName = "mobile_app_live_help";
    // These three constants are names to look a setting up by, not the numbers or the address
    // themselves.
    static constexpr const char* kPhoneSetting = "Live Advice Phone Number";
    static constexpr const char* kSMSSetting = "Live Advice SMS Number";
    static constexpr const char* kEmailSetting = "Live Advice Email Address";

    // Each outlet getter locks the weak pointer and returns a strong reference, or null once the
    // view is gone; keep the result in a local and test it before use. The setters do not keep a
    // view alive, so it must already have another owner when it is passed in.
    os::Ref<os::ImageView> liveHelpImage() const { return liveHelpImage_.lock(); }
    void setLiveHelpImage(const os::Ref<os::ImageView>& v) { liveHelpImage_ = v; }
    os::Ref<os::Button> callButton() const { return callButton_.lock(); }
    void setCallButton(const os::Ref<os::Button>& v) { callButton_ = v; }
    os::Ref<os::Button> textButton() const { return textButton_.lock(); }
    void setTextButton(const os::Ref<os::Button>& v) { textButton_ = v; }
    os::Ref<os::Button> emailButton() const { return emailButton_.lock(); }
    void setEmailButton(const os::Ref<os::Button>& v) { emailButton_ = v; }
    os::Ref<os::Label> availabilityLabel() const { return availabilityLabel_.lock(); }
    void setAvailabilityLabel(const os::Ref<os::Label>& v) { availabilityLabel_ = v; }
    os::Ref<os::Label> statusLabel() const { return statusLabel_.lock(); }
    void setStatusLabel(const os::Ref<os::Label>& v) { statusLabel_ = v; }
    os::Ref<os::LayoutConstraint> statusLabelConstraint() const { return statusLabelConstraint_.lock(); }
    void setStatusLabelConstraint(const os::Ref<os::LayoutConstraint>& v) { statusLabelConstraint_ = v; }
    // Returned by reference and possibly empty: test it before use, and do not keep the reference
    // longer than the controller.
    const std::optional<os::Calendar>& calendar() const { return calendar_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool liveAdviceOnline() const;
    void configureOnlineView();
    void configureOfflineView();
    void callLiveAdvice();
    void textLiveAdvice();
    void emailLiveAdvice();
    void close();
    void messageComposeViewControllerDidFinishWithResult(os::MessageComposeViewController& controller,
                                                         os::MessageComposeResult result) override;
    // Unlike the message sheet, the mail sheet passes an optional error beside its result, so test
    // that before reading it.
    void mailComposeControllerDidFinishWithResult(os::MailComposeViewController& controller, os::MailComposeResult result,
                                                  std::optional<os::Error> error) override;
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    // The scene "LiveAdviceViewController" of "iPhone_Flexible".
    static void registerScene();

    std::string className() const override { return "ZVLiveAdviceViewController"; }

private:
    os::Weak<os::ImageView> liveHelpImage_;
    os::Weak<os::Button> callButton_;
    os::Weak<os::Button> textButton_;
    os::Weak<os::Button> emailButton_;
    os::Weak<os::Label> availabilityLabel_;
    os::Weak<os::Label> statusLabel_;
    os::Weak<os::LayoutConstraint> statusLabelConstraint_;
    std::optional<os::Calendar> calendar_;
};
