/*
 * Shows one navigation item at a time. showItems() drops the previous item's views, makes the back
 * button and the bar item buttons, and asks for a layout; layoutSubviews() then places them from
 * both edges inwards and gives the title what remains. Buttons made for bar items watch their item
 * through observers keyed by the button's address, and observed_ records these pairs so that they
 * can be undone before the buttons go. The title label is made on first use, so methods that touch
 * it call build() first.
 */
#include "os/ui/NavigationBar.h"

#include <algorithm>
#include <cmath>

#include "os/gfx/TextLayout.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"

namespace os {

namespace {
const Color kTint = Color::fromRGB255(0, 122, 255);
constexpr double kMargin = 8;
constexpr double kButtonPadding = 6;
constexpr double kMinimumButtonWidth = 60;
const char* const kShortBackTitle = "Back";

double textWidth(const std::string& text, const Font& font) { return std::ceil(sizeWithFont(text, font).width); }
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

NavigationBar::~NavigationBar() { stopObservingItems(); }

void NavigationBar::stopObservingItems() {
    // Each observer is removed under the same button pointer that registered it; the strong
    // reference in observed_ keeps that address valid until then. An item that has already gone
    // needs no removal.
    for (auto& [weak, button] : observed_)
        if (auto item = weak.lock()) item->removeObserver(button.get());
    observed_.clear();
}

void NavigationBar::clearItems() {
    stopObservingItems();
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
    auto b = make<Button>(Rect(0, 0, kMinimumButtonWidth, 30));
    b->setTitleColorForState(item->tintColor().value_or(kTint), ControlStateNormal);
    b->titleLabel()->setLineBreakMode(LineBreakMode::TruncateTail);
    if (!item->title().empty()) {
        b->setTitleForState(item->title(), ControlStateNormal);
        // The padding counts on both sides: text 40 wide gives 52, which is raised to the minimum
        // of 60, while 70 gives 82.
        double w = textWidth(item->title(), b->titleLabel()->font()) + 2 * kButtonPadding;
        b->setFrame(Rect(0, 0, std::max(kMinimumButtonWidth, w), 30));
    }
    if (item->image()) b->setImageForState(item->image(), ControlStateNormal);
    b->setEnabled(item->isEnabled());
    if (!item->accessibilityLabel().empty()) b->setAccessibilityLabel(item->accessibilityLabel());
    // The button's action holds its item weakly, so an old button does not keep the item alive and
    // a tap after the item has gone does nothing.
    Weak<BarButtonItem> weak = item;
    b->addTarget(this, [weak](const Ref<Control>&, const Event*) {
        if (auto i = weak.lock()) i->press();
    }, ControlEventTouchUpInside);
    // A title or state set later shows at once (an "Edit" item that becomes "Done").
    Weak<Button> weakButton = b;
    Weak<NavigationBar> bar = self<NavigationBar>();
    // Only the title and the enabled state are followed. An emptied title leaves the button's old
    // text and width as they are. The origin is kept, because the layout requested at the end
    // moves the neighbours to suit the new width.
    auto follow = [weak, weakButton, bar](const std::string&, Object&) {
        auto i = weak.lock();
        auto button = weakButton.lock();
        if (!i || !button) return;
        button->setEnabled(i->isEnabled());
        if (!i->title().empty()) {
            button->setTitleForState(i->title(), ControlStateNormal);
            double w = textWidth(i->title(), button->titleLabel()->font()) + 2 * kButtonPadding;
            Rect f = button->frame();
            button->setFrame(Rect(f.origin.x, f.origin.y, std::max(kMinimumButtonWidth, w), f.height()));
        }
        if (auto owner = bar.lock()) owner->setNeedsLayout();
    };
    item->addObserver(b.get(), "title", follow);
    item->addObserver(b.get(), "enabled", follow);
    observed_.emplace_back(item, b);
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
        // The back item's own title wins over the screen's title even when it is empty; the text
        // then becomes "Back".
        std::string t = back_->backBarButtonItem() ? back_->backBarButtonItem()->title() : back_->title();
        if (t.empty()) t = kShortBackTitle;
        backTitle_ = t;
        backButton_ = make<Button>(Rect(0, 0, kMinimumButtonWidth, 30));
        backButton_->titleLabel()->setLineBreakMode(LineBreakMode::TruncateTail);
        backButton_->setTitleForState(t, ControlStateNormal);
        backButton_->setTitleColorForState(kTint, ControlStateNormal);
        backButton_->setAccessibilityLabel(t);
        // backAction_ is read at the tap, so an action set or replaced after showItems() still
        // applies.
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
    // Puts the view at the cursor and moves the cursor past it plus a gap of 8. From the right on
    // a 320 wide bar the cursor starts at 312: a 60 wide view lands at 252 and the next one ends
    // at 244, so the first right item is the outermost. A view with no size gets 60 by 30.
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
    double r = b.width() - kMargin;
    for (auto& v : right_) place(v, true, r);
    double leftItems = 0;
    for (auto& v : left_) leftItems += (v->frame().width() > 0 ? v->frame().width() : 60) + kMargin;
    double titleWidth = titleLabel_->isHidden() || titleLabel_->text().empty()
                            ? 0
                            : std::ceil(titleLabel_->sizeThatFits({0, 0}).width);
    // The width must be settled before place() runs, since place() keeps the width it finds. The
    // left items are counted first so that the back button leaves them room: with one 60 wide left
    // item and no right items, its limit is 312 - 68 = 244.
    if (backButton_) layOutBackButton(x, r - leftItems, titleWidth);
    if (backButton_) place(backButton_, false, x);
    for (auto& v : left_) place(v, false, x);
    // The title is centred on the bar when the items leave room for it, else moved into the space
    // they leave, and cut at its tail only when that space is too narrow.
    double room = std::max(0.0, r - x);
    double w = std::min(titleWidth, room);
    // On a 320 wide bar with x at 76 and r at 312, a 200 wide title would centre at 60, under the
    // back button; the clamp to 76..112 moves it to 76. As w never exceeds room, the upper bound
    // is not below the lower one, which std::clamp requires.
    double left = std::clamp((b.width() - w) / 2, x, x + room - w);
    titleLabel_->setFrame(Rect(left, 0, w, b.height()));
    if (titleView_) titleView_->setCenter({b.width() / 2, b.height() / 2});  // the screen sized it
}

// The back button shows the back title when it leaves the title centred, else "Back" when that
// is shorter; it never takes more than half the free width and is cut at its tail beyond that.
void NavigationBar::layOutBackButton(double left, double right, double titleWidth) {
    const Rect b = bounds();
    const Font& font = backButton_->titleLabel()->font();
    auto widthOf = [&](const std::string& t) { return textWidth(t, font) + 2 * kButtonPadding; };
    std::string shown = backTitle_;
    double width = widthOf(shown);
    double centredTitleLeft = (b.width() - std::min(titleWidth, right - left)) / 2;
    if (left + width + kMargin > centredTitleLeft && widthOf(kShortBackTitle) < width) {
        shown = kShortBackTitle;
        width = widthOf(shown);
    }
    // With 304 free the width ends between 60 and 152. With 100 free, half would be 50, so the
    // minimum wins and it is 60; with 40 free the floor on the next line drops to 40.
    width = std::min(width, std::max(kMinimumButtonWidth, (right - left) / 2));
    width = std::max(width, std::min(kMinimumButtonWidth, right - left));
    if (backButton_->currentTitle() != std::optional<std::string>(shown)) backButton_->setTitleForState(shown, ControlStateNormal);
    Rect f = backButton_->frame();
    backButton_->setFrame(Rect(f.origin.x, f.origin.y, width, f.height() > 0 ? f.height() : 30));
}

}  // namespace os
