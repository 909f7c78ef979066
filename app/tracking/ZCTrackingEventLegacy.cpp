/*
 * Gives the mutable event record its value semantics: keyed parameter access, equality, a hash and
 * a one-line text dump. isEqual narrows an os::Object to this type and hands over to
 * isEqualToEvent, while hash combines the same eight fields compared there. A field added to one
 * of the two belongs in the other as well, or equal events could hash differently.
 */
#include "app/tracking/ZCTrackingEventLegacy.h"

#include <functional>
#include <typeinfo>

namespace {
std::size_t textHash(const ZCTrackingEventLegacy::Text& t) { return t ? std::hash<std::string>()(*t) : 0; }
std::string textOrNull(const ZCTrackingEventLegacy::Text& t) { return t ? *t : "(null)"; }
}  // namespace

ZCTrackingEventLegacy::ZCTrackingEventLegacy(long trackingEventType, Text pageName)
    : type_(trackingEventType), pageName_(std::move(pageName)) {}

std::optional<os::Value> ZCTrackingEventLegacy::objectForKeyedSubscript(const std::string& key) const {
    if (const os::Value* v = params_.find(key)) return *v;
    return std::nullopt;
}

void ZCTrackingEventLegacy::setObjectForKeyedSubscript(std::optional<os::Value> value, const std::string& key) {
    // A null value is ignored just like none, so this call can neither remove nor blank a key.
    if (!value || value->isNull()) return;
    params_.set(key, std::move(*value));
}

bool ZCTrackingEventLegacy::isEqual(const os::Object& other) const {
    if (this == &other) return true;
    // Demanding the exact same type makes the cast below valid and keeps the comparison symmetric
    // between this class and a subclass.
    if (typeid(other) != typeid(*this)) return false;
    return isEqualToEvent(static_cast<const ZCTrackingEventLegacy&>(other));
}

bool ZCTrackingEventLegacy::isEqualToEvent(const ZCTrackingEventLegacy& o) const {
    return type_ == o.type_ && pageName_ == o.pageName_ && pageCategory_ == o.pageCategory_ &&
           pageChannel_ == o.pageChannel_ && pageTitle_ == o.pageTitle_ && params_ == o.params_ &&
           guaranteedDelivery_ == o.guaranteedDelivery_ && usePage_ == o.usePage_;
}

std::size_t ZCTrackingEventLegacy::hash() const {
    // Multiplying by 31 before each addition makes the position of a field count, and unsigned
    // overflow simply wraps. The fields have setters, so an event must not change while it is a
    // key in a hash container.
    std::size_t h = static_cast<std::size_t>(type_);
    h = h * 31 + textHash(pageName_);
    h = h * 31 + textHash(pageCategory_);
    h = h * 31 + textHash(pageChannel_);
    h = h * 31 + textHash(pageTitle_);
    h = h * 31 + os::Value(params_).hash();
    h = h * 31 + (guaranteedDelivery_ ? 1 : 0);
    h = h * 31 + static_cast<std::size_t>(usePage_);
    return h;
}

std::string ZCTrackingEventLegacy::description() const {
    return "<" + className() + ": self.trackingEventType=" + std::to_string(type_) +
           ", self.pageName=" + textOrNull(pageName_) + ", self.pageCategory=" + textOrNull(pageCategory_) +
           ", self.pageChannel=" + textOrNull(pageChannel_) + ", self.pageTitle=" + textOrNull(pageTitle_) +
           ", self.params=" + os::Value(params_).description() +
           ", self.guaranteedDelivery=" + std::to_string(guaranteedDelivery_ ? 1 : 0) +
           ", self.usePage=" + std::to_string(usePage_) + ">";
}
