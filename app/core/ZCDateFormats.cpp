/*
 * Makes a new formatter on each call, so a caller can change the one it gets without affecting
 * another's. The locale is set only when one is given.
 */
#include "app/core/ZCDateFormats.h"

namespace zcdateformat {

os::Ref<os::DateFormatter> withPattern(std::string pattern, std::optional<os::Locale> locale) {
    auto formatter = os::make<os::DateFormatter>();
    formatter->setDateFormat(std::move(pattern));
    if (locale) formatter->setLocale(std::move(*locale));
    return formatter;
}

os::Ref<os::DateFormatter> withStyles(os::DateFormatter::Style date, os::DateFormatter::Style time) {
    auto formatter = os::make<os::DateFormatter>();
    formatter->setDateStyle(date);
    formatter->setTimeStyle(time);
    return formatter;
}

}  // namespace zcdateformat
