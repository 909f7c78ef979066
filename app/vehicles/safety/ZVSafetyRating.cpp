/*
 * Translates IIHS grades between text and codes, and builds the display rows from the values a
 * rating holds. The codes are positions in one grade table, so both directions of the translation
 * depend on its order. The IIHS rows show their codes as text, while the NHTSA rows hand on their
 * star values and come in one of two sets, picked by the vehicle's year.
 */
#include "app/vehicles/safety/ZVSafetyRating.h"

#include <array>

#include "app/vehicles/catalogue/ZVVehicle.h"

namespace {

// Order matters: a grade's code is its index plus 1, so "Marginal" at index 2 is code 3. That
// leaves 0 free for no grade.
constexpr std::array<const char*, 4> kGrades = {"Good", "Acceptable", "Marginal", "Poor"};

bool equalsIgnoringAsciiCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    // Both must end together; otherwise "Good" would match a longer text such as "Goodness".
    return i == a.size() && !b[i];
}

// The leading digits of the text as a number; 0 without any (or past 32 bits).
long leadingYear(const std::string& text) {
    long year = 0;
    for (char c : text) {
        // "2010 LX" stops at the space and gives 2010; a text that opens with another character
        // gives 0.
        if (c < '0' || c > '9') break;
        year = year * 10 + (c - '0');
        if (year > 2147483647L) return 0;
    }
    return year;
}

}  // namespace

std::int32_t ZVSafetyRating::iihsRatingFromString(const std::optional<std::string>& text) {
    if (!text) return 0;
    for (std::size_t i = 0; i < kGrades.size(); ++i)
        if (equalsIgnoringAsciiCase(*text, kGrades[i])) return static_cast<std::int32_t>(i + 1);
    return 0;
}

std::string ZVSafetyRating::iihsRatingToString(std::int32_t code) {
    if (code >= 1 && code <= 4) return kGrades[static_cast<std::size_t>(code - 1)];
    return "Not Tested";
}

bool ZVSafetyRating::isPre2011NHTSA() const {
    auto v = vehicle();
    // No vehicle, no year or a year without leading digits gives 0, which counts as not pre-2011,
    // so NHTSARatings then returns the newer rows.
    long year = v && v->year() ? leadingYear(*v->year()) : 0;
    return year != 0 && year < 2011;
}

std::vector<os::Ref<ZVIIHSSafetyRating>> ZVSafetyRating::IIHSRatings() const {
    return {os::make<ZVIIHSSafetyRating>("Frontal Offset Test", iihsRatingToString(frontalOffset_)),
            os::make<ZVIIHSSafetyRating>("Side Impact Test", iihsRatingToString(sideImpact_)),
            os::make<ZVIIHSSafetyRating>("Roof Strength Test", iihsRatingToString(roofStrength_)),
            os::make<ZVIIHSSafetyRating>("Rear Crash Protection", iihsRatingToString(rearCrashProtection_))};
}

std::vector<os::Ref<ZVNHTSASafetyRating>> ZVSafetyRating::NHTSARatings() const {
    if (isPre2011NHTSA())
        return {os::make<ZVNHTSASafetyRating>("Passenger", passenger_),
                os::make<ZVNHTSASafetyRating>("Driver", driver_),
                os::make<ZVNHTSASafetyRating>("Side Impact", sideImpactFront_),
                os::make<ZVNHTSASafetyRating>("Side Impact Rear", sideImpactRear_),
                os::make<ZVNHTSASafetyRating>("Rollover", rollover_)};
    return {os::make<ZVNHTSASafetyRating>("Overall Vehicle", overallVehicleRating_),
            os::make<ZVNHTSASafetyRating>("Overall Front", overallFrontalCrashRating_),
            os::make<ZVNHTSASafetyRating>("Overall Side Impact", overallSideCrashRating_),
            os::make<ZVNHTSASafetyRating>("Rollover", rolloverPost2011_)};
}
