/*
 * Covers a screen's content with a failure message and a retry button. The view starts hidden and
 * without subviews; showMessage() or retryButton() builds them through setUp(), and
 * layoutSubviews() places them. A tap hides the view and runs the action last given to
 * showMessage().
 */
#include "app/widgets/views/ZCLoadFailedView.h"

#include <algorithm>

#include "os/gfx/Color.h"
#include "os/gfx/Font.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"

namespace {
constexpr double kSide = 20;
constexpr double kLabelHeight = 60;
constexpr double kButtonWidth = 140;
constexpr double kButtonHeight = 36;
const os::Color kOrange = os::Color::withRGBA(1.0, 0.4, 0.2, 1.0);
}  // namespace

ZCLoadFailedView::ZCLoadFailedView(const os::Rect& frame) : os::View(frame) {
    setHidden(true);
    setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
}

void ZCLoadFailedView::setUp() {
    if (setUp_) return;
    setUp_ = true;
    label_ = os::make<os::Label>(os::Rect::zero());
    label_->setNumberOfLines(3);
    label_->setTextAlignment(os::TextAlignment::Center);
    label_->setFont(os::Font::systemFont(14));
    label_->setTextColor(os::Color::fromHex(0x777777));
    addSubview(label_);
    button_ = os::Button::buttonWithType(os::ButtonType::Custom);
    button_->setTitleForState(std::string(kRetryTitle), os::ControlStateNormal);
    button_->setTitleColorForState(kOrange, os::ControlStateNormal);
    button_->titleLabel()->setFont(os::Font::boldSystemFont(14));
    button_->layer()->setBorderColor(kOrange);
    button_->layer()->setBorderWidth(1);
    button_->layer()->setCornerRadius(2);
    button_->setAccessibilityLabel(kRetryTitle);
    // shared_from_this() needs an owning shared pointer, which does not exist yet during
    // construction, so this cannot move into the constructor. The weak pointer keeps the button,
    // owned by this view, from holding the view alive in a cycle.
    std::weak_ptr<ZCLoadFailedView> weak = std::static_pointer_cast<ZCLoadFailedView>(shared_from_this());
    button_->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto self = weak.lock()) self->retryTapped();
    }, os::ControlEventTouchUpInside);
    addSubview(button_);
    setNeedsLayout();
}

void ZCLoadFailedView::showMessage(const std::string& message, std::function<void()> retry) {
    setUp();
    label_->setText(message);
    retry_ = std::move(retry);
    setHidden(false);
    setNeedsLayout();
}

std::string ZCLoadFailedView::message() const { return label_ ? label_->text() : std::string(); }

void ZCLoadFailedView::layoutSubviews() {
    os::View::layoutSubviews();
    // Layout can run before the first message, when the label and button are still null.
    if (!setUp_) return;
    double w = bounds().size.width;
    // Centres the block vertically but starts it no lower than 40: a height of 150 gives (150 - 60
    // - 36) / 2 = 27, a height of 200 gives 52 and is cut to 40, and a height below 96 gives 0.
    double top = std::min(40.0, std::max(0.0, (bounds().size.height - kLabelHeight - kButtonHeight) / 2));
    label_->setFrame(os::Rect(kSide, top, std::max(0.0, w - 2 * kSide), kLabelHeight));
    button_->setFrame(os::Rect((w - kButtonWidth) / 2, top + kLabelHeight + 8, kButtonWidth, kButtonHeight));
}

void ZCLoadFailedView::retryTapped() {
    // The copy keeps the running action alive if it calls showMessage() and so replaces retry_.
    // Hiding comes before the call, so that a message shown again by the action stays visible.
    auto retry = retry_;
    setHidden(true);
    if (retry) retry();
}
