/*
 * Keeps a review's display date in step with its date and builds its debug text. Formatting
 * happens once, when the date changes, so reading the text costs nothing more.
 */
#include "app/vehicles/reviews/ZVReview.h"

#include <cstdio>

#include "app/core/ZCDateFormats.h"
#include "os/text/DateFormatter.h"

namespace {

// Reviews are built on download threads too: one formatter per thread.
const os::DateFormatter& shortDate() {
    thread_local const os::Ref<os::DateFormatter> formatter =
        zcdateformat::withStyles(os::DateFormatter::Style::Short, os::DateFormatter::Style::None);
    return *formatter;
}

}  // namespace

void ZVReview::setDate(std::optional<os::Date> date) {
    // An equal date returns early, so text given to setFormattedDate stays; clearing a date clears
    // the text too.
    if (date == date_) return;
    date_ = date;
    formattedDate_ = date ? std::optional<std::string>(shortDate().stringFromDate(*date)) : std::nullopt;
}

std::string ZVReview::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    const Text& text = isUserReview_ ? userReviewBody_ : editorialBody_;
    return className() + "<" + address + "> " + text.value_or("(null)");
}
