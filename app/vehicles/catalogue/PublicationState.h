#pragma once
// The publication state of a vehicle, model year, query or listing: 0 new, 1 used, 2 certified
// pre-owned, 3 new and used; and its conversions to and from text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "NEW" 0, "USED" 1, "CPO" 2, "NEW_USED" 3; any other text (or none) 0. Exact, case-sensitive.
std::int32_t publicationStateFromString(const std::optional<std::string_view>& text);
// The form sent as "ps": "NEW", "USED", "CPO", and "USED" for 3; none outside 0 to 3.
std::optional<std::string> publicationStateToString(std::int32_t state);
// "New", "Used", "Cert. Pre-Owned", "New" for 3.
std::optional<std::string> publicationStateDisplayName(std::int32_t state);
// "new", "used", "cpo", "new" for 3.
std::optional<std::string> publicationStateToLowercase(std::int32_t state);
// Inventory type: 0 for new and for new-and-used, 4 ("USED:CPO") for used, 2 for certified, 5 otherwise.
std::int32_t inventoryTypeForPublicationState(std::int32_t state);
// The inventory type's text: 0 "NEW", 1 "USED", 2 "CPO", 3 "NEW:USED", 4 "USED:CPO", else "ALL".
std::string inventoryTypeToString(std::int32_t inventoryType);
