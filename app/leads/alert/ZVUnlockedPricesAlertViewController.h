#pragma once
// The card the results list shows once per dealer whose guaranteed prices the shopper unlocked:
// looping balloons, a thank-you message naming the dealer and a close button. The card springs
// up from below on every layout pass and drops below the screen when closed. Scene
// "UnlockedPricesAlertViewController" of "iPhone_AutoLayout".
#include <optional>
#include <string>

#include "app/core/ZVOutlet.h"
#include "app/listings/ZVUnlockedAlertAnimating.h"
#include "os/ui/ViewController.h"

namespace os {
class Button;
class ImageView;
class Label;
}  // namespace os

class ZVUnlockedPricesAlertViewController : public os::ViewController {
public:
    static constexpr const char* kStoryboard = "iPhone_AutoLayout";
    static constexpr const char* kSceneIdentifier = "UnlockedPricesAlertViewController";
    static constexpr int kBalloonFrames = 18;
    static void registerScene();

    ZV_OUTLET(os::View, containerView, ContainerView)
    ZV_OUTLET(os::ImageView, balloonImageView, BalloonImageView)
    ZV_OUTLET(os::Label, messageLabel, MessageLabel)
    ZV_OUTLET(os::Button, dismissButton, DismissButton)
    const std::string& dealerName() const { return dealerName_; }
    void setDealerName(std::string n) { dealerName_ = std::move(n); }
    const std::optional<os::Rect>& containerFrame() const { return containerFrame_; }

    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void dismiss();

    std::string className() const override { return "ZVUnlockedPricesAlertViewController"; }

private:
    void buildView();

    os::Weak<os::View> containerView_;
    os::Weak<os::ImageView> balloonImageView_;
    os::Weak<os::Label> messageLabel_;
    os::Weak<os::Button> dismissButton_;
    std::string dealerName_;
    std::optional<os::Rect> containerFrame_;
};

// The card's presentation (the list dims to 40 % while the card fades in over 0.15 s) and
// dismissal (the card goes at once, the list brightens back over 0.25 s).
class ZVUnlockedAlertAnimationController : public ZVUnlockedAlertAnimating {
public:
    double transitionDuration(os::ContextTransitioning& context) override;
    void animateTransition(os::ContextTransitioning& context) override;
    void executePresentationAnimation(os::ContextTransitioning& context);
    void dismissPresentationAnimation(os::ContextTransitioning& context);

    std::string className() const override { return "ZVUnlockedAlertAnimationController"; }
};
