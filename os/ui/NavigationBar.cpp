#include "os/ui/NavigationBar.h"

#include "os/gfx/TextLayout.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"

namespace os {

namespace {
const Color kTint = Color::fromRGB255(0, 122, 255);
}  // namespace

NavigationBar::NavigationBar() : NavigationBar(Rect(0, 0, 320, kHeight)) {}

NavigationBar::NavigationBar(const Rect& frame) : View(frame) { setBackgroundColor(Color::withWhite(0.97)); }

void NavigationBar::build() {
    if (titleLabel_) return;
    titleLabel_ = make<Label>(Rect(0, 0, 0, kHeight));
    titleLabel_->setFont(Font::boldSystemFont(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(titleLabel_);
}

void NavigationBar::setBarTintColor(std::optional<Color> c) {
    barTint_ = c;
    setBackgroundColor(c ? *c : Color::withWhite(0.97));
}

Ref<Label> NavigationBar::titleLabel() {
    build();
    return titleLabel_;
}

std::string NavigationBar::title() {
    build();
    return titleLabel_->isHidden() ? std::string() : titleLabel_->text();
}

void NavigationBar::clearItems() {
    if (backButton_) backButton_->removeFromSuperview();
    backButton_ = nullptr;
    if (titleView_) titleView_->removeFromSuperview();
    titleView_ = nullptr;
    for (auto& v : left_) v->removeFromSuperview();
    for (auto& v : right_) v->removeFromSuperview();
    left_.clear();
    right_.clear();
}

Ref<Button> NavigationBar::buttonForItem(const Ref<BarButtonItem>& item) {
    auto b = make<Button>(Rect(0, 0, 60, 30));
    b->setTitleColorForState(item->tintColor().value_or(kTint), ControlStateNormal);
    if (!item->title().empty()) b->setTitleForState(item->title(), ControlStateNormal);
    if (item->image()) b->setImageForState(item->image(), ControlStateNormal);
    b->setEnabled(item->isEnabled());
    if (!item->accessibilityLabel().empty()) b->setAccessibilityLabel(item->accessibilityLabel());
    Weak<BarButtonItem> weak = item;
    b->addTarget(this, [weak](const Ref<Control>&, const Event*) {
        if (auto i = weak.lock()) i->press();
    }, ControlEventTouchUpInside);
    return b;
}

void NavigationBar::showItems(Ref<NavigationItem> top, Ref<NavigationItem> back) {
    build();
    clearItems();
    top_ = std::move(top);
    back_ = std::move(back);
    if (!top_) {
        titleLabel_->setText("");
        return;
    }
    if (auto tv = top_->titleView()) {
        titleView_ = tv;
        addSubview(tv);
        titleLabel_->setHidden(true);
    } else {
        titleLabel_->setHidden(false);
        titleLabel_->setText(top_->title());
    }
    bool leftReplacesBack = !top_->leftBarButtonItems().empty() && !top_->leftItemsSupplementBackButton();
    if (back_ && !top_->hidesBackButton() && !leftReplacesBack) {
        std::string t = back_->backBarButtonItem() ? back_->backBarButtonItem()->title() : back_->title();
        if (t.empty()) t = "Back";
        backButton_ = make<Button>(Rect(0, 0, 60, 30));
        backButton_->setTitleForState(t, ControlStateNormal);
        backButton_->setTitleColorForState(kTint, ControlStateNormal);
        backButton_->setAccessibilityLabel(t);
        backButton_->addTarget(this, [this](const Ref<Control>&, const Event*) {
            if (backAction_) backAction_();
        }, ControlEventTouchUpInside);
        addSubview(backButton_);
    }
    for (auto& item : top_->leftBarButtonItems()) {
        Ref<View> v = item->customView() ? item->customView() : buttonForItem(item);
        left_.push_back(v);
        addSubview(v);
    }
    for (auto& item : top_->rightBarButtonItems()) {
        Ref<View> v = item->customView() ? item->customView() : buttonForItem(item);
        right_.push_back(v);
        addSubview(v);
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void NavigationBar::layoutSubviews() {
    build();
    // A title changed while its item is on top shows at the next layout.
    if (top_ && !top_->titleView() && titleLabel_->text() != top_->title()) titleLabel_->setText(top_->title());
    const Rect b = bounds();
    double x = 8;
    auto place = [&](const Ref<View>& v, bool fromRight, double& cursor) {
        Rect f = v->frame();
        double w = f.width() > 0 ? f.width() : 60;
        double h = f.height() > 0 ? std::min(f.height(), b.height()) : 30;
        double y = (b.height() - h) / 2;
        if (fromRight) {
            cursor -= w;
            v->setFrame(Rect(cursor, y, w, h));
            cursor -= 8;
        } else {
            v->setFrame(Rect(cursor, y, w, h));
            cursor += w + 8;
        }
    };
    if (backButton_) place(backButton_, false, x);
    for (auto& v : left_) place(v, false, x);
    double r = b.width() - 8;
    for (auto& v : right_) place(v, true, r);
    double side = std::max(x, b.width() - r);
    Rect titleRect(side, 0, std::max(0.0, b.width() - 2 * side), b.height());
    titleLabel_->setFrame(titleRect);
    if (titleView_) titleView_->setCenter({b.width() / 2, b.height() / 2});
}

}  // namespace os
