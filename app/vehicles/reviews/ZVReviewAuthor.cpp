/*
 * Turns the numeric codes of an author's profile into display texts through one fixed table per
 * question. Each code setter goes through setCoded, which stores the code and looks up its text
 * with entry in the same step, so the two match after the call. The static text methods use the
 * same tables without touching an author.
 */
#include "app/vehicles/reviews/ZVReviewAuthor.h"

#include <array>

namespace {

// The code is the position in the table. With the five entries of kMiles, code 4 gives "N/A",
// while 5 or -1 gives nullopt.
template <std::size_t N>
std::optional<std::string> entry(const std::array<const char*, N>& table, std::int32_t code) {
    if (code < 0 || static_cast<std::size_t>(code) >= N) return std::nullopt;
    return std::string(table[static_cast<std::size_t>(code)]);
}

// Stores a coded reply and its display text from the reply's table.
template <std::size_t N>
void setCoded(std::int32_t& field, std::optional<std::string>& text, const std::array<const char*, N>& table,
              std::int32_t code) {
    // The code is kept even when the table has no entry for it; only the text becomes empty then.
    field = code;
    text = entry(table, code);
}

// Order matters in these tables: ZVReviewsAssembler produces the codes from its own name lists, so
// entries must keep the same positions there and here, with "N/A" last as its fallback code.
constexpr std::array<const char*, 5> kMiles = {"Less than 10,000", "Between 10,000 and 15,000",
                                               "Between 15,000 and 20,000", "Over 20,000", "N/A"};
constexpr std::array<const char*, 4> kTerrain = {"City", "Highway", "Mixed", "N/A"};
constexpr std::array<const char*, 4> kHeight = {"Under 5\"2\"", "Between 5\"2 and 5\"11\"", "Over 6\"", "N/A"};
constexpr std::array<const char*, 5> kAge = {"Under 30", "Between 30 and 45", "Between 46 and 60", "Over 60", "N/A"};
constexpr std::array<const char*, 3> kGender = {"Male", "Female", "N/A"};

}  // namespace

std::optional<std::string> ZVReviewAuthor::milesPerYearText(std::int32_t code) { return entry(kMiles, code); }
std::optional<std::string> ZVReviewAuthor::drivingTerrainText(std::int32_t code) { return entry(kTerrain, code); }
std::optional<std::string> ZVReviewAuthor::heightText(std::int32_t code) { return entry(kHeight, code); }
std::optional<std::string> ZVReviewAuthor::ageText(std::int32_t code) { return entry(kAge, code); }
std::optional<std::string> ZVReviewAuthor::genderText(std::int32_t code) { return entry(kGender, code); }

void ZVReviewAuthor::setMilesPerYear(std::int32_t code) {
    setCoded(milesPerYear_, milesPerYearDisplayValue_, kMiles, code);
}
void ZVReviewAuthor::setDrivingTerrain(std::int32_t code) {
    setCoded(drivingTerrain_, drivingTerrainDisplayValue_, kTerrain, code);
}
void ZVReviewAuthor::setHeight(std::int32_t code) { setCoded(height_, heightDisplayValue_, kHeight, code); }
void ZVReviewAuthor::setAge(std::int32_t code) { setCoded(age_, ageDisplayValue_, kAge, code); }
void ZVReviewAuthor::setGender(std::int32_t code) { setCoded(gender_, genderDisplayValue_, kGender, code); }
