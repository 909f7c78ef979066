// Safety rating strings: one text read whole, and the text split at new lines as a list, with the
// grade and star conversions of every value.
#include <string>

#include "app/research/safety/ZHRatingString.h"
#include "app/research/safety/ZHSafetyPage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto one = ZHRatingString::read(text);
    if (one.title && one.title->size() > text.size()) __builtin_trap();
    os::Array list;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
        list.push_back(os::Value(text.substr(start, at - start)));
    list.push_back(os::Value(text.substr(start)));
    list.push_back(os::Value(static_cast<std::int64_t>(size)));
    for (const auto& r : ZHRatingString::readList(list)) {
        auto grade = ZHSafetyPage::ipadIIHSToActualIIHSRating(r.value);
        if (grade < 0 || grade > 4) __builtin_trap();
        auto stars = ZHSafetyPage::nhtsaStarsForValue(r.value);
        if (stars && (*stars < 1 || *stars > 5)) __builtin_trap();
    }
    return 0;
}
