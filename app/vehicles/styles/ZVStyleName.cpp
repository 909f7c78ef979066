/*
 * Builds display texts from the parts of a style's name, either one list per text or all three
 * lists merged by position.
 */
#include "app/vehicles/styles/ZVStyleName.h"

#include <algorithm>

namespace {
std::string joined(const std::optional<std::vector<std::string>>& list) {
    std::string out;
    if (!list) return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i) out += "\n";
        out += (*list)[i];
    }
    return out;
}
std::size_t count(const std::optional<std::vector<std::string>>& list) { return list ? list->size() : 0; }
}  // namespace

std::string ZVStyleName::engineString() const { return joined(engines_); }
std::string ZVStyleName::driveTypesString() const { return joined(driveTypes_); }
std::string ZVStyleName::transmissionsString() const { return joined(transmissions_); }

std::string ZVStyleName::namesList() const {
    // The longest list sets the number of lines, and shorter or absent lists add nothing further.
    // Engines "V6", "V8" with drive type "AWD" give "V6 AWD " and then "  • V8  (optional)".
    std::size_t n = std::max({count(engines_), count(driveTypes_), count(transmissions_)});
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) out += "  \u2022 ";
        for (const auto* list : {&engines_, &driveTypes_, &transmissions_})
            if (i < count(*list)) out += (**list)[i] + " ";
        if (i > 0) out += " (optional)";
        if (i + 1 < n) out += "\n";
    }
    return out;
}
