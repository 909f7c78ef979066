#pragma once
// A text of the tracking pipeline (page name or event type) that is either plain text or one of
// the shared constants. Constants are recognised by identity: a plain text with the same letters
// as a constant is not that constant.
#include <memory>
#include <optional>
#include <string>

class ZCTrackingName {
public:
    ZCTrackingName() = default;  // none
    ZCTrackingName(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
    ZCTrackingName(const char* text) {
        if (text) text_ = std::make_shared<const std::string>(text);
    }
    ZCTrackingName(std::optional<std::string> text) {
        if (text) text_ = std::make_shared<const std::string>(std::move(*text));
    }
    // A shared constant: every copy of it is identical to it, and nothing else is.
    static ZCTrackingName constant(const char* text) { return ZCTrackingName(text); }

    bool isNone() const { return !text_; }
    explicit operator bool() const { return bool(text_); }
    // The text; "(null)" for none.
    const std::string& text() const;
    std::optional<std::string> optionalText() const {
        return text_ ? std::optional<std::string>(*text_) : std::nullopt;
    }
    // Identity: the same constant (or the same copy of a text). Two nones are identical.
    bool isIdenticalTo(const ZCTrackingName& other) const { return text_ == other.text_; }
    // Compares by identity, as the pipeline does.
    bool operator==(const ZCTrackingName& other) const { return isIdenticalTo(other); }

private:
    std::shared_ptr<const std::string> text_;
};
