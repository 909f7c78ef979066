/*
 * Builds a card in code, fills it just before it appears, slides it in and out, and runs the
 * transition that dims the screen behind it. buildView makes the views; viewWillAppear sets the
 * message and records the card's resting frame, which viewDidLayoutSubviews needs before it can
 * play the entrance. dismiss drops the card first and asks for the controller's dismissal only
 * when the drop has ended. The animation controller takes touches and tint away from the list when
 * presenting and gives them back when dismissing, so its two halves have to be changed together.
 */
#include "app/leads/alert/ZVUnlockedPricesAlertViewController.h"

#include "app/widgets/screens/ZCCodeScene.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Font.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"

void ZVUnlockedPricesAlertViewController::registerScene() {
    zcscene::registerCodeScene<ZVUnlockedPricesAlertViewController>(
        kStoryboard, kSceneIdentifier,
        [](ZVUnlockedPricesAlertViewController& screen, const os::Rect&) { screen.buildView(); });
}

void ZVUnlockedPricesAlertViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 568));
    setView(root);
    root->setBackgroundColor(os::Color::clear());
    double W = root->bounds().size.width, H = root->bounds().size.height;
    // With a root of 320 by 568 the card is min(300, 280) = 280 wide and sits at x = 20 and y =
    // (568 - 340) / 2 = 114.
    double cw = std::min(300.0, W - 40), ch = 340;
    auto card = os::make<os::View>(os::Rect((W - cw) / 2, (H - ch) / 2, cw, ch));
    // With all four margins flexible the card keeps its size and stays centred when the root is
    // resized.
    card->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin |
                              os::AutoresizingFlexibleTopMargin | os::AutoresizingFlexibleBottomMargin);
    card->setBackgroundColor(os::Color::white());
    root->addSubview(card);
    // The screen's own references to its views are weak, so it is the view tree that keeps the
    // card and its contents alive after this method returns.
    setContainerView(card);
    auto balloons = os::make<os::ImageView>(os::Rect((cw - 120) / 2, 16, 120, 120));
    balloons->setContentMode(os::ContentMode::ScaleAspectFit);
    card->addSubview(balloons);
    setBalloonImageView(balloons);
    auto message = os::make<os::Label>(os::Rect(16, 146, cw - 32, 120));
    message->setNumberOfLines(0);
    message->setTextAlignment(os::TextAlignment::Center);
    card->addSubview(message);
    setMessageLabel(message);
    auto close = os::make<os::Button>(os::Rect(16, ch - 60, cw - 32, 44));
    close->setBackgroundColor(os::Color::withRGBA(1.0, 0.4, 52 / 255.0, 1.0));
    close->setTitleForState("Got It", os::ControlStateNormal);
    close->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    close->titleLabel()->setFont(os::Font::fontWithName("HelveticaNeue-Bold", 17));
    card->addSubview(close);
    setDismissButton(close);
    // The button lives in this screen's own view tree; a strong reference in its action would form
    // a cycle and keep the screen from being freed.
    os::Weak<ZVUnlockedPricesAlertViewController> weak = self<ZVUnlockedPricesAlertViewController>();
    close->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto s = weak.lock()) s->dismiss(); },
        os::ControlEventTouchUpInside);
}

void ZVUnlockedPricesAlertViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    if (auto balloons = balloonImageView()) {
        std::vector<os::Ref<os::Image>> frames;
        // The images are named Balloons1 to Balloons18. One that cannot be found is skipped, so
        // the loop runs with fewer frames rather than with a gap.
        for (int i = 1; i <= kBalloonFrames; ++i)
            if (auto image = os::ImageRegistry::imageNamed("Balloons" + std::to_string(i))) frames.push_back(image);
        balloons->setAnimationImages(std::move(frames));
        balloons->setAnimationDuration(1.0);
        balloons->startAnimating();
    }
    os::AttributedString message;
    os::TextAttributes grey, orange;
    grey.font = orange.font = os::Font::fontWithName("HelveticaNeue", 16);
    grey.color = os::Color::withRGBA(0.2, 0.2, 0.2, 1);
    orange.color = os::Color::withRGBA(1.0, 0.4, 52 / 255.0, 1);
    message.append("By contacting ", grey);
    // The name is read here, so it has to be set before the screen appears; a later change shows
    // only at the next appearance.
    message.append(dealerName_, orange);
    message.append(", you've gained access to discounted prices for ALL of their inventory. See what other Deal "
                   "Anchor offers might interest you.",
                   grey);
    if (auto l = messageLabel()) l->setAttributedText(message);
    // This is the position the entrance springs back to, so it is taken before a layout pass moves
    // the card. Until it is recorded, layout passes round the corners but leave the card where it
    // is.
    if (auto card = containerView()) containerFrame_ = card->frame();
}

void ZVUnlockedPricesAlertViewController::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    auto card = containerView();
    if (!card) return;
    card->layer()->setCornerRadius(10);
    if (auto b = dismissButton()) b->layer()->setCornerRadius(10);
    if (!containerFrame_) return;
    // Every pass replays the entrance: below the screen, then a spring back to the recorded frame.
    os::Rect below = card->frame();
    // The start lies 50 points past the bottom edge: in a view 568 high the card begins at y = 618
    // and springs up to its recorded y.
    below.origin.y = view()->bounds().size.height + 50;
    card->setFrame(below);
    os::Rect rest = *containerFrame_;
    os::Weak<os::View> weakCard = card;
    os::ViewAnimation::animateWithSpring(1.0, 0, 0.8, 0, os::ViewAnimationOptionAllowUserInteraction, [weakCard, rest] {
        if (auto c = weakCard.lock()) c->setFrame(rest);
    });
}

// Moves the card off the bottom edge over half a second and dismisses the controller from the
// completion block, so the drop is seen in full before the transition starts. With no card there
// is nothing to animate and the dismissal is asked for directly.
void ZVUnlockedPricesAlertViewController::dismiss() {
    auto card = containerView();
    if (!card) {
        dismissViewControllerAnimated(true);
        return;
    }
    os::Weak<ZVUnlockedPricesAlertViewController> weak = self<ZVUnlockedPricesAlertViewController>();
    os::Weak<os::View> weakCard = card;
    // Taken now so that the animation block needs only a number and a weak card, not the screen.
    double height = view()->bounds().size.height;
    os::ViewAnimation::animateWithDuration(
        0.5, 0, os::ViewAnimationOptionAllowUserInteraction,
        [weakCard, height] {
            if (auto c = weakCard.lock()) {
                os::Rect f = c->frame();
                f.origin.y = height + 50;
                c->setFrame(f);
            }
        },
        [weak](bool) {
            // The screen may be gone by the time the drop ends; then there is nothing left to
            // dismiss.
            if (auto s = weak.lock()) s->dismissViewControllerAnimated(true);
        });
}

// ---- The transition ----

double ZVUnlockedAlertAnimationController::transitionDuration(os::ContextTransitioning&) { return 0.3; }

void ZVUnlockedAlertAnimationController::animateTransition(os::ContextTransitioning& context) {
    if (isPresenting())
        executePresentationAnimation(context);
    else
        dismissPresentationAnimation(context);
}

void ZVUnlockedAlertAnimationController::executePresentationAnimation(os::ContextTransitioning& context) {
    auto card = context.viewControllerForKey(os::kTransitionContextToViewControllerKey);
    auto list = context.viewControllerForKey(os::kTransitionContextFromViewControllerKey);
    auto container = context.containerView();
    // Without both there is nothing to show, but the transition must still be reported as complete
    // or it would stay open.
    if (!card || !container) {
        context.completeTransition(true);
        return;
    }
    auto cardView = card->view();
    auto listView = list ? list->view() : nullptr;
    // Inserting above the list works only when the list is a direct child of the container;
    // otherwise the card goes on top of whatever the container holds.
    if (listView && listView->superview() == container)
        container->insertSubviewAbove(cardView, listView);
    else
        container->addSubview(cardView);
    if (listView) {
        listView->setUserInteractionEnabled(false);
        listView->setTintAdjustmentMode(os::TintAdjustmentMode::Dimmed);
    }
    cardView->setFrame(container->frame());
    cardView->setAlpha(0);
    // Keyframe times are fractions of the whole duration: the fade takes the first 0.5 of 0.3 s,
    // that is 0.15 s.
    os::ViewAnimation::animateKeyframesWithDuration(transitionDuration(context), 0, 0, [listView, cardView] {
        os::ViewAnimation::addKeyframe(0, 0.5, [listView, cardView] {
            if (listView) listView->setAlpha(0.4);
            cardView->setAlpha(1.0);
        });
    });
    context.completeTransition(true);
}

// The roles are reversed from the presentation: the card is now the screen being left and the list
// the one being returned to.
void ZVUnlockedAlertAnimationController::dismissPresentationAnimation(os::ContextTransitioning& context) {
    auto card = context.viewControllerForKey(os::kTransitionContextFromViewControllerKey);
    auto list = context.viewControllerForKey(os::kTransitionContextToViewControllerKey);
    // Asking for the view of a controller that has not loaded it would build it just to remove it,
    // hence the check.
    if (card && card->isViewLoaded()) card->view()->removeFromSuperview();
    auto listView = list ? list->view() : nullptr;
    if (listView) {
        listView->setUserInteractionEnabled(true);
        listView->setTintAdjustmentMode(os::TintAdjustmentMode::Normal);
    }
    // The context comes in by reference, while the completion block runs after this method has
    // returned, so the block holds its own strong reference.
    os::Ref<os::ContextTransitioning> keep = context.self<os::ContextTransitioning>();
    os::ViewAnimation::animateKeyframesWithDuration(
        0.5, 0, 0,
        [listView] {
            os::ViewAnimation::addKeyframe(0, 0.5, [listView] {
                if (listView) listView->setAlpha(1.0);
            });
        },
        [keep](bool) { keep->completeTransition(true); });
}
