/*
 * Defines when two facets count as the same: by name alone, under Unicode canonical equivalence,
 * with the count left out.
 */
#include "app/inventory/ZVInventoryFacet.h"

#include "os/text/Text.h"

bool ZVInventoryFacet::isAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

bool ZVInventoryFacet::namesEqual(std::string_view a, std::string_view b) {
    if (a == b) return true;
    if (isAscii(a) && isAscii(b)) return false;  // ASCII texts are their own canonical form
    return os::text::canonicallyEqual(a, b);
}

// Goes through the virtual name and hasName, so a range facet compares by the name built from its
// bounds.
bool operator==(const ZVInventoryFacet& a, const ZVInventoryFacet& b) { return b.hasName(a.name()); }

bool ZVInventoryFacet::isEqual(const os::Object& other) const {
    const auto* facet = dynamic_cast<const ZVInventoryFacet*>(&other);
    return facet && *this == *facet;
}

// Normalised so that canonically equivalent names, which compare equal, also hash alike.
std::size_t ZVInventoryFacet::hash() const { return std::hash<std::string>()(os::text::normalizedNFC(name())); }

std::string ZVInventoryFacet::description() const { return name() + " (" + std::to_string(count_) + ")"; }
