/*
 * Declares the message screen together with the interface through which it hands its text on. One
 * object acts as view controller, text view delegate, alert delegate and view model delegate, so
 * typing, the alert's buttons and the loaded vehicle picture all come back to the same instance.
 * It shares ownership of its view model but refers weakly to its delegate, its outlets and the
 * alert, which others have to keep alive. Code that reads one of these must therefore expect null.
 */
#pragma once
// The in-app screen on which the shopper writes a text to a listing's dealer: the dealer's name
// as title, the vehicle (thumbnail, title, VIN, colour swatches) and an editable message prefilled
// by the view model. Sending tells the shopper the text continues in the device's messaging, closes
// the screen and hands the text to the delegate. Built from the nib "ZVMessengerViewController".
#include <optional>
#include <string>

#include "app/core/ZVOutlet.h"
#include "app/dealers/ZVMessengerViewModel.h"
#include "app/dealers/ZVMessengerViewModelDelegate.h"
#include "os/base/NotificationCenter.h"
#include "os/ui/AlertView.h"
#include "os/ui/TextViewDelegate.h"
#include "os/ui/ViewController.h"

namespace os {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
class TextView;
}  // namespace os

// Receives the text when the screen is left by sending. The screen stores its delegate weakly, so
// whoever implements this has to be owned elsewhere for as long as the callback is wanted.
class ZVMessengerViewControllerDelegate {
public:
    virtual ~ZVMessengerViewControllerDelegate() = default;
    // The text arrives by reference; an implementation that needs it after the call should take a
    // copy.
    virtual void messengerViewControllerDidExitWithMessage(const std::string& message) = 0;
};

struct ZVMessengerViewControllerConstants {
    static constexpr long kHandOffAlertTag = 45673;
};

class ZVMessengerViewController : public os::ViewController,
                                  public os::TextViewDelegate,
                                  public os::AlertViewDelegate,
                                  public ZVMessengerViewModelDelegate {
public:
    static constexpr const char* kNibName = "ZVMessengerViewController";
    static constexpr const char* kHandOffTitle = "Message Dealer";
    static constexpr const char* kHandOffMessage =
        "Our apologies, the in-app messaging is under development right now. You will be redirected to the native "
        "iOS messaging app to continue texting the dealer.";
    static void registerNib();
    // The screen from its nib, on the view model.
    static os::Ref<ZVMessengerViewController> createWithViewModel(os::Ref<ZVMessengerViewModel> viewModel);

    // Takes the reference by value, so a caller may move its own in; explicit keeps a view model
    // from turning into a screen by implicit conversion.
    explicit ZVMessengerViewController(os::Ref<ZVMessengerViewModel> viewModel);
    ~ZVMessengerViewController() override;

    const os::Ref<ZVMessengerViewModel>& viewModel() const { return viewModel_; }
    // Locks the weak reference: the result is null when no delegate was set or it has since been
    // destroyed, and otherwise keeps the delegate alive while the caller holds it.
    std::shared_ptr<ZVMessengerViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVMessengerViewControllerDelegate>& d) { delegate_ = d; }

    ZV_OUTLET(os::View, exteriorColorView, ExteriorColorView)
    ZV_OUTLET(os::View, interiorColorView, InteriorColorView)
    ZV_OUTLET(os::Label, vehicleTitleLabel, VehicleTitleLabel)
    ZV_OUTLET(os::Label, vinLabel, VinLabel)
    ZV_OUTLET(os::ImageView, vehicleImageView, VehicleImageView)
    ZV_OUTLET(os::TextView, messageView, MessageView)
    ZV_OUTLET(os::LayoutConstraint, messageViewHeightConstraint, MessageViewHeightConstraint)
    ZV_OUTLET(os::LayoutConstraint, messageViewBottomConstraint, MessageViewBottomConstraint)
    ZV_OUTLET(os::View, chatLogoView, ChatLogoView)
    ZV_OUTLET(os::Button, cancelInputButton, CancelInputButton)
    ZV_OUTLET(os::Button, sendButton, SendButton)

    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didPressCancelButton();
    void didPressCancelInputButton();
    void didPressSendMessageButton();
    void keyboardWillShow(const os::Notification& notification);
    void keyboardWillHide(const os::Notification& notification);
    void textViewDidChange(os::TextView& textView) override;
    void alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) override;
    // The image is a reference that can be null and the error is optional, so neither may be used
    // untested.
    void viewModelDidLoadVehicleImage(const os::Ref<ZVMessengerViewModel>& viewModel, const os::Ref<os::Image>& image,
                                      const std::optional<os::Error>& error) override;

    std::string className() const override { return "ZVMessengerViewController"; }

private:
    void layoutMessage();

    os::Ref<ZVMessengerViewModel> viewModel_;
    // Weak, so that a delegate which owns this screen does not form a cycle with it.
    std::weak_ptr<ZVMessengerViewControllerDelegate> delegate_;
    os::Weak<os::View> exteriorColorView_, interiorColorView_, chatLogoView_;
    os::Weak<os::Label> vehicleTitleLabel_, vinLabel_;
    os::Weak<os::ImageView> vehicleImageView_;
    os::Weak<os::TextView> messageView_;
    os::Weak<os::LayoutConstraint> messageViewHeightConstraint_, messageViewBottomConstraint_;
    os::Weak<os::Button> cancelInputButton_, sendButton_;
    // Strong references, unlike the two constraint outlets above: a constraint listed here stays
    // alive even when no view holds it.
    std::vector<os::Ref<os::LayoutConstraint>> nibConstraints_;
    // The hand-off alert (tag kHandOffAlertTag) while it is up.
    os::Weak<os::AlertView> handOffAlert_;
    bool observing_ = false;
};
