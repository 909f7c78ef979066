/*
 * Loads a banner's ad, picks its size, draws it and runs its full-screen page. loadRequest()
 * numbers each load and queues the answer on the main queue; deliver() accepts just the newest
 * number, then sets adSize_ and hasAd_, which drawRect() and openAd() depend on. presented_ holds
 * the full-screen page from openAd() until its dismissal completes, and blocks a second page
 * meanwhile. Callbacks that outlive a call hold the banner weakly.
 */
#include "kits/ads/BannerView.h"

#include <algorithm>

#include "kits/ads/AdURLProtocol.h"
#include "os/device/URLOpener.h"
#include "os/gfx/AttributedString.h"
#include "os/gfx/Context.h"
#include "os/gfx/Font.h"
#include "os/gfx/TextLayout.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/ViewController.h"

namespace os::kit {

namespace {

const Color kHouseBlue = Color::withRGBA(0, 77.0 / 255, 153.0 / 255);

// The full-screen page of the house ad.
class AdScreenViewController : public ViewController {
public:
    // openAd() fills these in before it presents the page; an empty one makes its button do
    // nothing.
    std::function<void()> onClose, onVisit;

    void loadView() override {
        ViewController::loadView();
        auto root = viewIfLoaded();
        root->setBackgroundColor(kHouseBlue);
        const double w = root->bounds().size.width;
        // Leaves 20 points on each side (a 320-point page gives a 280-point label); the max keeps
        // a very narrow page from giving a negative width.
        auto text = make<Label>(Rect(20, 120, std::max(0.0, w - 40), 60));
        text->setText(BannerView::kHouseAdText);
        text->setTextColor(Color::white());
        text->setTextAlignment(TextAlignment::Center);
        root->addSubview(text);
        auto button = [&](const char* title, Rect frame, std::function<void()>* action) {
            auto b = make<Button>(frame);
            b->setTitleForState(std::string(title), ControlStateNormal);
            b->setTitleColorForState(Color::white(), ControlStateNormal);
            // Captures a pointer to the member, not a copy, so the button runs whatever handler is
            // set at the time of the tap. The pointer is good only while this controller lives.
            b->addTarget(this, [action](const Ref<Control>&, const Event*) {
                if (*action) (*action)();
            }, ControlEventTouchUpInside);
            root->addSubview(b);
        };
        button("Close", Rect(8, 20, 70, 44), &onClose);
        button("Visit", Rect(w / 2 - 40, 200, 80, 44), &onVisit);
    }
};

}  // namespace

BannerView::BannerView() : BannerView(Rect(0, 0, 320, 50)) {}

BannerView::BannerView(const Rect& frame) : View(frame) {
    AdURLProtocol::registerOnce();
    // With no background and not opaque, the area around an ad smaller than the view can show what
    // lies behind.
    setBackgroundColor(std::nullopt);
    setOpaque(false);
}

BannerView::~BannerView() = default;

void BannerView::setValidAdSizes(std::vector<AdSize> sizes) {
    // The order of the remaining sizes is kept, and it matters: bestSize() falls back on the
    // first. A new list takes effect at the next delivered ad.
    std::erase_if(sizes, [](const AdSize& s) { return !s.isValid(); });
    validAdSizes_ = std::move(sizes);
}

void BannerView::loadRequest(const Ref<AdRequest>& request) {
    AdLoad load{adUnitID_, request};
    loads_.push_back(load);
    AdNetwork::sharedInstance()->recordLoad(load);
    // With two quick loads numbered 1 and 2, answer 1 finds serial_ at 2 and is dropped without a
    // delegate call.
    const unsigned long serial = ++serial_;
    // The outcome is settled now and captured, so a later setFailure() does not change an answer
    // already queued.
    std::optional<Error> failure;
    if (!request || adUnitID_.empty())
        failure = Error(kAdErrorDomain, AdErrorInvalidRequest,
                        {{kLocalizedDescriptionKey, Value(std::string("Invalid request: no ad unit or no request."))}});
    else
        failure = AdNetwork::sharedInstance()->failure();
    Weak<BannerView> weakSelf = self<BannerView>();
    DispatchQueue::main()->async([weakSelf, serial, failure] {
        if (auto s = weakSelf.lock()) s->deliver(serial, failure);
    });
}

void BannerView::deliver(unsigned long serial, std::optional<Error> failure) {
    if (serial != serial_) return;  // superseded by a later load
    auto keep = self<BannerView>();
    // A failure leaves hasAd_ and adSize_ alone, so an ad received earlier stays on show.
    if (failure) {
        if (auto d = delegate()) d->adViewDidFailToReceiveAdWithError(*this, *failure);
        return;
    }
    const AdSize size = bestSize();
    // Called before adSize_ is assigned, so the delegate can still read the old size from the
    // banner. The first ad counts as a change, because adSize_ is empty.
    if (!(adSize_ && *adSize_ == size))
        if (auto d = adSizeDelegate()) d->adViewWillChangeAdSizeTo(*this, size);
    adSize_ = size;
    hasAd_ = true;
    setNeedsDisplay();
    if (auto d = delegate()) d->adViewDidReceiveAd(*this);
}

// Takes the largest listed area that fits the view: of the standard sizes, a 768x90 view gets
// 768x90 (69120) over 728x90 (65520). On equal areas the earlier one wins. If none fits, the first
// listed size is used even though it is too big; with no list, the view's own size.
AdSize BannerView::bestSize() const {
    const Size have = bounds().size;
    const AdSize* best = nullptr;
    for (const auto& s : validAdSizes_)
        if (s.width <= have.width && s.height <= have.height && (!best || s.width * s.height > best->width * best->height))
            best = &s;
    if (best) return *best;
    if (!validAdSizes_.empty()) return validAdSizes_.front();
    return {have.width, have.height};
}

void BannerView::openAd() {
    auto root = rootViewController();
    if (!hasAd_ || !root || presented_) return;
    auto screen = make<AdScreenViewController>();
    Weak<BannerView> weakSelf = self<BannerView>();
    // The banner owns the page through presented_, so a strong capture here would make a cycle and
    // keep both alive.
    screen->onClose = [weakSelf] { if (auto s = weakSelf.lock()) s->closeAdScreen(); };
    screen->onVisit = [weakSelf] { if (auto s = weakSelf.lock()) s->leaveApplication(); };
    if (auto d = delegate()) d->adViewWillPresentScreen(*this);
    // Set before presenting, so a tap during the call cannot open a second page; cleared when the
    // presentation is refused, so a later tap can try again.
    presented_ = screen;
    if (!root->presentViewController(screen, true)) presented_.reset();
}

void BannerView::closeAdScreen() {
    if (!presented_) return;
    if (auto d = delegate()) d->adViewWillDismissScreen(*this);
    Weak<BannerView> weakSelf = self<BannerView>();
    // The completion clears presented_, so this local reference keeps the page alive through the
    // call.
    auto screen = presented_;
    screen->dismissViewControllerAnimated(true, [weakSelf] {
        auto s = weakSelf.lock();
        if (!s) return;
        s->presented_.reset();
        if (auto d = s->delegate()) d->adViewDidDismissScreen(*s);
    });
}

void BannerView::leaveApplication() {
    if (auto d = delegate()) d->adViewWillLeaveApplication(*this);
    URLOpener::sharedInstance()->openURL(kHouseAdURL);
}

void BannerView::touchesEnded(const TouchSet& touches, const Event& event) {
    (void)touches;
    (void)event;
    openAd();
}

void BannerView::drawRect(Context& context, const Rect& rect) {
    (void)rect;
    if (!hasAd_ || !adSize_) return;
    const Rect b = bounds();
    // Centres the ad: 320x50 in a 768x90 view at the origin starts at (224, 20).
    const Rect ad(b.midX() - adSize_->width / 2, b.midY() - adSize_->height / 2, adSize_->width, adSize_->height);
    context.saveGState();
    context.clipToRect(ad);
    context.setFillColor(kHouseBlue);
    context.fillRect(ad);
    TextAttributes attrs;
    // Text scales with the ad's height within limits: 50 gives 16 points, while 90 gives 28.8, cut
    // to 28.
    attrs.font = Font::boldSystemFont(std::clamp(adSize_->height * 0.32, 8.0, 28.0));
    attrs.color = Color::white();
    TextContainer container;
    // The 16 is 8 points of padding on each side, matching the 8 added to the text's x below.
    container.size = Size{ad.size.width - 16, ad.size.height};
    container.maximumNumberOfLines = 1;
    container.alignment = TextAlignment::Center;
    TextLayout layout(AttributedString(kHouseAdText, attrs), container);
    context.drawTextLayout(layout, Point{ad.origin.x + 8, ad.midY() - layout.size().height / 2});
    context.restoreGState();
}

}  // namespace os::kit
