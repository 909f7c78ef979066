#include "app/inventory/ZVInventoryFacet.h"

#include "os/text/Text.h"

namespace {

bool isAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

bool operator==(const ZVInventoryFacet& a, const ZVInventoryFacet& b) {
    const std::string left = a.name(), right = b.name();
    if (left == right) return true;
    if (isAscii(left) && isAscii(right)) return false;  // ASCII texts are their own canonical form
    return os::text::canonicallyEqual(left, right);
}

bool ZVInventoryFacet::isEqual(const os::Object& other) const {
    const auto* facet = dynamic_cast<const ZVInventoryFacet*>(&other);
    return facet && *this == *facet;
}

std::size_t ZVInventoryFacet::hash() const { return std::hash<std::string>()(os::text::normalizedNFC(name())); }

std::string ZVInventoryFacet::description() const { return name() + " (" + std::to_string(count_) + ")"; }
