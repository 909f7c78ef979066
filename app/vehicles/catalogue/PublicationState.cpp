#include "app/vehicles/catalogue/PublicationState.h"

std::int32_t publicationStateFromString(const std::optional<std::string_view>& text) {
    if (!text) return 0;
    if (*text == "USED") return 1;
    if (*text == "CPO") return 2;
    if (*text == "NEW_USED") return 3;
    return 0;
}

std::optional<std::string> publicationStateToString(std::int32_t state) {
    switch (state) {
        case 0: return "NEW";
        case 1: case 3: return "USED";
        case 2: return "CPO";
        default: return std::nullopt;
    }
}

std::optional<std::string> publicationStateDisplayName(std::int32_t state) {
    switch (state) {
        case 0: case 3: return "New";
        case 1: return "Used";
        case 2: return "Cert. Pre-Owned";
        default: return std::nullopt;
    }
}

std::optional<std::string> publicationStateToLowercase(std::int32_t state) {
    switch (state) {
        case 0: case 3: return "new";
        case 1: return "used";
        case 2: return "cpo";
        default: return std::nullopt;
    }
}

std::int32_t inventoryTypeForPublicationState(std::int32_t state) {
    switch (state) {
        case 0: case 3: return 0;
        case 1: return 4;
        case 2: return 2;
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
