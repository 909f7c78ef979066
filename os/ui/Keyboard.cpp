/*
 * Models an on-screen keyboard as a visible flag and a frame at the bottom of the screen, and
 * announces changes through the default notification center. show() and hide() flip the flag, work
 * out the start and end frames, and post four notifications through postNotification(), which
 * packs the frames with valueWithRect(); rectFromValue() is the way back for a receiver. The
 * remaining helpers measure UTF-8 text in UTF-16 units.
 */
#include "os/ui/Keyboard.h"

#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"

namespace os {

const char* const kKeyboardWillShowNotification = "KeyboardWillShowNotification";
const char* const kKeyboardDidShowNotification = "KeyboardDidShowNotification";
const char* const kKeyboardWillHideNotification = "KeyboardWillHideNotification";
const char* const kKeyboardDidHideNotification = "KeyboardDidHideNotification";
const char* const kKeyboardWillChangeFrameNotification = "KeyboardWillChangeFrameNotification";
const char* const kKeyboardDidChangeFrameNotification = "KeyboardDidChangeFrameNotification";
const char* const kKeyboardFrameBeginUserInfoKey = "KeyboardFrameBeginUserInfoKey";
const char* const kKeyboardFrameEndUserInfoKey = "KeyboardFrameEndUserInfoKey";
const char* const kKeyboardAnimationDurationUserInfoKey = "KeyboardAnimationDurationUserInfoKey";
const char* const kKeyboardAnimationCurveUserInfoKey = "KeyboardAnimationCurveUserInfoKey";

Value valueWithRect(const Rect& r) {
    return Value(Dictionary{{"x", Value(r.origin.x)},
                            {"y", Value(r.origin.y)},
                            {"width", Value(r.size.width)},
                            {"height", Value(r.size.height)}});
}

// The inverse of valueWithRect(). A value that is no dictionary gives the zero rectangle, and a
// missing or non-numeric entry counts as 0, so callers get no error to handle.
Rect rectFromValue(const Value& v) {
    if (!v.isDictionary()) return Rect::zero();
    auto num = [&](const char* key) { return v[key].number().value_or(0); };
    return Rect(num("x"), num("y"), num("width"), num("height"));
}

Ref<Keyboard> Keyboard::sharedKeyboard() { return sharedSingleton<Keyboard>([] { return make<Keyboard>(); }); }

// A positive height_ overrides the built-in heights. Otherwise the height is worked out anew on
// each call from the device kind and the screen's shape; a square screen counts as portrait.
double Keyboard::height() const {
    if (height_ > 0) return height_;
    auto device = Device::currentDevice();
    Size screen = device->screenSize();
    bool landscape = screen.width > screen.height;
    if (device->userInterfaceIdiom() == UserInterfaceIdiom::Pad) return landscape ? kTabletLandscapeHeight : kTabletHeight;
    return landscape ? kPhoneLandscapeHeight : kPhoneHeight;
}

// On a 320 by 480 screen with a height of 216 this is (0, 264, 320, 216).
Rect Keyboard::shownFrame() const {
    Rect screen = Device::currentDevice()->screenBounds();
    double h = height();
    return Rect(0, screen.size.height - h, screen.size.width, h);
}

// The same size as the shown frame but starting at the bottom edge, so going from one to the other
// is a purely vertical slide.
Rect Keyboard::hiddenFrame() const {
    Rect screen = Device::currentDevice()->screenBounds();
    return Rect(0, screen.size.height, screen.size.width, height());
}

void Keyboard::postNotification(const std::string& name, const Rect& begin, const Rect& end) {
    Dictionary info{{kKeyboardFrameBeginUserInfoKey, valueWithRect(begin)},
                    {kKeyboardFrameEndUserInfoKey, valueWithRect(end)},
                    {kKeyboardAnimationDurationUserInfoKey, Value(kAnimationDuration)},
                    {kKeyboardAnimationCurveUserInfoKey, Value(static_cast<std::int64_t>(kAnimationCurve))}};
    NotificationCenter::defaultCenter()->post(name, nullptr, info);
}

void Keyboard::show() {
    if (visible_) return;
    // Set before posting, so an observer that calls show() again returns at once and sees the
    // keyboard as visible.
    visible_ = true;
    Rect from = hiddenFrame(), to = shownFrame();
    postNotification(kKeyboardWillChangeFrameNotification, from, to);
    postNotification(kKeyboardWillShowNotification, from, to);
    // The "did" notifications follow in the same call, without waiting for the animation duration
    // given in the info.
    postNotification(kKeyboardDidChangeFrameNotification, from, to);
    postNotification(kKeyboardDidShowNotification, from, to);
}

void Keyboard::hide() {
    // A call made while holds_ is above zero changes nothing and leaves no note of itself, so the
    // keyboard stays up until a later hide().
    if (!visible_ || holds_ > 0) return;
    visible_ = false;
    Rect from = shownFrame(), to = hiddenFrame();
    postNotification(kKeyboardWillChangeFrameNotification, from, to);
    postNotification(kKeyboardWillHideNotification, from, to);
    postNotification(kKeyboardDidChangeFrameNotification, from, to);
    postNotification(kKeyboardDidHideNotification, from, to);
}

namespace {
// Calls f(utf16Units) for each UTF-8 encoded character (invalid bytes count as one unit each).
template <class F> void forEachCharacter(std::string_view s, F&& f) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 110xxxxx is 2 bytes, 1110xxxx is 3, 11110xxx is 4, and
        // any other byte is 1. The bytes that follow are not checked.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the string is counted byte by byte, which keeps i
        // within the string.
        if (i + len > s.size()) len = 1;
        // Four-byte sequences encode code points above U+FFFF, which UTF-16 stores as a surrogate
        // pair.
        f(len == 4 ? 2u : 1u);
        i += len;
    }
}
}  // namespace

std::size_t Keyboard::utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    forEachCharacter(utf8, [&](std::size_t units) { n += units; });
    return n;
}

// Walks the characters until the index is reached. For the units 1, 2, 1, index 3 gives 2, the
// length of the pair before it. Index 2 falls inside the pair, so the walk stops before it and
// gives 1. An index past the end gives the last character's length, and an empty string gives 0.
std::size_t Keyboard::utf16LengthOfCharacterBefore(std::string_view utf8, std::size_t utf16Index) {
    std::size_t pos = 0, last = 0;
    bool done = false;
    forEachCharacter(utf8, [&](std::size_t units) {
        // The walk cannot be broken off from inside the callback, so the flag makes the remaining
        // calls do nothing.
        if (done) return;
        if (pos + units > utf16Index) {
            done = true;
            return;
        }
        pos += units;
        last = units;
        if (pos == utf16Index) done = true;
    });
    return utf16Index == 0 ? 0 : last;
}

}  // namespace os
