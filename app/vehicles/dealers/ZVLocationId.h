#pragma once
// The location id of a dealer's rooftop: the identity of a dealer. Kept apart from dealer ids
// by its type.

#include <functional>
#include <string>

class ZVLocationId {
public:
    explicit ZVLocationId(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    bool operator==(const ZVLocationId& o) const { return text_ == o.text_; }
    bool operator!=(const ZVLocationId& o) const { return text_ != o.text_; }

private:
    std::string text_;
};

template <> struct std::hash<ZVLocationId> {
    std::size_t operator()(const ZVLocationId& id) const { return std::hash<std::string>()(id.text()); }
};
