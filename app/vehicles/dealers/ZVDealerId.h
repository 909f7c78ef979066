#pragma once
// The service's id of a dealer (new-car or used-car). Kept apart from the rooftop's location id
// by its type, so that one cannot be passed where the other is meant.

#include <functional>
#include <string>

class ZVDealerId {
public:
    explicit ZVDealerId(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    bool operator==(const ZVDealerId& o) const { return text_ == o.text_; }
    bool operator!=(const ZVDealerId& o) const { return text_ != o.text_; }

private:
    std::string text_;
};

template <> struct std::hash<ZVDealerId> {
    std::size_t operator()(const ZVDealerId& id) const { return std::hash<std::string>()(id.text()); }
};
