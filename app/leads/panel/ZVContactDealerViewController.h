#pragma once
// The contact-dealer panel embedded in the listing detail: the dealer's name and stars, a short
// offer text and one main button, laid out for a listing without a guaranteed price, with one
// still locked or with one unlocked (then with a way to its certificate). Each listing set and
// each appearance first asks the texting service whether the dealer can be texted. Its actions
// call, mail or text the dealer, open the lead forms and the certificate, and keep the lead and
// unlock records after a sent text. Scene "ContactDealerViewController" of "iPhone_Flexible".
#include <optional>
#include <string>

#include "app/core/ZVOutlet.h"
#include "app/dealers/messenger/ZVMessengerViewController.h"
#include "app/listings/detail/ZVContactDealerPanel.h"
#include "os/ui/AlertView.h"
#include "os/ui/MailComposeViewController.h"
#include "os/ui/MessageComposeViewController.h"
#include "os/ui/ViewController.h"

namespace os {
class ActivityIndicatorView;
class Button;
class GestureRecognizer;
class Label;
class LayoutConstraint;
}  // namespace os

class ZVTalkrowSMSRepository;
class ZVVehicleInventory;

class ZVContactDealerViewController : public os::ViewController,
                                      public ZVContactDealerPanel,
                                      public os::MessageComposeViewControllerDelegate,
                                      public os::MailComposeViewControllerDelegate,
                                      public os::AlertViewDelegate,
                                      public ZVMessengerViewControllerDelegate {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "ContactDealerViewController";
    static constexpr const char* kZVIsTextToDealerToolTipShownKey = "kZVIsTextToDealerToolTipShownKey";
    static constexpr const char* kUnlockPriceToolTipKeyPrefix = "kZVShowUnlockPriceToolTip-";
    static void registerScene();
    // The certificate page of a listing on the selected environment.
    static std::string certificateURLForInventory(const ZVVehicleInventory& inventory);
    // "tel:" and the digits of a phone text (one leading "+" kept); none without digits.
    static std::optional<std::string> dialStringForPhone(const std::string& phone);

    ZV_OUTLET(os::Label, dealAnchorLabel, DealAnchorLabel)
    ZV_OUTLET(os::Label, dealerNameLabel, DealerNameLabel)
    ZV_OUTLET(os::Label, starRatingLabel, StarRatingLabel)
    ZV_OUTLET(os::Button, viewCertificateButton, ViewCertificateButton)
    ZV_OUTLET(os::Label, detailLabel, DetailLabel)
    ZV_OUTLET(os::Button, contactButton, ContactButton)
    ZV_OUTLET(os::Label, disclaimerLabel, DisclaimerLabel)
    ZV_OUTLET(os::LayoutConstraint, dealerLabelLeadingConstraint, DealerLabelLeadingConstraint)
    ZV_OUTLET(os::LayoutConstraint, viewCertificateButtonHeightConstraint, ViewCertificateButtonHeightConstraint)
    ZV_OUTLET(os::LayoutConstraint, dealAnchorLabelHorizontalConstraint, DealAnchorLabelHorizontalConstraint)
    ZV_OUTLET(os::LayoutConstraint, dealAnchorLabelWidthConstraint, DealAnchorLabelWidthConstraint)
    ZV_OUTLET(os::View, loadingView, LoadingView)
    ZV_OUTLET(os::ActivityIndicatorView, activityIndicator, ActivityIndicator)

    const os::Ref<ZVVehicleInventory>& inventory() const { return inventory_; }
    os::Ref<ZVInventoryDetailViewController> inventoryDetailViewController() const { return detail_.lock(); }
    os::Ref<ZVTalkrowSMSRepository> talkrowRepository();
    void setTalkrowRepository(os::Ref<ZVTalkrowSMSRepository> r) { talkrowRepository_ = std::move(r); }
    bool inventorySupportsTalkrow() const;
    const os::Ref<os::View>& toolTipView() const { return toolTipView_; }
    const os::Ref<os::View>& unlockedTooltip() const { return unlockedTooltip_; }

    // ZVContactDealerPanel
    void setInventoryDetailViewController(const os::Ref<ZVInventoryDetailViewController>& detail) override {
        detail_ = detail;
    }
    void setInventory(const os::Ref<ZVVehicleInventory>& inventory) override;
    void setupDealerReviewsWithRatingCount(const std::string& stars, long count) override;

    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Actions
    void contactDealerWithOptions();
    void textDealer();
    void textDealerViaInternalMessenger();
    void showLeadForm();
    void showSecondGoLeadForm();
    void viewCertificate();
    void callDealerWithPhoneNumber(const std::string& url);
    void emailDealer();
    void dismissTooltipView();
    void dismissUnlockedTooltipView();
    void messengerViewControllerDidExitWithMessage(const std::string& message) override;
    void alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) override;
    void mailComposeControllerDidFinishWithResult(os::MailComposeViewController& controller,
                                                  os::MailComposeResult result,
                                                  std::optional<os::Error> error) override;
    void messageComposeViewControllerDidFinishWithResult(os::MessageComposeViewController& controller,
                                                         os::MessageComposeResult result) override;

    std::string className() const override { return "ZVContactDealerViewController"; }

private:
    enum class Action { ContactWithOptions, Text, TextViaMessenger, LeadForm, SecondGoLeadForm };
    void buildView();
    void layoutPanel();
    double widthForDetail(double beside, double full, double top, double height, bool certificate) const;
    void lookup();
    void chooseLayout();
    void regularLayout();
    void lockedLayout();
    void unlockedLayout();
    void textingButton();
    void setMainButton(const std::string& title, Action action);
    void showTextingTooltip();
    void showUnlockedTooltip();
    os::Ref<os::View> addTooltip(const os::Rect& frame, const std::string& text, bool unlocked);
    void presentTextComposer(const std::string& body);
    void showError(const std::string& message);

    os::Weak<os::Label> dealAnchorLabel_, dealerNameLabel_, starRatingLabel_, detailLabel_, disclaimerLabel_;
    os::Weak<os::Button> viewCertificateButton_, contactButton_;
    os::Weak<os::LayoutConstraint> dealerLabelLeadingConstraint_, viewCertificateButtonHeightConstraint_,
        dealAnchorLabelHorizontalConstraint_, dealAnchorLabelWidthConstraint_;
    os::Weak<os::View> loadingView_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    std::vector<os::Ref<os::LayoutConstraint>> sceneConstraints_;

    os::Ref<ZVVehicleInventory> inventory_;
    os::Weak<ZVInventoryDetailViewController> detail_;
    os::Ref<ZVTalkrowSMSRepository> talkrowRepository_;
    os::Ref<os::View> toolTipView_, toolTipGlassView_, unlockedTooltip_, unlockedTooltipGlassView_;
    // On the detail screen's view: the first touch there dismisses the tooltip.
    os::Ref<os::GestureRecognizer> toolTipTouchWatch_, unlockedTooltipTouchWatch_;
    Action action_ = Action::LeadForm;
};
