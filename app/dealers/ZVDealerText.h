#pragma once
// Texts the dealer screens build from a dealer: the five-symbol star line, the review count in
// brackets and the week's opening hours.
#include <optional>
#include <string>

#include "os/base/Value.h"

namespace zvdealers {

// A text that reads as a decimal number as a whole (blanks around it allowed); else nullopt.
std::optional<double> decimalNumber(const std::optional<std::string>& text);
// n "★" then 5 − n "☆": n is the rating rounded half away from zero, kept within 0 to 5; an
// absent or unreadable rating gives five "☆".
std::string starLine(std::optional<double> rating);
std::string starLine(const std::optional<std::string>& ratingText);
// "(n)" with the count as a whole number, "(0)" when absent.
std::string bracketedCount(std::optional<double> count);
// One hours value shaped for display: "09:00AM-06:00PM" gives "9:00a - 6:00p".
std::string shapedHoursValue(const std::string& value);
// "Monday …\n" to "Sunday …" for the days present as text, in week order.
std::string weekHours(const os::Dictionary& hours);

}  // namespace zvdealers
