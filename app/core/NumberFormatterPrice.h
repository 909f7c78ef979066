#pragma once
// The shared number formatters of the whole application (made once, on first use, in the current
// locale's separators and patterns) and the texts made with them. Prices are always US dollars.
// Rounding is half to even. A missing number gives no text.

#include <optional>
#include <string>

#include "os/text/NumberFormatter.h"

// Decimal, at most 2 fraction digits.
os::Ref<os::NumberFormatter> decimalFormatter();
// Currency "$" / "USD", no fraction digits.
os::Ref<os::NumberFormatter> ZVPriceFormatter();
// Currency "$" / "USD", at most 2 fraction digits.
os::Ref<os::NumberFormatter> decimalPriceFormatter();

// US: 1234.567 -> «1,234.57».
std::optional<std::string> formatDecimal(std::optional<double> number);
// US: 25000 -> «$25,000», 19999.5 -> «$20,000».
std::optional<std::string> formatPrice(std::optional<double> number);
// US: 25000 -> «$25,000.00».
std::optional<std::string> formatDecimalPrice(std::optional<double> number);
