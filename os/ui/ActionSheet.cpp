/*
 * A modal sheet of buttons that slots into the view tree and reports to a delegate. The title and
 * button list are the model; rebuild() turns them into views and layoutSubviews() stacks those at
 * the bottom. The show methods lead to present(), which lists the sheet in a process-wide vector,
 * and both presses and direct dismissals end in close(), which takes it off again. Presenting,
 * pressing and closing use shared_from_this(), so the sheet must be owned by a shared_ptr.
 */
#include "os/ui/ActionSheet.h"

#include <algorithm>

#include "os/base/Singleton.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/Window.h"

namespace os {

namespace {

constexpr double kRowHeight = 44;

// The first use registers the reset, so later calls only return the list. The vector is
// deliberately left on the heap, which keeps it usable during static destruction.
std::vector<Ref<ActionSheet>>& sheets() {
    static auto* s = [] {
        registerSingletonReset("os.ui.actionSheets", [] { ActionSheet::resetAll(); });
        return new std::vector<Ref<ActionSheet>>;
    }();
    return *s;
}

}  // namespace

ActionSheet::ActionSheet() : View(Rect(0, 0, 320, 568)) { setBackgroundColor(Color::withWhite(0, 0.4)); }

// Creates the panel and title label once; later calls return at once. A null `panel_` therefore
// means that no views exist yet, and the setters use it to skip rebuilding.
void ActionSheet::build() {
    if (panel_) return;
    panel_ = make<View>(Rect());
    panel_->setBackgroundColor(Color::withWhite(0.97));
    addSubview(panel_);
    titleLabel_ = make<Label>(Rect());
    titleLabel_->setFont(Font::systemFont(13));
    titleLabel_->setTextColor(Color::fromRGB255(142, 142, 147));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    panel_->addSubview(titleLabel_);
}

ActionSheet::ActionSheet(std::optional<std::string> title, const std::shared_ptr<ActionSheetDelegate>& delegate,
                         std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : ActionSheet() {
    title_ = std::move(title);
    delegate_ = delegate;
    // Indices follow the order of insertion: destructive, others, cancel. "Delete", {"Copy",
    // "Move"} and "Cancel" get 0, 1, 2 and 3.
    if (destructiveButtonTitle) {
        destructiveIndex_ = static_cast<long>(buttons_.size());
        buttons_.push_back(*destructiveButtonTitle);
    }
    for (auto& t : otherButtonTitles) buttons_.push_back(t);
    if (cancelButtonTitle) {
        cancelIndex_ = static_cast<long>(buttons_.size());
        buttons_.push_back(*cancelButtonTitle);
    }
}

void ActionSheet::setTitle(std::optional<std::string> t) {
    title_ = std::move(t);
    if (panel_) rebuild();
}

// Appending leaves existing indices valid, even when the cancel button was added before this one.
long ActionSheet::addButtonWithTitle(const std::string& title) {
    buttons_.push_back(title);
    if (panel_) rebuild();
    return static_cast<long>(buttons_.size()) - 1;
}

std::string ActionSheet::buttonTitleAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttons_[index];
}

long ActionSheet::firstOtherButtonIndex() const {
    for (long i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_ && i != destructiveIndex_) return i;
    return -1;
}

// Replaces all button views so that view i again stands for `buttons_[i]`. The old ones must leave
// the panel before the vector is cleared, or they would stay on screen.
void ActionSheet::rebuild() {
    build();
    titleLabel_->setText(title_.value_or(""));
    for (auto& b : buttonViews_) b->removeFromSuperview();
    buttonViews_.clear();
    for (long i = 0; i < numberOfButtons(); ++i) {
        auto b = make<Button>(Rect());
        b->setTitleForState(buttons_[i], ControlStateNormal);
        b->setTitleColorForState(i == destructiveIndex_ ? Color::fromRGB255(255, 59, 48) : Color::fromRGB255(0, 122, 255),
                                 ControlStateNormal);
        b->setTag(i);
        // `i` is captured by value, and a tap takes the same path as a press made from code.
        b->addTarget(this, [this, i](const Ref<Control>&, const Event*) { pressButtonAtIndex(i); }, ControlEventTouchUpInside);
        panel_->addSubview(b);
        buttonViews_.push_back(b);
    }
    setNeedsLayout();
}

void ActionSheet::layoutSubviews() {
    // Guarantees one view per button, which the indexing below depends on.
    if (!panel_ || static_cast<long>(buttonViews_.size()) != numberOfButtons()) rebuild();
    const Rect b = bounds();
    double y = 0;
    if (title_ && !title_->empty()) {
        titleLabel_->setFrame(Rect(16, 0, b.width() - 32, kRowHeight));
        y += kRowHeight;
    } else {
        titleLabel_->setFrame(Rect());
    }
    // Cancel sits apart at the bottom, as the sheet shows it.
    for (long i = 0; i < numberOfButtons(); ++i) {
        if (i == cancelIndex_) continue;
        buttonViews_[i]->setFrame(Rect(0, y, b.width(), kRowHeight));
        y += kRowHeight;
    }
    if (cancelIndex_ >= 0 && cancelIndex_ < numberOfButtons()) {
        y += 8;
        buttonViews_[cancelIndex_]->setFrame(Rect(0, y, b.width(), kRowHeight));
        y += kRowHeight;
    }
    // `y` is now the panel's height. A title, two ordinary buttons and cancel need 44 + 88 + 8 +
    // 44 = 184, so in a height of 568 the panel starts at 384. If the buttons need more than the
    // height, it starts at 0 and runs over the bottom.
    panel_->setFrame(Rect(0, std::max(0.0, b.height() - y), b.width(), y));
}

std::string ActionSheet::accessibilityLabel() const {
    if (!View::accessibilityLabel().empty()) return View::accessibilityLabel();
    return title_.value_or("");
}

void ActionSheet::present(const Ref<View>& host) {
    if (visible_) return;
    auto me = std::static_pointer_cast<ActionSheet>(shared_from_this());
    // The delegate is told before rebuild(), so changes it makes to the title or buttons are
    // already in the views shown.
    if (auto d = delegate()) d->willPresentActionSheet(*this);
    rebuild();
    visible_ = true;
    sheets().push_back(me);
    shownIn_ = host;
    // Prefers the host's window, then the key window, then the host itself. With none of these the
    // sheet still counts as visible but has no superview.
    Ref<View> target = host ? Ref<View>(host->window()) : nullptr;
    if (!target) target = Application::sharedApplication()->keyWindow();
    if (!target) target = host;
    if (target) {
        setFrame(target->bounds());
        target->addSubview(me);
    }
    setNeedsLayout();
    // Lays out now, so frames are in place when the call returns.
    layoutIfNeeded();
}

void ActionSheet::showInView(const Ref<View>& view) { present(view); }

void ActionSheet::showFromRect(const Rect& rect, const Ref<View>& view, bool) {
    // The rectangle is only stored; the panel is still laid out at the bottom.
    fromRect_ = rect;
    present(view);
}

void ActionSheet::showFromBarButtonItem(const Ref<BarButtonItem>&, bool) { present(nullptr); }

void ActionSheet::pressButtonAtIndex(long index) {
    // `dismissing_` ignores presses made by the delegate from within the dismissal callbacks,
    // which would otherwise close the sheet twice.
    if (!visible_ || dismissing_ || index < 0 || index >= numberOfButtons()) return;
    auto me = std::static_pointer_cast<ActionSheet>(shared_from_this());
    if (auto d = delegate()) d->actionSheetClickedButtonAtIndex(*this, index);
    close(index);
}

// Presses the first button with this title. True means that a title matched; the press itself is
// still ignored if the sheet is not visible.
bool ActionSheet::pressButtonWithTitle(const std::string& title) {
    for (long i = 0; i < numberOfButtons(); ++i)
        if (buttons_[i] == title) {
            pressButtonAtIndex(i);
            return true;
        }
    return false;
}

// Closes without the clicked callback; the delegate hears only the two dismissal callbacks.
void ActionSheet::dismissWithClickedButtonIndex(long index, bool) {
    if (!visible_ || dismissing_) return;
    close(index);
}

void ActionSheet::close(long index) {
    // The list may hold the last reference, so this one keeps the sheet alive until the function
    // ends.
    auto me = std::static_pointer_cast<ActionSheet>(shared_from_this());
    dismissing_ = true;
    // Sent while the sheet is still visible and in its superview; the did-dismiss call comes after
    // both have been undone.
    if (auto d = delegate()) d->actionSheetWillDismissWithButtonIndex(*this, index);
    removeFromSuperview();
    visible_ = false;
    std::erase_if(sheets(), [&](const Ref<ActionSheet>& s) { return s.get() == this; });
    if (auto d = delegate()) d->actionSheetDidDismissWithButtonIndex(*this, index);
    dismissing_ = false;
}

// Returns a copy, so a caller can loop over it while sheets close.
std::vector<Ref<ActionSheet>> ActionSheet::visibleSheets() { return sheets(); }

// Takes down all listed sheets without telling their delegates.
void ActionSheet::resetAll() {
    for (auto& s : sheets()) {
        s->visible_ = false;
        s->removeFromSuperview();
    }
    sheets().clear();
}

}  // namespace os
