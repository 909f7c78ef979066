/*
 * Runs alerts one at a time through a shared queue. show puts the alert up if none is visible and
 * otherwise adds it to the waiting list; close takes it down, tells the delegate and the dismiss
 * handler, and presents the next one waiting. The panel and labels are created once, on first
 * need, while rebuild remakes the buttons from the stored titles and layoutSubviews stacks the
 * parts and sizes the panel. The queue holds strong references, so an alert needs no other owner
 * while it is up or waiting.
 */
#include "os/ui/AlertView.h"

#include <algorithm>
#include <deque>

#include "os/base/Singleton.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/TextField.h"
#include "os/ui/Window.h"

namespace os {

namespace {

constexpr double kPanelWidth = 270;
constexpr double kButtonHeight = 44;

struct AlertQueue {
    std::vector<Ref<AlertView>> visible;
    std::deque<Ref<AlertView>> waiting;
};

AlertQueue& alerts() {
    static AlertQueue* q = [] {
        // Tests start without alerts: the harness resets every registered singleton.
        registerSingletonReset("os.ui.alerts", [] { AlertView::resetAll(); });
        return new AlertQueue;
    }();
    return *q;
}

}  // namespace

AlertView::AlertView() : View(Rect(0, 0, 320, 568)) { setBackgroundColor(Color::withWhite(0, 0.4)); }

Ref<View> AlertView::panel() {
    build();
    return panel_;
}

void AlertView::build() {
    // Later calls return here, so setters, layout and subclasses can ask for the panel in whatever
    // order they run.
    if (panel_) return;
    panel_ = make<View>(Rect(0, 0, kPanelWidth, 100));
    panel_->setBackgroundColor(Color::withWhite(0.97));
    panel_->setAccessibilityIdentifier("AlertPanel");
    addSubview(panel_);
    titleLabel_ = make<Label>(Rect());
    titleLabel_->setFont(Font::boldSystemFont(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    panel_->addSubview(titleLabel_);
    messageLabel_ = make<Label>(Rect());
    messageLabel_->setFont(Font::systemFont(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    panel_->addSubview(messageLabel_);
}

AlertView::AlertView(std::optional<std::string> title, std::optional<std::string> message,
                     const std::shared_ptr<AlertViewDelegate>& delegate, std::optional<std::string> cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles)
    : AlertView() {
    title_ = std::move(title);
    message_ = std::move(message);
    delegate_ = delegate;
    if (cancelButtonTitle) {
        buttons_.push_back(*cancelButtonTitle);
        cancelIndex_ = 0;
    }
    for (auto& t : otherButtonTitles) buttons_.push_back(t);
}

AlertView::~AlertView() = default;

void AlertView::setTitle(std::optional<std::string> t) {
    title_ = std::move(t);
    if (panel_) rebuild();
}

void AlertView::setMessage(std::optional<std::string> m) {
    message_ = std::move(m);
    if (panel_) rebuild();
}

long AlertView::addButtonWithTitle(const std::string& title) {
    buttons_.push_back(title);
    if (panel_) rebuild();
    return static_cast<long>(buttons_.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttons_[index];
}

long AlertView::firstOtherButtonIndex() const {
    // With Cancel at 0 and OK at 1 this gives 1; with no cancel button it gives 0.
    for (long i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_) return i;
    return -1;
}

void AlertView::setAlertViewStyle(AlertViewStyle s) {
    build();
    style_ = s;
    // The old fields go with their text, so a field taken from textFieldAtIndex before this call
    // is no longer in the panel.
    for (auto& f : fields_) f->removeFromSuperview();
    fields_.clear();
    // None for Default, two for a login, one for the other styles; in a login the second field, i
    // == 1, is the secure one.
    int count = s == AlertViewStyle::Default ? 0 : s == AlertViewStyle::LoginAndPasswordInput ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        auto f = make<TextField>(Rect(16, 0, kPanelWidth - 32, 25));
        bool secure = s == AlertViewStyle::SecureTextInput || (s == AlertViewStyle::LoginAndPasswordInput && i == 1);
        f->setSecureTextEntry(secure);
        f->setBackgroundColor(Color::white());
        panel_->addSubview(f);
        fields_.push_back(f);
    }
    setNeedsLayout();
}

Ref<TextField> AlertView::textFieldAtIndex(long index) const {
    if (index < 0 || index >= static_cast<long>(fields_.size())) return nullptr;
    return fields_[index];
}

void AlertView::rebuild() {
    build();
    titleLabel_->setText(title_.value_or(""));
    messageLabel_->setText(message_.value_or(""));
    // Removes just the buttons made here, so input fields and views added by subclasses stay in
    // the panel.
    for (auto& b : buttonViews_) b->removeFromSuperview();
    buttonViews_.clear();
    for (long i = 0; i < numberOfButtons(); ++i) {
        auto b = make<Button>(Rect());
        b->setTitleForState(buttons_[i], ControlStateNormal);
        b->setTitleColorForState(Color::fromRGB255(0, 122, 255), ControlStateNormal);
        b->setTag(i);
        // The index is fixed when the button is made, which is why a change to the titles goes
        // through a rebuild.
        b->addTarget(this, [this, i](const Ref<Control>&, const Event*) { pressButtonAtIndex(i); }, ControlEventTouchUpInside);
        panel_->addSubview(b);
        buttonViews_.push_back(b);
    }
    setNeedsLayout();
}

void AlertView::layoutSubviews() {
    build();
    const Rect b = bounds();
    double y = 20;
    double textWidth = kPanelWidth - 32;
    auto placeLabel = [&](const Ref<Label>& l) {
        // An empty label gets no height and adds no gap, so y stays where it was.
        if (l->text().empty()) {
            l->setFrame(Rect(16, y, textWidth, 0));
            return;
        }
        Size s = l->sizeThatFits({textWidth, 10000});
        l->setFrame(Rect(16, y, textWidth, s.height));
        y += s.height + 8;
    };
    placeLabel(titleLabel_);
    placeLabel(messageLabel_);
    for (auto& f : fields_) {
        f->setFrame(Rect(16, y, textWidth, 25));
        y += 32;
    }
    y += 4;
    // Two buttons side by side, otherwise stacked.
    if (buttonViews_.size() == 2) {
        buttonViews_[0]->setFrame(Rect(0, y, kPanelWidth / 2, kButtonHeight));
        buttonViews_[1]->setFrame(Rect(kPanelWidth / 2, y, kPanelWidth / 2, kButtonHeight));
        y += kButtonHeight;
    } else {
        for (auto& bv : buttonViews_) {
            bv->setFrame(Rect(0, y, kPanelWidth, kButtonHeight));
            y += kButtonHeight;
        }
    }
    // In a 320 by 568 view, an alert with two buttons and no text or fields has y = 20 + 4 + 44 =
    // 68, so the panel sits at x 25, y 250. The max keeps the top on screen when the panel is
    // taller than the view.
    panel_->setFrame(Rect((b.width() - kPanelWidth) / 2, std::max(0.0, (b.height() - y) / 2), kPanelWidth, y));
}

std::string AlertView::accessibilityLabel() const {
    if (!View::accessibilityLabel().empty()) return View::accessibilityLabel();
    return title_.value_or(message_.value_or(""));
}

bool AlertView::isQueued() const {
    auto& q = alerts().waiting;
    return std::any_of(q.begin(), q.end(), [&](const Ref<AlertView>& a) { return a.get() == this; });
}

void AlertView::show() {
    if (visible_ || isQueued()) return;
    auto me = std::static_pointer_cast<AlertView>(shared_from_this());
    auto& q = alerts();
    if (!q.visible.empty()) {
        q.waiting.push_back(me);
        return;
    }
    present();
}

void AlertView::present() {
    auto me = std::static_pointer_cast<AlertView>(shared_from_this());
    // Comes before rebuild, so titles and buttons the delegate changes here are in the panel when
    // it appears.
    if (auto d = delegate()) d->willPresentAlertView(*this);
    rebuild();
    visible_ = true;
    alerts().visible.push_back(me);
    // With no key window the alert still counts as visible; it just is not added to a window.
    if (auto w = Application::sharedApplication()->keyWindow()) {
        setFrame(w->bounds());
        w->addSubview(me);
    }
    setNeedsLayout();
    layoutIfNeeded();
    if (auto d = delegate()) d->didPresentAlertView(*this);
}

void AlertView::pressButtonAtIndex(long index) {
    if (!visible_ || dismissing_ || index < 0 || index >= numberOfButtons()) return;
    // Keeps the alert alive through the delegate call and close, which may drop the last other
    // reference.
    auto me = std::static_pointer_cast<AlertView>(shared_from_this());
    if (auto d = delegate()) d->alertViewClickedButtonAtIndex(*this, index);
    close(index, true);
}

bool AlertView::pressButtonWithTitle(const std::string& title) {
    for (long i = 0; i < numberOfButtons(); ++i)
        if (buttons_[i] == title) {
            pressButtonAtIndex(i);
            return true;
        }
    return false;
}

void AlertView::dismissWithClickedButtonIndex(long index, bool animated) {
    if (dismissing_) return;
    if (!visible_) {
        // A queued alert leaves the queue without being shown.
        auto& q = alerts().waiting;
        // The queue may hold the last reference, so nothing after this may touch the alert.
        std::erase_if(q, [&](const Ref<AlertView>& a) { return a.get() == this; });
        return;
    }
    close(index, animated);
}

void AlertView::close(long index, bool) {
    auto me = std::static_pointer_cast<AlertView>(shared_from_this());
    // Set before the will-dismiss call so that a press or dismissal made from inside a callback is
    // ignored.
    dismissing_ = true;
    if (auto d = delegate()) d->alertViewWillDismissWithButtonIndex(*this, index);
    removeFromSuperview();
    visible_ = false;
    auto& q = alerts();
    // Off the visible list before did-dismiss, so an alert shown from that callback goes up at
    // once instead of queuing.
    std::erase_if(q.visible, [&](const Ref<AlertView>& a) { return a.get() == this; });
    if (auto d = delegate()) d->alertViewDidDismissWithButtonIndex(*this, index);
    if (handler_) handler_(*this, index);
    dismissing_ = false;
    // Checked again because a callback may have put up another alert; the waiting ones then stay
    // until that one closes.
    if (q.visible.empty() && !q.waiting.empty()) {
        auto next = q.waiting.front();
        q.waiting.pop_front();
        next->present();
    }
}

std::vector<Ref<AlertView>> AlertView::visibleAlerts() { return alerts().visible; }

std::vector<Ref<AlertView>> AlertView::queuedAlerts() { return {alerts().waiting.begin(), alerts().waiting.end()}; }

void AlertView::resetAll() {
    auto& q = alerts();
    // Does not go through close, which would call delegates and present the waiting alerts.
    for (auto& a : q.visible) {
        a->visible_ = false;
        a->removeFromSuperview();
    }
    q.visible.clear();
    q.waiting.clear();
}

}  // namespace os
