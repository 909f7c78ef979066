/*
 * Takes one tooltip card through its life: built from a nib, filled, grown into view, shrunk and
 * removed. Each present method calls loadView, which starts dismissing the previous card, lets the
 * nib hand a new one to tooltipView_ and wires taps to dismissal; the method then fills that card
 * and animates it in. During a replacement the old card may still be shrinking while tooltipView_
 * already holds the new one.
 */
#include "app/pricing/screens/tooltip/ZVToolTipController.h"

#include "app/pricing/screens/tooltip/ZVToolTipView.h"
#include "os/base/Log.h"
#include "os/net/URL.h"
#include "os/net/URLRequest.h"
#include "os/ui/Application.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Nib.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/WebView.h"

// Stays true while a card shrinks, because the card leaves its superview when that animation
// completes.
bool ZVToolTipController::isPresenting() const { return tooltipView_ && tooltipView_->superview(); }

bool ZVToolTipController::loadView() {
    dismiss();
    if (tooltipNibName_.empty()) {
        os::log(os::LogLevel::Error, "error, tooltip controller has no nib name");
        return false;
    }
    ZVToolTipView::registerNibs();
    auto nib = os::Nib::nibWithName(tooltipNibName_);
    if (!nib) {
        os::log(os::LogLevel::Error, "error, tooltip controller has no nib named " + tooltipNibName_);
        return false;
    }
    // The nib's factory sets tooltipView_ through its owner, so the new card is read from the
    // field afterwards.
    nib->instantiateWithOwner(self<ZVToolTipController>());
    if (!tooltipView_) return false;
    os::Weak<ZVToolTipController> weak = self<ZVToolTipController>();
    auto tap = os::make<os::TapGestureRecognizer>([weak](const os::Ref<os::GestureRecognizer>&) {
        if (auto self = weak.lock()) self->dimissPressed();
    });
    tooltipView_->addGestureRecognizer(tap);
    // The aliasing shared_ptr points at the delegate base but shares the controller's ownership
    // count, so the object never gets a second count.
    if (auto web = tooltipView_->webview())
        web->setDelegate(std::shared_ptr<os::WebViewDelegate>(self<ZVToolTipController>(),
                                                              static_cast<os::WebViewDelegate*>(this)));
    return true;
}

void ZVToolTipController::presentInViewWithTitleAndBody(const os::Ref<os::View>& host, const std::string& title,
                                                        const std::string& body) {
    if (!host || !loadView()) return;
    // setTitleAndBody derives the card's centre and greatest height from these bounds, so the
    // host's size has to be in place first.
    tooltipView_->setFrame(os::Rect(0, 0, host->bounds().size.width, host->bounds().size.height));
    tooltipView_->layoutIfNeeded();
    tooltipView_->setTitleAndBody(title, body);
    animateTooltipInViewWithContainerView(host);
}

// Needs a nib with a web view, such as ZVToolTip_Web, selected beforehand through
// setTooltipNibName; the default nib has none, and the HTML would be ignored.
void ZVToolTipController::presentInViewWithHTMLAndBaseURL(const os::Ref<os::View>& host, const std::string& html,
                                                          const os::Ref<os::URL>& baseURL) {
    if (!host || !loadView()) return;
    tooltipView_->setHTMLWithBaseURL(html, baseURL);
    animateTooltipInViewWithContainerView(host);
}

void ZVToolTipController::presentInViewWithUrl(const os::Ref<os::View>& host, const os::Ref<os::URL>& url) {
    if (!host || !loadView()) return;
    tooltipView_->loadRequest(url);
    animateTooltipInViewWithContainerView(host);
}

void ZVToolTipController::animateTooltipInViewWithContainerView(const os::Ref<os::View>& host) {
    auto card = tooltipView_;
    auto container = card->containerView();
    card->setFrame(os::Rect(0, 0, host->bounds().size.width, host->bounds().size.height));
    card->hideCloseButton(true);
    host->addSubview(card);
    if (!container) return;
    // A scale of 0.001 looks like nothing yet keeps the transform invertible, which 0 would not.
    container->setTransform(os::AffineTransform::makeScale(0.001, 0.001));
    os::Weak<ZVToolTipView> weakCard = card;
    os::ViewAnimation::animateWithDuration(
        kAnimationDuration, [container] { container->setTransform(os::AffineTransform::identity()); },
        [weakCard](bool) {
            if (auto c = weakCard.lock()) c->hideCloseButton(false);
        });
}

void ZVToolTipController::dismiss() {
    auto card = tooltipView_;
    if (!card) return;
    card->hideCloseButton(true);
    auto container = card->containerView();
    os::Weak<ZVToolTipController> weak = self<ZVToolTipController>();
    // Holds the card strongly so that it lasts until it is removed, but the controller weakly. The
    // comparison keeps a late finish of an old card from clearing a new one that loadView has
    // stored meanwhile.
    auto finish = [weak, card](bool) {
        card->removeFromSuperview();
        if (auto self = weak.lock(); self && self->tooltipView_ == card) self->tooltipView_ = nullptr;
    };
    if (!container) return finish(true);
    os::ViewAnimation::animateWithDuration(
        kAnimationDuration, [container] { container->setTransform(os::AffineTransform::makeScale(0.001, 0.001)); },
        finish);
}

bool ZVToolTipController::webViewShouldStartLoadWithRequest(os::WebView&, const os::URLRequest& request,
                                                            os::WebViewNavigationType type) {
    // The card's own content load is not a clicked link and must go through; a clicked link is
    // refused here and handed to the application.
    if (type != os::WebViewNavigationType::LinkClicked) return true;
    if (auto url = request.url()) os::Application::sharedApplication()->openURL(url->absoluteString());
    return false;
}
