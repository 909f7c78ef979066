#pragma once
// Texts the owner-review screens share: star lines, the reviewed trim and style, the author line.
#include <string>

#include "app/vehicles/reviews/ZVReview.h"

namespace zvreviews {

// n = r rounded to the nearest whole number, halves away from zero, held to 0...5: n "★" and
// 5 - n "☆". A rating that is not a number gives five "☆".
std::string starText(double rating);
// The trim's name, a blank and the style's name; "" without a style, trim or trim name.
std::string trimText(const ZVReview& review);
// "BY " and the author's name in capitals; "" without a name.
std::string authorText(const ZVReview& review);
// "new" for publication state 0, "used" otherwise.
const char* publicationWord(std::int32_t publicationState);

}  // namespace zvreviews
