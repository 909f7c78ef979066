/*
 * Builds a search bar from a background, a text field, a cancel button and a scope control, and
 * turns their events into calls on a weakly held delegate. The parts exist from construction, so
 * they can be configured at once, but they are added and wired up when the bar first moves to a
 * superview. Editing questions pass through FieldDelegate, while text changes, cancel taps and
 * scope choices arrive as control events. The show flags decide what layoutSubviews makes room
 * for.
 */
#include "os/ui/SearchBar.h"

#include <algorithm>

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/TextField.h"

namespace os {

namespace {
constexpr double kBarHeight = 44;
constexpr double kCancelWidth = 60;
}  // namespace

void SearchBarBackground::drawRect(Context& ctx, const Rect& rect) {
    (void)rect;
    ctx.setFillColor(Color::withWhite(0.79, 1));
    ctx.fillRect(bounds());
}

// Passes the field's events on as the bar's.
struct SearchBar::FieldDelegate : TextFieldDelegate {
    // A plain pointer that the bar's destructor clears, since the field may be held elsewhere and
    // outlive the bar.
    SearchBar* bar = nullptr;
    bool textFieldShouldBeginEditing(TextField&) override {
        // Without a bar editing can't begin; with a bar but no delegate it is allowed.
        if (!bar) return false;
        auto d = bar->delegate();
        return !d || d->searchBarShouldBeginEditing(*bar);
    }
    void textFieldDidBeginEditing(TextField&) override {
        if (!bar) return;
        if (auto d = bar->delegate()) d->searchBarTextDidBeginEditing(*bar);
    }
    bool textFieldShouldEndEditing(TextField&) override {
        // Lets a field that has outlived its bar still give up editing.
        if (!bar) return true;
        auto d = bar->delegate();
        return !d || d->searchBarShouldEndEditing(*bar);
    }
    void textFieldDidEndEditing(TextField&) override {
        if (!bar) return;
        if (auto d = bar->delegate()) d->searchBarTextDidEndEditing(*bar);
    }
    bool textFieldShouldChangeCharactersInRange(TextField&, TextRange range, const std::string& s) override {
        if (!bar) return false;
        auto d = bar->delegate();
        return !d || d->searchBarShouldChangeTextInRange(*bar, range, s);
    }
    bool textFieldShouldReturn(TextField&) override {
        if (bar) bar->pressSearchButton();
        return true;
    }
};

SearchBar::SearchBar() : SearchBar(Rect::zero()) {}

SearchBar::SearchBar(const Rect& frame) : View(frame) {
    fieldDelegate_ = std::make_shared<FieldDelegate>();
    fieldDelegate_->bar = this;
    background_ = make<SearchBarBackground>();
    field_ = make<TextField>();
    field_->setBorderStyle(TextBorderStyle::RoundedRect);
    field_->setFont(Font::systemFont(14));
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setDelegate(fieldDelegate_);
    cancel_ = Button::buttonWithType(ButtonType::System);
    cancel_->setTitleForState("Cancel", ControlStateNormal);
    cancel_->setHidden(true);
    scopeBar_ = make<SegmentedControl>();
    scopeBar_->setHidden(true);
    // A frame without height gets the standard 44 points and keeps its origin and width.
    if (frame.size.height <= 0) setFrame(Rect(frame.origin, Size{frame.size.width, kBarHeight}));
}

SearchBar::~SearchBar() {
    if (fieldDelegate_) fieldDelegate_->bar = nullptr;
}

void SearchBar::didMoveToSuperview() {
    View::didMoveToSuperview();
    build();
}

void SearchBar::build() {
    // Moving to another superview calls this again; a second pass would register the handlers
    // twice and report each tap twice.
    if (built_) return;
    built_ = true;
    // Added first so that it lies behind the other parts.
    addSubview(background_);
    addSubview(scopeBar_);
    addSubview(field_);
    addSubview(cancel_);
    // The handlers are stored in the bar's own subviews, so strong references would form a cycle
    // and keep the bar alive.
    Weak<SearchBar> weak = self<SearchBar>();
    field_->addTarget(this, [weak](const Ref<Control>&, const Event*) {
        auto bar = weak.lock();
        if (!bar) return;
        if (auto d = bar->delegate()) d->searchBarTextDidChange(*bar, bar->field_->text());
    }, ControlEventEditingChanged);
    cancel_->addTarget(this, [weak](const Ref<Control>&, const Event*) {
        if (auto bar = weak.lock()) bar->pressCancelButton();
    }, ControlEventTouchUpInside);
    scopeBar_->addTarget(this, [weak](const Ref<Control>&, const Event*) {
        auto bar = weak.lock();
        if (!bar) return;
        if (auto d = bar->delegate()) d->searchBarSelectedScopeButtonIndexDidChange(*bar, bar->scopeBar_->selectedSegmentIndex());
    }, ControlEventValueChanged);
    setNeedsLayout();
}

const std::string& SearchBar::text() const { return field_->text(); }

void SearchBar::setText(std::string text) {
    // Setting the same text again doesn't notify the delegate.
    if (text == field_->text()) return;
    field_->setText(std::move(text));
    // Reads the text back from the field because the parameter has been moved from.
    if (auto d = delegate()) d->searchBarTextDidChange(*this, field_->text());
}

const std::string& SearchBar::placeholder() const { return field_->placeholder(); }
void SearchBar::setPlaceholder(std::string p) { field_->setPlaceholder(std::move(p)); }

void SearchBar::setBackgroundImage(Ref<Image> image) {
    background_->layer()->setContents(std::move(image));
    setNeedsDisplay();
}

void SearchBar::setShowsCancelButton(bool on, bool animated) {
    (void)animated;
    showsCancel_ = on;
    cancel_->setHidden(!on);
    setNeedsLayout();
}

void SearchBar::pressResultsListButton() {
    if (auto d = delegate()) d->searchBarResultsListButtonClicked(*this);
}

void SearchBar::setScopeButtonTitles(std::vector<std::string> titles) {
    scopeTitles_ = std::move(titles);
    // Read before the segments are removed, so the selection can be restored. A negative index
    // becomes 0, which selects the first scope.
    long selected = scopeBar_->selectedSegmentIndex();
    scopeBar_->removeAllSegments();
    for (std::size_t i = 0; i < scopeTitles_.size(); ++i)
        scopeBar_->insertSegmentWithTitle(scopeTitles_[i], static_cast<long>(i));
    scopeBar_->setSelectedSegmentIndex(scopeTitles_.empty() ? SegmentedControl::kNoSegment : std::max(0L, selected));
    setNeedsLayout();
}

// A scope control with no selection, a negative index, reads as 0.
long SearchBar::selectedScopeButtonIndex() const { return std::max(0L, scopeBar_->selectedSegmentIndex()); }

void SearchBar::setSelectedScopeButtonIndex(long index) { scopeBar_->setSelectedSegmentIndex(index); }

void SearchBar::setShowsScopeBar(bool on) {
    showsScopeBar_ = on;
    scopeBar_->setHidden(!on);
    setNeedsLayout();
}

void SearchBar::pressSearchButton() {
    if (auto d = delegate()) d->searchBarSearchButtonClicked(*this);
}

void SearchBar::pressCancelButton() {
    if (auto d = delegate()) d->searchBarCancelButtonClicked(*this);
}

// The field does the typing, so first responder status is passed on to it and read from it.
bool SearchBar::becomeFirstResponder() { return field_->becomeFirstResponder(); }
bool SearchBar::resignFirstResponder() { return field_->resignFirstResponder(); }
bool SearchBar::isFirstResponder() const { return field_->isFirstResponder(); }

void SearchBar::layoutSubviews() {
    Rect b = bounds();
    background_->setFrame(b);
    double y = 0;
    Rect fieldRow(b.minX(), y, b.size.width, kBarHeight);
    // Works inward from the right edge. In a 320 wide bar the field is 304 wide; with the cancel
    // button at 252 to 312, the field ends at 246 and is 238 wide.
    double right = fieldRow.maxX() - 8;
    if (showsCancel_) {
        cancel_->setFrame(Rect(right - kCancelWidth, fieldRow.midY() - 15, kCancelWidth, 30));
        right -= kCancelWidth + 6;
    }
    // The max keeps the width from going negative in a very narrow bar.
    field_->setFrame(Rect(fieldRow.minX() + 8, fieldRow.midY() - 14, std::max(0.0, right - fieldRow.minX() - 8), 28));
    if (showsScopeBar_) scopeBar_->setFrame(Rect(b.minX() + 8, kBarHeight + 7, std::max(0.0, b.size.width - 16), 29));
}

Size SearchBar::sizeThatFits(Size size) const {
    // The second row counts only when the scope bar is shown and has titles: 88 points high
    // instead of 44.
    return {size.width, kBarHeight + (showsScopeBar_ && !scopeTitles_.empty() ? kBarHeight : 0)};
}

std::string SearchBar::accessibilityLabel() const {
    // A label set on the view wins; otherwise the placeholder describes the bar.
    std::string set = View::accessibilityLabel();
    return set.empty() ? field_->placeholder() : set;
}

}  // namespace os
