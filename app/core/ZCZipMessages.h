#pragma once
// What the ZIP code entries say when a ZIP code is refused: the same words for each kind of
// failure wherever the shopper types one (the start dialog, settings, the pricing pages).

namespace zczip {

// Not five digits.
inline constexpr const char* kMalformedTitle = "Invalid ZIP Code";
inline constexpr const char* kMalformedMessage = "Please enter a valid 5-digit ZIP code.";
// Five digits that the service does not know.
inline constexpr const char* kNotFoundTitle = "ZIP Code Not Found";
inline constexpr const char* kNotFoundMessage = "This ZIP code was not found.";
// The service was not reached; the ZIP code in force stays.
inline constexpr const char* kNotCheckedTitle = "ZIP Code Not Checked";
inline constexpr const char* kNotCheckedMessage = "The ZIP code could not be checked.";
inline constexpr const char* kNotCheckedAdvice = "The ZIP code could not be checked. Please try again later.";

}  // namespace zczip
