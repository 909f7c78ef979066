/*
 * Keeps a scroll view's text, caret and content size in step, and runs user edits and keyboard
 * focus through a delegate. Text set from code replaces the string, puts the caret at the end and
 * measures again. Insertions, deletions and range replacements meet in applyUserEdit, which begins
 * editing if needed, asks the delegate, changes the string, then reports the change. Measuring and
 * drawing both lay out the result of resolvedText, so they must use the same width.
 */
#include "os/ui/TextView.h"

#include <algorithm>

#include "os/base/NotificationCenter.h"
#include "os/gfx/Context.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Keyboard.h"
#include "os/ui/TextEditing.h"
#include "os/ui/Window.h"

namespace os {

const char* const kTextViewTextDidBeginEditingNotification = "TextViewTextDidBeginEditingNotification";
const char* const kTextViewTextDidChangeNotification = "TextViewTextDidChangeNotification";
const char* const kTextViewTextDidEndEditingNotification = "TextViewTextDidEndEditingNotification";

TextView::TextView() : TextView(Rect::zero()) {}

TextView::TextView(const Rect& frame) : ScrollView(frame) {
    setBackgroundColor(Color::white());
    textDidChangeLayout();
}

void TextView::setDelegate(const std::shared_ptr<TextViewDelegate>& d) {
    delegate_ = d;
    // The scroll view keeps its own reference, so scroll callbacks reach the same object;
    // TextViewDelegate derives from ScrollViewDelegate.
    ScrollView::setDelegate(d);
}

void TextView::setText(std::string text) {
    text_ = std::move(text);
    attributedText_.reset();
    selection_ = {Keyboard::utf16Length(text_), 0};
    textDidChangeLayout();
}

void TextView::setAttributedText(std::optional<AttributedString> text) {
    attributedText_ = std::move(text);
    text_ = attributedText_ ? attributedText_->string() : std::string();
    selection_ = {Keyboard::utf16Length(text_), 0};
    textDidChangeLayout();
}

// Clamps the range to the text before storing it. With 5 units of text, {3, 10} becomes {3, 2} and
// {9, 4} becomes {5, 0}. Limiting the length to n - loc avoids adding location and length, which
// could overflow.
void TextView::setSelectedRange(TextRange r) {
    std::size_t n = Keyboard::utf16Length(text_);
    std::size_t loc = std::min(r.location, n);
    selection_ = {loc, std::min(r.length, n - loc)};
    if (auto d = textViewDelegate()) d->textViewDidChangeSelection(*this);
}

// Builds the text to lay out: the view's font, colour and alignment cover the whole string, then
// each run with attributes of its own gets the view's set merged with them. Plain text takes the
// same path with the view's attributes alone.
AttributedString TextView::resolvedText() const {
    TextAttributes a;
    a.font = font_;
    a.color = textColor_;
    ParagraphStyle p;
    p.alignment = alignment_;
    a.paragraphStyle = p;
    AttributedString source = attributedText_ ? *attributedText_ : AttributedString(text_);
    AttributedString out(source.string(), a);
    for (const auto& run : source.runs())
        if (!run.attributes.empty()) out.setAttributes(a.mergedWith(run.attributes), run.range);
    return out;
}

Size TextView::textSize() const {
    // The 10 is 5 points of padding on each side, matching the + 5 offset in drawRect. A 320-point
    // view with no left or right inset wraps at 310; the max keeps a very narrow view from giving
    // a negative width.
    double width = std::max(0.0, bounds().size.width - textInset_.left - textInset_.right - 10);
    // Empty text still takes one line of height.
    Size s{0, font_.lineHeight()};
    if (!text_.empty()) {
        TextContainer c;
        c.size = {width, 0};
        s = TextLayout(resolvedText(), c, font_).size();
    }
    return {bounds().size.width, s.height + textInset_.top + textInset_.bottom};
}

void TextView::textDidChangeLayout() {
    setContentSize(textSize());
    setNeedsDisplay();
}

void TextView::boundsSizeDidChange(Size oldSize) {
    ScrollView::boundsSizeDidChange(oldSize);
    // A new width wraps the text differently, so the content height is measured again.
    setContentSize(textSize());
}

bool TextView::canBecomeFirstResponder() const { return editable_ && window() != nullptr; }

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // Holds a strong reference, because a delegate or observer called below may release the last
    // other one.
    auto keep = self<TextView>();
    if (auto d = textViewDelegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    auto keyboard = Keyboard::sharedKeyboard();
    keyboard->holdForTransfer();
    bool became = Responder::becomeFirstResponder();
    // Released before the result is checked, so a failed change of responder does not leave the
    // keyboard held.
    keyboard->releaseTransfer();
    if (!became) return false;
    // Set before the callbacks, so an edit made from did-begin does not try to begin editing
    // again.
    editing_ = true;
    if (auto d = textViewDelegate()) d->textViewDidBeginEditing(*this);
    NotificationCenter::defaultCenter()->post(kTextViewTextDidBeginEditingNotification, keep);
    keyboard->show();
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) {
        // Without focus there is nothing to end: the flag is cleared and no callback or
        // notification goes out.
        editing_ = false;
        return true;
    }
    auto keep = self<TextView>();
    if (auto d = textViewDelegate(); d && !d->textViewShouldEndEditing(*this)) return false;
    Responder::resignFirstResponder();
    // Cleared before did-end, so the delegate already sees isEditing() as false.
    editing_ = false;
    if (auto d = textViewDelegate()) d->textViewDidEndEditing(*this);
    NotificationCenter::defaultCenter()->post(kTextViewTextDidEndEditingNotification, keep);
    Keyboard::sharedKeyboard()->hide();
    return true;
}

// Ends editing without asking should-end, so the delegate cannot refuse; did-end and the
// notification still follow.
void TextView::forceResignFirstResponder() {
    if (!isFirstResponder()) return;
    auto keep = self<TextView>();
    Responder::forceResignFirstResponder();
    editing_ = false;
    if (auto d = textViewDelegate()) d->textViewDidEndEditing(*this);
    NotificationCenter::defaultCenter()->post(kTextViewTextDidEndEditingNotification, keep);
    Keyboard::sharedKeyboard()->hide();
}

bool TextView::applyUserEdit(TextRange range, const std::string& replacement) {
    if (!editable_) return false;
    if (!editing_ && !becomeFirstResponder()) return false;
    auto keep = self<TextView>();
    // Clamped after editing has begun, since did-begin may have set a shorter text, and before the
    // filter, so the delegate is given a range inside the text.
    range = textediting::clampedRange(range, Keyboard::utf16Length(text_));
    if (auto d = textViewDelegate(); d && !d->textViewShouldChangeTextInRange(*this, range, replacement)) {
        selection_ = {Keyboard::utf16Length(text_), 0};
        return false;
    }
    std::size_t caret = textediting::replace(text_, range, replacement);
    // Styled runs are dropped by an edit; from here the text shows in the view's own font, colour
    // and alignment.
    attributedText_.reset();
    selection_ = {caret, 0};
    textDidChangeLayout();
    if (auto d = textViewDelegate()) d->textViewDidChange(*this);
    NotificationCenter::defaultCenter()->post(kTextViewTextDidChangeNotification, keep);
    return true;
}

bool TextView::insertText(const std::string& text) { return applyUserEdit(selection_, text); }

bool TextView::deleteBackward() {
    // Editing begins before the selection is read, because the begin callbacks may move the caret
    // or replace the text.
    if (!editing_ && !becomeFirstResponder()) return false;
    auto range = textediting::backwardDeletionRange(text_, selection_);
    if (!range) return false;
    return applyUserEdit(*range, "");
}

bool TextView::replaceRange(TextRange range, const std::string& replacement) { return applyUserEdit(range, replacement); }

void TextView::touchesEnded(const TouchSet& touches, const Event& event) {
    ScrollView::touchesEnded(touches, event);
    if (editable_) becomeFirstResponder();
}

void TextView::drawRect(Context& ctx, const Rect& rect) {
    (void)rect;
    if (text_.empty()) return;
    TextContainer c;
    // Must stay the same wrapping width as in textSize, or the drawn lines would not fit the
    // measured content height.
    c.size = {std::max(0.0, bounds().size.width - textInset_.left - textInset_.right - 10), 0};
    TextLayout layout(resolvedText(), c, font_);
    ctx.drawTextLayout(layout, {textInset_.left + 5, textInset_.top});
}

// Measures as textSize does, but for the offered width, which is returned unchanged; the offered
// height is ignored.
Size TextView::sizeThatFits(Size size) const {
    TextContainer c;
    c.size = {std::max(0.0, size.width - textInset_.left - textInset_.right - 10), 0};
    Size s = text_.empty() ? Size{0, font_.lineHeight()} : TextLayout(resolvedText(), c, font_).size();
    return {size.width, s.height + textInset_.top + textInset_.bottom};
}

std::string TextView::accessibilityLabel() const {
    std::string set = View::accessibilityLabel();
    // A label that was set wins; otherwise the text itself is read out.
    return set.empty() ? text_ : set;
}

}  // namespace os
