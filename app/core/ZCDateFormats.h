#pragma once
// Date formatters as the screens and models make them: a fixed pattern, or the locale's styles.

#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/text/DateFormatter.h"

namespace zcdateformat {

// A fixed pattern, in `locale` when one is given (otherwise the current locale at each use).
os::Ref<os::DateFormatter> withPattern(std::string pattern, std::optional<os::Locale> locale = std::nullopt);
// The locale's date and time styles.
os::Ref<os::DateFormatter> withStyles(os::DateFormatter::Style date, os::DateFormatter::Style time);

}  // namespace zcdateformat
