/*
 * Converts publication states to and from text and maps them to inventory types. The text forms of
 * a state come from one table indexed by the state and reached through namesOf(), so a number
 * outside 0 to 3 gives no text. The conversions are not inverses: 3 is written as "USED", which
 * reads back as 1.
 */
#include "app/vehicles/catalogue/PublicationState.h"

std::int32_t publicationStateFromString(const std::optional<std::string_view>& text) {
    if (!text) return 0;
    if (*text == "USED") return 1;
    if (*text == "CPO") return 2;
    if (*text == "NEW_USED") return 3;
    return 0;
}

namespace {

// The names of the states 0 (new), 1 (used), 2 (certified pre-owned) and 3 (new and used).
struct StateNames {
    const char* code;
    const char* display;
    const char* lowercase;
};
// The position in the table is the state, so the order must stay and the bound in namesOf() must
// match the length.
constexpr StateNames kStateNames[] = {
    {"NEW", "New", "new"}, {"USED", "Used", "used"}, {"CPO", "Cert. Pre-Owned", "cpo"}, {"USED", "New", "new"}};

const StateNames* namesOf(std::int32_t state) {
    return state >= 0 && state < 4 ? &kStateNames[state] : nullptr;
}

}  // namespace

std::optional<std::string> publicationStateToString(std::int32_t state) {
    auto names = namesOf(state);
    return names ? std::optional<std::string>(names->code) : std::nullopt;
}

std::optional<std::string> publicationStateDisplayName(std::int32_t state) {
    auto names = namesOf(state);
    return names ? std::optional<std::string>(names->display) : std::nullopt;
}

std::optional<std::string> publicationStateToLowercase(std::int32_t state) {
    auto names = namesOf(state);
    return names ? std::optional<std::string>(names->lowercase) : std::nullopt;
}

std::int32_t inventoryTypeForPublicationState(std::int32_t state) {
    switch (state) {
        case 0: case 3: return 0;
        case 1: return 4;
        case 2: return 2;
        // A state outside 0 to 3 ends here; inventoryTypeToString(5) is "ALL".
        default: return 5;
    }
}

std::string inventoryTypeToString(std::int32_t inventoryType) {
    switch (inventoryType) {
        case 0: return "NEW";
        case 1: return "USED";
        case 2: return "CPO";
        case 3: return "NEW:USED";
        case 4: return "USED:CPO";
        default: return "ALL";
    }
}
