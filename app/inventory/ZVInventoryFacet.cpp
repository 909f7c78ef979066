#include "app/inventory/ZVInventoryFacet.h"

#include "os/text/Text.h"

bool operator==(const ZVInventoryFacet& a, const ZVInventoryFacet& b) {
    return os::text::canonicallyEqual(a.name(), b.name());
}

bool ZVInventoryFacet::isEqual(const os::Object& other) const {
    const auto* facet = dynamic_cast<const ZVInventoryFacet*>(&other);
    return facet && *this == *facet;
}

std::size_t ZVInventoryFacet::hash() const { return std::hash<std::string>()(os::text::normalizedNFC(name())); }

std::string ZVInventoryFacet::description() const { return name() + " (" + std::to_string(count_) + ")"; }
