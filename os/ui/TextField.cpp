/*
 * Holds one line of UTF-8 text with a selection in UTF-16 units, and edits, lays out and draws it.
 * Insertions, deletions and replacements meet in applyUserEdit(), which starts editing if needed,
 * clamps the range, asks the delegate, changes the text and announces it; clearText() asks its own
 * question and joins at the announcement. Editing starts and ends with first-responder status, and
 * both ends tell the delegate, then observers, then control targets. Text set by code moves the
 * caret to the end and is not announced.
 */
#include "os/ui/TextField.h"

#include <algorithm>

#include "os/base/NotificationCenter.h"
#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Keyboard.h"
#include "os/ui/TextEditing.h"
#include "os/ui/Window.h"

namespace os {

const char* const kTextFieldTextDidBeginEditingNotification = "TextFieldTextDidBeginEditingNotification";
const char* const kTextFieldTextDidChangeNotification = "TextFieldTextDidChangeNotification";
const char* const kTextFieldTextDidEndEditingNotification = "TextFieldTextDidEndEditingNotification";

TextField::TextField() : TextField(Rect::zero()) {}

TextField::TextField(const Rect& frame) : Control(frame) {
    setOpaque(false);
    setContentVerticalAlignment(ContentVerticalAlignment::Center);
}

void TextField::setText(std::string text) {
    text_ = std::move(text);
    // Drawing prefers the attributed text, so a leftover one would hide the new string.
    attributedText_.reset();
    selection_ = {textLength(), 0};
    setNeedsDisplay();
}

std::size_t TextField::textLength() const { return Keyboard::utf16Length(text_); }

void TextField::setAttributedText(std::optional<AttributedString> text) {
    attributedText_ = std::move(text);
    // text_ mirrors the attributed string because lengths, edits and the empty check read text_;
    // nullopt empties the field.
    text_ = attributedText_ ? attributedText_->string() : std::string();
    selection_ = {textLength(), 0};
    setNeedsDisplay();
}

void TextField::setLeftView(Ref<View> view) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    setNeedsLayout();
}

void TextField::setRightView(Ref<View> view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
    setNeedsLayout();
}

void TextField::setSelectedRange(TextRange r) {
    std::size_t n = textLength();
    // Keeps the selection inside the text: with 5 units, {4, 3} becomes {4, 1}.
    std::size_t loc = std::min(r.location, n);
    selection_ = {loc, std::min(r.length, n - loc)};
}

// ---- First responder ----

bool TextField::canBecomeFirstResponder() const { return isEnabled() && window() != nullptr; }

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // Delegates, observers and targets run below and may drop their references to the field; this
    // one keeps it alive until the method returns.
    auto keep = self<TextField>();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    auto keyboard = Keyboard::sharedKeyboard();
    // A text field that loses first-responder status hides the keyboard in finishEditing(). The
    // hold spans the change of responder, and is released before the result is looked at so that
    // the failure path releases it too.
    keyboard->holdForTransfer();
    bool became = Responder::becomeFirstResponder();
    keyboard->releaseTransfer();
    if (!became) {
        // The keyboard stays up if a text field still holds first-responder status after the
        // failed attempt.
        if (!cast<TextField>(window() ? window()->firstResponder() : nullptr)) keyboard->hide();
        return false;
    }
    editing_ = true;
    // This clearing asks no delegate and sends no change event. It comes before the selection is
    // set, so the caret lands at 0.
    if (clearsOnBeginEditing_) {
        text_.clear();
        attributedText_.reset();
    }
    selection_ = {textLength(), 0};
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    NotificationCenter::defaultCenter()->post(kTextFieldTextDidBeginEditingNotification, keep);
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    keyboard->show();
    setNeedsLayout();
    setNeedsDisplay();
    return true;
}

bool TextField::canResignFirstResponder() const { return true; }

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) {
        // Already resigned counts as success, and the flag is brought back in line with the
        // responder state.
        editing_ = false;
        return true;
    }
    auto keep = self<TextField>();
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
    Responder::resignFirstResponder();
    finishEditing(keep);
    return true;
}

// Skips textFieldShouldEndEditing, so the delegate cannot refuse; the end of editing is still
// reported as usual.
void TextField::forceResignFirstResponder() {
    if (!isFirstResponder()) return;
    auto keep = self<TextField>();
    Responder::forceResignFirstResponder();
    finishEditing(keep);
}

// After the responder has let go: tells the delegate, observers and targets, and hides the keyboard.
void TextField::finishEditing(const Ref<TextField>& keep) {
    // Cleared before the callbacks, so code they run sees the field as no longer editing.
    editing_ = false;
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    NotificationCenter::defaultCenter()->post(kTextFieldTextDidEndEditingNotification, keep);
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    Keyboard::sharedKeyboard()->hide();
    setNeedsLayout();
    setNeedsDisplay();
}

// ---- User edits ----

bool TextField::applyUserEdit(TextRange range, const std::string& replacement) {
    if (!editing_ && !becomeFirstResponder()) return false;
    auto keep = self<TextField>();
    // Clamping has to follow the start of editing, which may have emptied the text: an insertion
    // aimed at {5, 0} then goes in at {0, 0}.
    range = textediting::clampedRange(range, textLength());
    if (auto d = delegate(); d && !d->textFieldShouldChangeCharactersInRange(*this, range, replacement)) {
        selection_ = {textLength(), 0};  // the delegate may have set the text itself
        return false;
    }
    // Replacing {1, 2} of "abcd" with "XYZ" gives "aXYZd" and a caret at 4, just after the
    // inserted text.
    std::size_t caret = textediting::replace(text_, range, replacement);
    // A user edit drops the styling, since the old attributed string no longer matches text_.
    attributedText_.reset();
    selection_ = {caret, 0};
    didChangeByUser();
    return true;
}

void TextField::didChangeByUser() {
    setNeedsDisplay();
    setNeedsLayout();
    sendActionsForControlEvents(ControlEventEditingChanged);
    NotificationCenter::defaultCenter()->post(kTextFieldTextDidChangeNotification, self<TextField>());
}

bool TextField::insertText(const std::string& text) { return applyUserEdit(selection_, text); }

bool TextField::deleteBackward() {
    // Editing must start before the range is worked out, because starting it moves the caret to
    // the end and may clear the text.
    if (!editing_ && !becomeFirstResponder()) return false;
    auto range = textediting::backwardDeletionRange(text_, selection_);
    // With nothing before the caret the delegate is not asked and no change is announced.
    if (!range) return false;
    return applyUserEdit(*range, "");
}

bool TextField::replaceRange(TextRange range, const std::string& replacement) { return applyUserEdit(range, replacement); }

// Works without starting editing, so neither focus nor the keyboard changes here.
bool TextField::clearText() {
    auto keep = self<TextField>();
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
    text_.clear();
    attributedText_.reset();
    selection_ = {0, 0};
    didChangeByUser();
    return true;
}

// Inserts no line break and does not resign by itself. Without a delegate the answer is true and
// the targets are told.
bool TextField::pressReturn() {
    auto keep = self<TextField>();
    bool answer = true;
    if (auto d = delegate()) answer = d->textFieldShouldReturn(*this);
    if (answer) sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
    return answer;
}

std::string TextField::displayText() const {
    if (!secure_) return text_;
    std::string out;
    // One bullet for each UTF-16 unit, so offsets into the shown text match those into text_; a
    // character made of two units shows two bullets.
    for (std::size_t i = 0, n = textLength(); i < n; ++i) out += "\u2022";
    return out;
}

void TextField::touchesEnded(const TouchSet& touches, const Event& event) {
    Control::touchesEnded(touches, event);
    if (!touches.empty() && isTouchInside() && isEnabled()) becomeFirstResponder();
}

// ---- Layout and drawing ----

bool TextField::shows(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Never: return false;
        case TextFieldViewMode::Always: return true;
        case TextFieldViewMode::WhileEditing: return editing_;
        case TextFieldViewMode::UnlessEditing: return !editing_;
    }
    return false;
}

Rect TextField::leftViewRectForBounds(const Rect& bounds) const {
    if (!leftView_) return Rect::zero();
    Size s = leftView_->bounds().size;
    // Uses the view's own size, so that must be set beforehand: a 20 by 20 view in a 200 by 30
    // field sits at (0, 5), and on the right side at (180, 5).
    return Rect(bounds.minX(), bounds.midY() - s.height / 2, s.width, s.height);
}

Rect TextField::rightViewRectForBounds(const Rect& bounds) const {
    if (!rightView_) return Rect::zero();
    Size s = rightView_->bounds().size;
    return Rect(bounds.maxX() - s.width, bounds.midY() - s.height / 2, s.width, s.height);
}

Rect TextField::textRectForBounds(const Rect& bounds) const {
    double pad = (borderStyle_ == TextBorderStyle::RoundedRect || borderStyle_ == TextBorderStyle::Bezel) ? 7
                 : borderStyle_ == TextBorderStyle::Line                                                   ? 2
                                                                                                             : 0;
    double left = bounds.minX() + pad, right = bounds.maxX() - pad;
    // A shown side view takes the place of the padding when it reaches further in, rather than
    // adding to it. In a 200 wide rounded field with a 30 wide left view, text runs from 30 to
    // 193, which is 163 wide. Side views that meet or overlap give width 0, not a negative one.
    if (leftView_ && shows(leftViewMode_)) left = std::max(left, leftViewRectForBounds(bounds).maxX());
    if (rightView_ && shows(rightViewMode_)) right = std::min(right, rightViewRectForBounds(bounds).minX());
    return Rect(left, bounds.minY(), std::max(0.0, right - left), bounds.size.height);
}

// Visibility depends on editing_, which is why starting and ending editing both request a new
// layout.
void TextField::layoutSubviews() {
    Rect b = bounds();
    if (leftView_) {
        leftView_->setFrame(leftViewRectForBounds(b));
        leftView_->setHidden(!shows(leftViewMode_));
    }
    if (rightView_) {
        rightView_->setFrame(rightViewRectForBounds(b));
        rightView_->setHidden(!shows(rightViewMode_));
    }
}

namespace {
void drawCentred(Context& ctx, const AttributedString& text, const Rect& rect, const Font& font, TextAlignment align) {
    if (text.length() == 0 || rect.isEmpty()) return;
    TextContainer c;
    c.size = {rect.size.width, 0};
    c.wraps = false;
    c.lineBreakMode = LineBreakMode::Clip;
    c.alignment = align;
    TextLayout layout(text, c, font);
    double y = rect.origin.y + (rect.size.height - layout.size().height) / 2;
    ctx.saveGState();
    ctx.clipToRect(rect);
    ctx.drawTextLayout(layout, {rect.origin.x, y});
    ctx.restoreGState();
}
}  // namespace

void TextField::drawTextInRect(Context& context, const Rect& rect) {
    TextAttributes a;
    a.font = font_;
    a.color = textColor_;
    // A secure field ignores the attributed text, which holds the real characters, and draws the
    // bullets.
    AttributedString text = attributedText_ && !secure_ ? *attributedText_ : AttributedString(displayText());
    AttributedString resolved(text.string(), a);
    // The field's font and colour cover the whole string first, then runs with attributes of their
    // own are merged over them. The string is unchanged, so the run ranges still fit.
    for (const auto& run : text.runs())
        if (!run.attributes.empty()) resolved.setAttributes(a.mergedWith(run.attributes), run.range);
    drawCentred(context, resolved, rect, font_, alignment_);
}

void TextField::drawPlaceholderInRect(Context& context, const Rect& rect) {
    TextAttributes a;
    a.font = font_;
    a.color = Color::withWhite(0.7, 1);
    AttributedString text = attributedPlaceholder_ ? *attributedPlaceholder_ : AttributedString(placeholder_);
    AttributedString resolved(text.string(), a);
    for (const auto& run : text.runs())
        if (!run.attributes.empty()) resolved.setAttributes(a.mergedWith(run.attributes), run.range);
    drawCentred(context, resolved, rect, font_, alignment_);
}

void TextField::drawRect(Context& context, const Rect& rect) {
    (void)rect;
    Rect b = bounds();
    // A background image replaces the border and fill of the border style.
    if (background_) {
        context.drawImage(*background_, b);
    } else if (borderStyle_ == TextBorderStyle::RoundedRect) {
        context.setFillColor(Color::white());
        context.addRoundedRect(b.insetBy(0.5, 0.5), 5);
        context.fillPath();
        context.setStrokeColor(Color::withWhite(0.8, 1));
        context.setLineWidth(1);
        context.addRoundedRect(b.insetBy(0.5, 0.5), 5);
        context.strokePath();
    } else if (borderStyle_ == TextBorderStyle::Line || borderStyle_ == TextBorderStyle::Bezel) {
        context.setStrokeColor(borderStyle_ == TextBorderStyle::Line ? Color::black() : Color::withWhite(0.6, 1));
        context.setLineWidth(1);
        context.strokeRect(b.insetBy(0.5, 0.5));
    }
    Rect textRect = editing_ ? editingRectForBounds(b) : textRectForBounds(b);
    // Depends on the text and not on editing, so the placeholder stays visible in a focused field
    // until something is typed.
    if (text_.empty())
        drawPlaceholderInRect(context, placeholderRectForBounds(b));
    else
        drawTextInRect(context, textRect);
}

Size TextField::sizeThatFits(Size size) const {
    (void)size;
    double h = font_.lineHeight();
    // A rounded field is at least 30 high: a line height of 17 gives 30, and 28 gives 32.
    if (borderStyle_ == TextBorderStyle::RoundedRect) h = std::max(30.0, h + 4);
    // The 14 added to the width equals the rounded style's padding of 7 on both sides, and is
    // added for the other styles too. Side views are not counted.
    double w = sizeWithFont(text_.empty() ? placeholder_ : displayText(), font_).width;
    return {w + 14, h};
}

std::string TextField::accessibilityLabel() const {
    std::string set = View::accessibilityLabel();
    // An explicitly set label wins over the placeholder; the entered text is not used here.
    return set.empty() ? placeholder_ : set;
}

}  // namespace os
