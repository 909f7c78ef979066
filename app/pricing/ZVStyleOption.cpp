/*
 * Works out an option's display colours, its price for the kind of style it belongs to, and its
 * ordering and identity by name. Colours are computed lazily from the raw RGB lists and cached
 * beside a flag that the setters also raise; the price depends on the weakly held style.
 */
#include "app/pricing/ZVStyleOption.h"

#include <functional>

#include "app/vehicles/styles/ZVStyle.h"
#include "os/text/Text.h"

// Maps 0-255 to 0-1: {255, 51, 0} gives 1.0, 0.2, 0. Values after the third are ignored.
std::optional<os::Color> ZVStyleOption::colorFrom(const std::optional<std::vector<double>>& values) {
    if (!values || values->size() < 3) return std::nullopt;
    const auto& v = *values;
    return os::Color::withRGBA(v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, 1.0);
}

namespace {

// The colour in `color`: one that was set, or else `derive()`, worked out on the first read.
template <class Derive>
std::optional<os::Color> derivedColor(std::optional<os::Color>& color, bool& derived, Derive derive) {
    // The flag, not the colour, marks the work as done, so "no colour" is cached too.
    if (!derived) {
        color = derive();
        derived = true;
    }
    return color;
}

}  // namespace

std::optional<os::Color> ZVStyleOption::primaryColor() {
    return derivedColor(primaryColor_, primaryDerived_, [this] { return colorFrom(primaryRgbColors_); });
}

void ZVStyleOption::setPrimaryColor(std::optional<os::Color> c) {
    primaryColor_ = c;
    primaryDerived_ = true;
}

std::optional<os::Color> ZVStyleOption::secondaryColor() {
    return derivedColor(secondaryColor_, secondaryDerived_, [this] { return colorFrom(secondaryRgbColors_); });
}

void ZVStyleOption::setSecondaryColor(std::optional<os::Color> c) {
    secondaryColor_ = c;
    secondaryDerived_ = true;
}

std::optional<double> ZVStyleOption::optionPrice() const {
    if (!price_) return std::nullopt;
    // An option whose style is gone falls through to the retail price.
    auto s = style();
    if (s && s->isNew()) return price_->msrp();
    if (s && s->isUsed()) return price_->usedGRPPrivate();
    return price_->usedGRPRetail();
}

int ZVStyleOption::compare(const ZVStyleOption& other) const {
    if (!name_ || !other.name_) return -1;
    int r = os::text::compareCaseInsensitive(*name_, *other.name_);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Case matters here but not in compare: "Red" and "red" compare as 0 yet are not equal.
bool ZVStyleOption::isEqual(const os::Object& other) const {
    auto* o = dynamic_cast<const ZVStyleOption*>(&other);
    return o && o->name_ == name_;
}

// Follows the name, as isEqual does; renaming an option held in a hashed container would misplace
// it.
std::size_t ZVStyleOption::hash() const { return name_ ? std::hash<std::string>()(*name_) : 0; }
