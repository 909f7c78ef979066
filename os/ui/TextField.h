#pragma once
// A single-line text field. User edits (typing, pasting, deleting) go through the delegate's
// should-change filter first; setting `text` from code calls nothing and sends no action.
#include <memory>
#include <optional>
#include <string>

#include "os/gfx/AttributedString.h"
#include "os/gfx/Font.h"
#include "os/ui/Control.h"
#include "os/ui/TextFieldDelegate.h"

namespace os {

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress, DecimalPad };
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
enum class TextAutocapitalizationType { None, Words, Sentences, AllCharacters };
enum class TextAutocorrectionType { Default, No, Yes };

extern const char* const kTextFieldTextDidBeginEditingNotification;
extern const char* const kTextFieldTextDidChangeNotification;
extern const char* const kTextFieldTextDidEndEditingNotification;

class TextField : public Control {
public:
    TextField();
    explicit TextField(const Rect& frame);

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TextFieldDelegate>& d) { delegate_ = d; }

    const std::string& text() const { return text_; }
    // From code: no delegate call, no action; the caret goes to the end.
    void setText(std::string text);
    std::size_t textLength() const;  // UTF-16 units
    std::optional<AttributedString> attributedText() const { return attributedText_; }
    void setAttributedText(std::optional<AttributedString> text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string p) { placeholder_ = std::move(p); setNeedsDisplay(); }
    std::optional<AttributedString> attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(std::optional<AttributedString> p) { attributedPlaceholder_ = std::move(p); }

    const Font& font() const { return font_; }
    void setFont(const Font& f) { font_ = f; setNeedsDisplay(); }
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& c) { textColor_ = c; setNeedsDisplay(); }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle s) { borderStyle_ = s; setNeedsDisplay(); }
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode m) { clearButtonMode_ = m; }
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool on) { clearsOnBeginEditing_ = on; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool on) { adjustsFontSize_ = on; }
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double s) { minimumFontSize_ = s; }
    Ref<Image> background() const { return background_; }
    void setBackground(Ref<Image> image) { background_ = std::move(image); }

    const Ref<View>& leftView() const { return leftView_; }
    void setLeftView(Ref<View> view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode m) { leftViewMode_ = m; setNeedsLayout(); }
    const Ref<View>& rightView() const { return rightView_; }
    void setRightView(Ref<View> view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode m) { rightViewMode_ = m; setNeedsLayout(); }
    const Ref<View>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(Ref<View> view) { inputAccessoryView_ = std::move(view); }
    const Ref<View>& inputView() const { return inputView_; }
    void setInputView(Ref<View> view) { inputView_ = std::move(view); }

    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool on) { secure_ = on; setNeedsDisplay(); }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType t) { keyboardType_ = t; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType t) { returnKeyType_ = t; }
    TextAutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
    void setAutocapitalizationType(TextAutocapitalizationType t) { autocapitalization_ = t; }
    TextAutocorrectionType autocorrectionType() const { return autocorrection_; }
    void setAutocorrectionType(TextAutocorrectionType t) { autocorrection_ = t; }
    bool enablesReturnKeyAutomatically() const { return enablesReturnKey_; }
    void setEnablesReturnKeyAutomatically(bool on) { enablesReturnKey_ = on; }

    bool isEditing() const { return editing_; }
    // The caret or selection, in UTF-16 units.
    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange r);

    // ---- User edits (the UI driver and the hosts call these) ----
    // Each asks the delegate first and applies the edit only on yes; then editing-changed and
    // the did-change notification. Returns whether the edit was applied. A field that is not
    // editing begins editing first (and does nothing if that is refused).
    bool insertText(const std::string& text);            // at the selection
    bool paste(const std::string& text) { return insertText(text); }
    bool deleteBackward();                               // the selection, or the character before
    bool replaceRange(TextRange range, const std::string& replacement);
    // The clear button: should-clear, then the text is emptied (through no filter).
    bool clearText();
    // The return key: should-return; the field stays first responder unless the delegate resigns it.
    bool pressReturn();

    // The displayed text: bullets for secure entry.
    std::string displayText() const;

    // Responder: becoming first responder asks should-begin, then did-begin, shows the keyboard;
    // resigning asks should-end, then did-end, hides the keyboard.
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool canResignFirstResponder() const override;
    bool resignFirstResponder() override;
    void forceResignFirstResponder() override;

    virtual Rect textRectForBounds(const Rect& bounds) const;
    virtual Rect editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
    virtual Rect placeholderRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
    virtual Rect leftViewRectForBounds(const Rect& bounds) const;
    virtual Rect rightViewRectForBounds(const Rect& bounds) const;
    virtual void drawTextInRect(Context& context, const Rect& rect);
    virtual void drawPlaceholderInRect(Context& context, const Rect& rect);

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void layoutSubviews() override;
    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    Size sizeThatFits(Size size) const override;
    std::string accessibilityLabel() const override;

private:
    void finishEditing(const Ref<TextField>& keep);
    bool applyUserEdit(TextRange range, const std::string& replacement);
    void didChangeByUser();
    bool shows(TextFieldViewMode mode) const;

    std::weak_ptr<TextFieldDelegate> delegate_;
    std::string text_;
    std::optional<AttributedString> attributedText_;
    std::string placeholder_;
    std::optional<AttributedString> attributedPlaceholder_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    bool clearsOnBeginEditing_ = false;
    bool adjustsFontSize_ = false;
    double minimumFontSize_ = 0;
    Ref<Image> background_;
    Ref<View> leftView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    Ref<View> rightView_;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    Ref<View> inputAccessoryView_;
    Ref<View> inputView_;
    bool secure_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextAutocapitalizationType autocapitalization_ = TextAutocapitalizationType::Sentences;
    TextAutocorrectionType autocorrection_ = TextAutocorrectionType::Default;
    bool enablesReturnKey_ = false;
    bool editing_ = false;
    TextRange selection_;
};

}  // namespace os
