/*
 * Builds the tooltip card in code, in a text and a web variant, and fits the text variant to its
 * content. A registered nib factory calls build, which also hands the card to the controller that
 * owns the nib; awakeFromNib then adds borders and shadow and records the card's width.
 * setTitleAndBody relies on that width and on the view already having the host's size. The shadow
 * and the close button are siblings of the clipped container, so they have to be placed and hidden
 * separately from it.
 */
#include "app/pricing/screens/tooltip/ZVToolTipView.h"

#include <cmath>
#include <mutex>

#include "app/pricing/screens/tooltip/ZVToolTipController.h"
#include "os/gfx/TextLayout.h"
#include "os/net/URL.h"
#include "os/net/URLRequest.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/Nib.h"
#include "os/ui/ScrollView.h"
#include "os/ui/WebView.h"

namespace {
// The nib's layout, drawn for a 320 × 568 host.
constexpr double kNibWidth = 320, kNibHeight = 568;
// The card leaves 20 at each side of the nib's width (20 + 280 + 20 = 320). Its top offset of 60
// later serves setTitleAndBody as the smallest margin above and below.
constexpr double kCardX = 20, kCardY = 60, kCardWidth = 280, kCardHeight = 240, kBarHeight = 44;
const os::Color kBarColor = os::Color::withRGBA(0, 114 / 255.0, 188 / 255.0, 1);
}  // namespace

// Creates the view tree for either variant. With an owner that is not a ZVToolTipController the
// card is still returned, but its close button has no action and no controller receives it.
os::Ref<ZVToolTipView> ZVToolTipView::build(bool web, const os::Ref<os::Object>& owner) {
    auto card = os::make<ZVToolTipView>(os::Rect(0, 0, kNibWidth, kNibHeight));
    card->setBackgroundColor(os::Color::withWhite(0, 0.45));
    card->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    const os::Rect cardFrame(kCardX, kCardY, kCardWidth, kCardHeight);

    // Added before the container so that it lies behind it. The container clips to its bounds, so
    // the shadow needs a view of its own.
    card->shadowedView_ = os::make<os::View>(cardFrame);
    card->shadowedView_->setBackgroundColor(os::Color::white());
    card->addSubview(card->shadowedView_);

    card->containerView_ = os::make<os::View>(cardFrame);
    card->containerView_->setBackgroundColor(os::Color::white());
    card->containerView_->setClipsToBounds(true);
    card->containerView_->setAccessibilityLabel("Tooltip");
    card->addSubview(card->containerView_);

    // The web variant has no title or body labels, and the text variant has no web view; the
    // filling methods test for these and do nothing on the wrong variant.
    if (web) {
        card->webview_ = os::make<os::WebView>(card->containerView_->bounds());
        card->webview_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
        card->containerView_->addSubview(card->webview_);
    } else {
        card->scrollView_ = os::make<os::ScrollView>(card->containerView_->bounds());
        card->scrollView_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
        card->containerView_->addSubview(card->scrollView_);
        card->bodyLabel_ = os::make<os::Label>(os::Rect(12, kBarHeight + 10, kCardWidth - 24, 20));
        card->bodyLabel_->setFont(os::Font::systemFont(14));
        card->bodyLabel_->setNumberOfLines(0);
        card->bodyLabel_->setTextColor(os::Color::withWhite(0.2));
        card->scrollView_->addSubview(card->bodyLabel_);
        // The bar goes into the container after the scroll view, not inside it, so it stays in
        // place and covers body text that scrolls beneath it.
        card->titleBar_ = os::make<os::View>(os::Rect(0, 0, kCardWidth, kBarHeight));
        card->titleBar_->setBackgroundColor(kBarColor);
        card->titleBar_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        card->containerView_->addSubview(card->titleBar_);
        card->titleLabel_ = os::make<os::Label>(os::Rect(12, 12, kCardWidth - 24, 20));
        card->titleLabel_->setFont(os::Font::boldSystemFont(16));
        card->titleLabel_->setTextColor(os::Color::white());
        card->titleLabel_->setNumberOfLines(0);
        card->titleBar_->addSubview(card->titleLabel_);
    }

    auto close = os::Button::buttonWithType(os::ButtonType::Custom);
    // A radius of 14 on a 28 by 28 button makes it a circle.
    close->setFrame(os::Rect(0, 0, 28, 28));
    close->setTitleForState(std::string("×"), os::ControlStateNormal);
    close->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    close->setBackgroundColor(os::Color::withWhite(0.15));
    close->layer()->setCornerRadius(14);
    close->layer()->setBorderWidth(2);
    close->layer()->setBorderColor(os::Color::white());
    close->setAccessibilityLabel("Close Tooltip");
    if (auto controller = std::dynamic_pointer_cast<ZVToolTipController>(owner)) {
        // The controller holds the card and the card holds this button, so a strong capture would
        // form an ownership cycle.
        os::Weak<ZVToolTipController> weak = controller;
        close->addTarget(card.get(), [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto c = weak.lock()) c->dimissPressed();
        }, os::ControlEventTouchUpInside);
        controller->setTooltipView(card);
    }
    card->closeButton_ = close;
    // A child of the card rather than of the container, which would clip the parts outside the
    // corner. Its centre starts at (20 + 280, 60) = (300, 60).
    card->addSubview(close);
    close->setCenter(os::Point{cardFrame.origin.x + cardFrame.size.width, cardFrame.origin.y});
    return card;
}

void ZVToolTipView::registerNibs() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The factory builds a new card on each call, so cards share no views; only the
        // registration happens once.
        os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
            return {build(false, owner)};
        });
        os::Nib::registerNib(kWebNibName, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
            return {build(true, owner)};
        });
    });
}

void ZVToolTipView::awakeFromNib() {
    os::View::awakeFromNib();
    // The web variant puts the border on the web view and keeps square container corners; the text
    // variant borders and rounds the container itself.
    auto bordered = webview_ ? os::Ref<os::View>(webview_) : containerView_;
    if (bordered) {
        bordered->layer()->setBorderColor(os::Color::black());
        bordered->layer()->setBorderWidth(1);
        if (bordered == containerView_) containerView_->layer()->setCornerRadius(10);
    }
    // Kept because setTitleAndBody measures and sizes with this width; before this runs it is 0.
    if (containerView_) containerWidth_ = containerView_->frame().size.width;
    if (shadowedView_) {
        auto layer = shadowedView_->layer();
        layer->setShadowOpacity(0.8);
        layer->setShadowRadius(3);
        layer->setShadowOffset(os::Size{4, 4});
        layer->setShadowColor(os::Color::black());
        layer->setCornerRadius(10);
    }
}

// Lays the card out from top to bottom, as each step uses the frame set by the one before: title,
// bar, body, container, then close button and shadow. The starting frame is read first because its
// y is the margin that limits the height, and the container is moved further down. It therefore
// expects a newly built card, whose y is still 60.
void ZVToolTipView::setTitleAndBody(const std::string& title, const std::string& body) {
    if (!titleLabel_ || !bodyLabel_ || !containerView_) return;
    const os::Rect c = containerView_->frame();
    const double w = containerWidth_;

    // 1. The title, measured and centred vertically in its bar.
    const os::Rect titleFrame = titleLabel_->frame();
    // The title's left inset is repeated on the right: 280 - 2 * 12 = 256 wide. Sizes are rounded
    // up so that a fraction of a point does not cut off text.
    os::Rect measured = os::boundingRectWithSize(os::AttributedString(title), os::Size{w - 2 * titleFrame.origin.x, 9999},
                                                 os::UsesLineFragmentOrigin, titleLabel_->font());
    titleLabel_->setText(title);
    titleLabel_->setFrame(os::Rect(titleFrame.origin, os::Size{std::ceil(measured.size.width), std::ceil(measured.size.height)}));
    auto bar = titleLabel_->superview();
    if (bar) {
        // A title of more lines grows its bar.
        double barHeight = std::max(bar->frame().size.height, std::ceil(measured.size.height) + 2 * 12);
        bar->setFrame(os::Rect(bar->frame().origin, os::Size{bar->frame().size.width, barHeight}));
        titleLabel_->setCenter(os::Point{titleLabel_->center().x, bar->frame().size.height / 2});
    }

    // 2. The body below the bar.
    const os::Rect bodyBounds = bodyLabel_->bounds();
    os::Rect bodySize = os::boundingRectWithSize(os::AttributedString(body), os::Size{bodyBounds.size.width, 999},
                                                 os::UsesLineFragmentOrigin, bodyLabel_->font());
    bodyLabel_->setText(body);
    const double barBottom = bar ? bar->frame().origin.y + bar->frame().size.height : 0;
    bodyLabel_->setFrame(os::Rect(bodyLabel_->frame().origin.x, barBottom + 10, std::ceil(bodyBounds.size.width),
                                  std::ceil(bodySize.size.height)));

    // 3.–5. As high as the body needs, at most the room the host leaves; a longer body scrolls.
    const double p = bodyLabel_->frame().origin.y + bodyLabel_->frame().size.height + 15;
    // In a host 568 high this is 568 - 2 * 60 = 448, so with a bar of 44 a body higher than 379
    // has to scroll.
    const double q = bounds().size.height - 2 * c.origin.y;
    containerView_->setFrame(os::Rect(c.origin.x, c.origin.y, std::ceil(w), std::ceil(std::min(p, q))));
    containerView_->setCenter(os::Point{std::ceil(bounds().size.width / 2), std::ceil(bounds().size.height / 2)});
    if (scrollView_) {
        scrollView_->setFrame(containerView_->bounds());
        // The scroll view starts at the container's top, so p, which includes the bar, is the full
        // content height. When everything fits, the content equals the bounds and there is nothing
        // to scroll.
        scrollView_->setContentSize(p > q ? os::Size{w, p} : containerView_->bounds().size);
    }
    // 6.–7. The close control on the card's top-right corner, the shadow under the card.
    const os::Rect placed = containerView_->frame();
    if (closeButton_) closeButton_->setCenter(os::Point{placed.origin.x + placed.size.width, placed.origin.y});
    if (shadowedView_) shadowedView_->setFrame(placed);
}

void ZVToolTipView::setHTMLWithBaseURL(const std::string& html, const os::Ref<os::URL>& baseURL) {
    if (webview_) webview_->loadHTMLStringBaseURL(html, baseURL);
}

void ZVToolTipView::loadRequest(const os::Ref<os::URL>& url) {
    if (webview_ && url) webview_->loadRequest(os::URLRequest(url));
}

// The shadow goes along with the button because neither is inside the container that the
// controller scales; left visible, both would stand at full size around a shrinking card.
void ZVToolTipView::hideCloseButton(bool hide) {
    if (closeButton_) closeButton_->setHidden(hide);
    if (shadowedView_) shadowedView_->setHidden(hide);
}
