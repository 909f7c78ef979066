/*
 * Turns review values into the short texts shown on screen, with fallbacks for missing or odd
 * input.
 */
#include "app/reviews/screens/ZVReviewText.h"

#include <algorithm>
#include <cmath>

#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVTrim.h"
#include "os/text/Text.h"

namespace zvreviews {

std::string starText(double rating) {
    // Tested first because lround has no defined result for NaN or infinity; both give 0.
    // Otherwise 4.5 gives 5, while 7.2 is held to 5 and -1 to 0.
    long n = std::isfinite(rating) ? std::lround(rating) : 0;
    n = std::max(0L, std::min(5L, n));
    std::string out;
    for (long i = 0; i < 5; ++i) out += i < n ? "\u2605" : "\u2606";
    return out;
}

std::string trimText(const ZVReview& review) {
    const auto& style = review.style();
    auto trim = style ? style->trim() : nullptr;
    if (!trim || !trim->name()) return "";
    std::string name = style->name().value_or("");
    // A style name that already begins with the trim ("Sport 4dr Sedan") is not given it twice.
    const std::string& t = *trim->name();
    // The trim must end at a blank or at the name's end: "S" does not count as the start of "Sport
    // Sedan", which gives "S Sport Sedan".
    if (!t.empty() && name.compare(0, t.size(), t) == 0 && (name.size() == t.size() || name[t.size()] == ' '))
        return name;
    return t + " " + name;
}

std::string authorText(const ZVReview& review) {
    const auto& author = review.author();
    if (!author || !author->name()) return "";
    return "BY " + os::text::uppercased(*author->name());
}

const char* publicationWord(std::int32_t publicationState) { return publicationState == 0 ? "new" : "used"; }

}  // namespace zvreviews
