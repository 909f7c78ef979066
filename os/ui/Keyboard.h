#pragma once
// The on-screen keyboard stand-in: it is shown when a text input becomes first responder and none
// is up, hidden when the input resigns, and posts the will/did show/hide notifications with
// fixed frames in screen coordinates, a duration and an animation curve.
#include <string>
#include <string_view>

#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/gfx/Geometry.h"

namespace os {

extern const char* const kKeyboardWillShowNotification;
extern const char* const kKeyboardDidShowNotification;
extern const char* const kKeyboardWillHideNotification;
extern const char* const kKeyboardDidHideNotification;
extern const char* const kKeyboardWillChangeFrameNotification;
extern const char* const kKeyboardDidChangeFrameNotification;

// userInfo keys: frames are dictionaries of "x", "y", "width", "height" (see rectFromValue).
extern const char* const kKeyboardFrameBeginUserInfoKey;
extern const char* const kKeyboardFrameEndUserInfoKey;
extern const char* const kKeyboardAnimationDurationUserInfoKey;  // real, seconds
extern const char* const kKeyboardAnimationCurveUserInfoKey;     // integer

Value valueWithRect(const Rect& r);
// Zero for anything that is not such a dictionary.
Rect rectFromValue(const Value& v);

class Keyboard : public Object {
public:
    static Ref<Keyboard> sharedKeyboard();

    // Heights by idiom with the screen upright, and with it on its side.
    static constexpr double kPhoneHeight = 216;
    static constexpr double kTabletHeight = 264;
    static constexpr double kPhoneLandscapeHeight = 162;
    static constexpr double kTabletLandscapeHeight = 352;
    static constexpr double kAnimationDuration = 0.25;
    static constexpr long kAnimationCurve = 7;

    bool isVisible() const { return visible_; }
    // The frame when shown, in screen coordinates (bottom of the screen as it is turned, full
    // width).
    Rect shownFrame() const;
    Rect hiddenFrame() const;
    double height() const;
    void setHeight(double h) { height_ = h; }

    // Posts will-change-frame, will-show, did-change-frame, did-show (nothing when already shown) ...
    void show();
    // ... and the same with hide (nothing when hidden).
    void hide();
    // Test seam: post a notification with these frames, whatever the state.
    void postNotification(const std::string& name, const Rect& begin, const Rect& end);

    // While held (counted), hide() does nothing: focus moving from one input to another keeps
    // the keyboard up.
    void holdForTransfer() { ++holds_; }
    void releaseTransfer() { if (holds_ > 0) --holds_; }

    // Utilities for text inputs: UTF-16 length of UTF-8 text, and the UTF-16 length of the
    // character that ends at a UTF-16 index (2 for a surrogate pair, else 1; 0 at the start).
    static std::size_t utf16Length(std::string_view utf8);
    static std::size_t utf16LengthOfCharacterBefore(std::string_view utf8, std::size_t utf16Index);

    Keyboard() = default;

private:
    bool visible_ = false;
    double height_ = 0;  // 0: by idiom
    int holds_ = 0;
};

}  // namespace os
