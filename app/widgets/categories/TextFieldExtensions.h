#pragma once
// Text-field helpers that strip and format the field's text in place.
#include <string>
#include <vector>

#include "os/ui/TextField.h"

// The text without "$", "%", " " and ",".
std::string textByStrippingSpecialCharacters(const os::TextField& field);
// The same, then without each of `more`, in order.
std::string textByStrippingSpecialCharactersAndMore(const os::TextField& field, const std::vector<std::string>& more);
// "#,##0"; unreadable text leaves the field empty.
void formatAsNumber(os::TextField& field);
// "$#,##0.##"; unreadable text leaves the field empty.
void formatAsCurrencyInDecimal(os::TextField& field);
// The number read as per cent (12.5 shows 12.5%), at most 3 fraction digits; unreadable text shows 0%.
void formatAsDecimalPercentage(os::TextField& field);
// "<text without the suffix and blanks> <suffix>".
void formatWithSuffix(os::TextField& field, const std::string& suffix);
