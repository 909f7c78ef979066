/*
 * Declares a scroll view that holds editable text and resizes its content to fit. Changes that
 * affect the measured size go through textDidChangeLayout, while those that affect only appearance
 * just ask for a redraw. User edits share one private path that needs focus and the delegate's
 * consent, whereas the text setters skip both. Ranges and the caret count UTF-16 units throughout.
 */
#pragma once
// A scrolling, multi-line text view. Its content size follows the text (wrapped to the width
// inside the text container insets). User edits go through the delegate's should-change filter;
// did-change follows user edits only.
#include <memory>
#include <optional>
#include <string>

#include "os/gfx/AttributedString.h"
#include "os/gfx/Font.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TextViewDelegate.h"

namespace os {

extern const char* const kTextViewTextDidBeginEditingNotification;
extern const char* const kTextViewTextDidChangeNotification;
extern const char* const kTextViewTextDidEndEditingNotification;

class TextView : public ScrollView {
public:
    TextView();
    explicit TextView(const Rect& frame);

    // Returns null once the delegate has been destroyed, so callers test the result before each
    // use.
    std::shared_ptr<TextViewDelegate> textViewDelegate() const { return delegate_.lock(); }
    // Also becomes the scroll view's delegate.
    void setDelegate(const std::shared_ptr<TextViewDelegate>& d);

    const std::string& text() const { return text_; }
    void setText(std::string text);  // from code: no delegate calls
    std::optional<AttributedString> attributedText() const { return attributedText_; }
    void setAttributedText(std::optional<AttributedString> text);
    const Font& font() const { return font_; }
    // Line height and wrapping depend on the font, so the content size is measured again; a colour
    // change below needs just a redraw.
    void setFont(const Font& f) { font_ = f; textDidChangeLayout(); }
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& c) { textColor_ = c; setNeedsDisplay(); }
    TextAlignment textAlignment() const { return alignment_; }
    // Alignment moves lines within the same width, so a redraw is enough.
    void setTextAlignment(TextAlignment a) { alignment_ = a; setNeedsDisplay(); }
    EdgeInsets textContainerInset() const { return textInset_; }
    void setTextContainerInset(EdgeInsets i) { textInset_ = i; textDidChangeLayout(); }
    bool isEditable() const { return editable_; }
    // Turning this off does not resign focus; applyUserEdit checks the flag itself and refuses
    // later edits.
    void setEditable(bool on) { editable_ = on; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool on) { selectable_ = on; }
    unsigned dataDetectorTypes() const { return dataDetectors_; }
    void setDataDetectorTypes(unsigned t) { dataDetectors_ = t; }
    const Ref<View>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(Ref<View> v) { inputAccessoryView_ = std::move(v); }
    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange r);
    bool isEditing() const { return editing_; }

    // User edits, as for TextField.
    bool insertText(const std::string& text);
    // The delegate is asked once, with the whole pasted text as the replacement.
    bool paste(const std::string& text) { return insertText(text); }
    bool deleteBackward();
    // A range reaching past the end of the text is clamped before the delegate sees it.
    bool replaceRange(TextRange range, const std::string& replacement);

    // The size the text takes at the current width (with the container insets).
    Size textSize() const;

    // Needs a window as well as an editable view, so an edit on a detached view that is not yet
    // editing is refused.
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void forceResignFirstResponder() override;

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    Size sizeThatFits(Size size) const override;
    std::string accessibilityLabel() const override;

protected:
    void boundsSizeDidChange(Size oldSize) override;

private:
    // Returns true only if the text was replaced; a refusal to begin editing or to change the text
    // gives false.
    bool applyUserEdit(TextRange range, const std::string& replacement);
    void textDidChangeLayout();
    AttributedString resolvedText() const;

    // Weak, so the view does not keep its delegate alive; someone else must own it.
    std::weak_ptr<TextViewDelegate> delegate_;
    std::string text_;
    // When set, text_ holds the same characters; setText and user edits reset it, so the two do
    // not drift apart.
    std::optional<AttributedString> attributedText_;
    Font font_ = Font::systemFont(12);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    EdgeInsets textInset_{8, 0, 8, 0};
    bool editable_ = true;
    bool selectable_ = true;
    unsigned dataDetectors_ = 0;
    Ref<View> inputAccessoryView_;
    // Not a byte offset into text_: a character outside the Basic Multilingual Plane, such as an
    // emoji, counts as two units.
    TextRange selection_;
    bool editing_ = false;
};

}  // namespace os
