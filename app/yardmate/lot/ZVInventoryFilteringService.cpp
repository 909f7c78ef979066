/*
 * Splits the text into terms and looks up each one in the fields of every listing; a listing is
 * kept when no term is left unmatched. Kept listings and their matched values are pushed together,
 * so both vectors of the result share an index. Blank text is the exception: the items come back
 * with an empty vector of values.
 */
#include "app/yardmate/lot/ZVInventoryFilteringService.h"

#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "os/text/Text.h"

namespace {
bool filterContains(const std::optional<std::string>& field, const std::string& term) {
    if (!field || term.empty()) return false;
    return os::text::containsIgnoringCase(*field, term);
}
}  // namespace

os::Ref<ZVFilteredResults> ZVInventoryFilteringService::filterInventoryItemsWithSearchTerms(
    const std::vector<os::Ref<ZVVehicleInventory>>& items, const std::string& text) const {
    if (items.empty()) return nullptr;
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return os::make<ZVFilteredResults>(items, std::vector<std::vector<std::string>>{});
    std::size_t last = text.find_last_not_of(' ');
    std::string trimmed = text.substr(first, last - first + 1);
    std::vector<std::string> terms;
    std::size_t start = 0;
    // Cuts at each single space, so "red  ford" with two spaces yields "red", "" and "ford", and
    // the empty piece is dropped. The last piece has no space after it and ends the loop.
    while (start <= trimmed.size()) {
        std::size_t space = trimmed.find(' ', start);
        std::string term = trimmed.substr(start, space == std::string::npos ? std::string::npos : space - start);
        if (!term.empty()) terms.push_back(term);
        if (space == std::string::npos) break;
        start = space + 1;
    }
    std::vector<os::Ref<ZVVehicleInventory>> matched;
    std::vector<std::vector<std::string>> matchedTerms;
    for (const auto& listing : items) {
        if (!listing) continue;
        // The order decides which value is reported, as a term is credited to the first field
        // containing it: "20" found in both VIN and year yields the VIN. The pointers avoid
        // copying the strings and are valid only while the listing is.
        const std::optional<std::string>* fields[] = {&listing->make,       &listing->model,
                                                      &listing->vin,        &listing->stockNumber,
                                                      &listing->exteriorGenericColor, &listing->exteriorColorName(),
                                                      &listing->year,       &listing->trim};
        std::vector<std::string> values;
        bool all = true;
        for (const auto& term : terms) {
            bool found = false;
            for (const auto* field : fields) {
                if (filterContains(*field, term)) {
                    values.push_back(**field);
                    found = true;
                    break;
                }
            }
            if (!found) {
                all = false;
                break;
            }
        }
        if (!all) continue;
        matched.push_back(listing);
        matchedTerms.push_back(std::move(values));
    }
    return os::make<ZVFilteredResults>(std::move(matched), std::move(matchedTerms));
}
