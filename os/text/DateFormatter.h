#pragma once
// Formats dates as text and reads them back, with a fixed format ("yyyy-MM-dd") or the locale's
// date and time styles, in a time zone and locale. Parsing is strict unless lenient: the whole
// text must match ("01/31/2016" does not read as "yyyy-MM-dd"); missing fields read as the start
// of the day in the formatter's time zone.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/text/Locale.h"
#include "os/text/TimeZone.h"

namespace os {

class DateFormatter : public Object {
public:
    enum class Style { None, Short, Medium, Long, Full };

    DateFormatter();  // no format, no styles: formats "" and reads nothing
    ~DateFormatter() override;

    // The format in force: the fixed one, or the one the styles give in the locale.
    std::string dateFormat() const;
    void setDateFormat(std::string format);  // replaces the styles

    Style dateStyle() const;
    void setDateStyle(Style style);  // replaces a fixed format
    Style timeStyle() const;
    void setTimeStyle(Style style);  // replaces a fixed format

    // Until set, the formatter follows the default time zone and the current locale at each use.
    TimeZone timeZone() const;
    void setTimeZone(TimeZone zone);
    Locale locale() const;
    void setLocale(Locale locale);
    bool isLenient() const;
    void setLenient(bool lenient);

    std::string stringFromDate(Date date) const;
    std::optional<Date> dateFromString(std::string_view text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace os
