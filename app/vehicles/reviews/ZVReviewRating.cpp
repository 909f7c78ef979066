/*
 * Labels rating categories by their position in a fixed table and stores number and label
 * together.
 */
#include "app/vehicles/reviews/ZVReviewRating.h"

#include <array>

std::optional<std::string> ZVReviewRating::categoryName(std::int32_t category) {
    static constexpr std::array<const char*, 8> kNames = {"Performance",     "Comfort",         "Fuel Economy",
                                                          "Fun To Drive",    "Interior Design", "Exterior Design",
                                                          "Build Quality",   "Reliability"};
    // Valid categories are 0 to 7; 8 and -1 give nullopt.
    if (category < 0 || category >= static_cast<std::int32_t>(kNames.size())) return std::nullopt;
    return std::string(kNames[static_cast<std::size_t>(category)]);
}

void ZVReviewRating::setCategory(std::int32_t category) {
    // An unknown category is still stored, but its label becomes empty.
    category_ = category;
    categoryDisplayName_ = categoryName(category);
}
