/*
 * Makes number texts through three shared formatters, each built on its first use and kept for the
 * life of the process. The format functions fetch their formatter through the accessors, which
 * hand out the same object at each call, so a setting changed through a returned reference changes
 * the texts of all later callers.
 */
#include "app/core/NumberFormatterPrice.h"

namespace {

os::Ref<os::NumberFormatter> makeCurrencyFormatter(int maximumFractionDigits) {
    auto f = os::make<os::NumberFormatter>();
    f->setNumberStyle(os::NumberFormatter::Style::Currency);
    // Symbol and code are set explicitly, so that prices do not take the currency of the user's
    // locale.
    f->setCurrencySymbol("$");
    f->setCurrencyCode("USD");
    f->setMaximumFractionDigits(maximumFractionDigits);
    return f;
}

std::optional<std::string> format(const os::Ref<os::NumberFormatter>& formatter, std::optional<double> number) {
    if (!number) return std::nullopt;
    return formatter->stringFromNumber(*number);
}

}  // namespace

os::Ref<os::NumberFormatter> decimalFormatter() {
    // The language runs a local static's initialiser once, even when several threads make the
    // first call together.
    static const os::Ref<os::NumberFormatter> formatter = [] {
        auto f = os::make<os::NumberFormatter>();
        f->setNumberStyle(os::NumberFormatter::Style::Decimal);
        f->setMaximumFractionDigits(2);
        return f;
    }();
    return formatter;
}

os::Ref<os::NumberFormatter> ZVPriceFormatter() {
    static const os::Ref<os::NumberFormatter> formatter = makeCurrencyFormatter(0);
    return formatter;
}

os::Ref<os::NumberFormatter> decimalPriceFormatter() {
    static const os::Ref<os::NumberFormatter> formatter = makeCurrencyFormatter(2);
    return formatter;
}

std::optional<std::string> formatDecimal(std::optional<double> number) { return format(decimalFormatter(), number); }

std::optional<std::string> formatPrice(std::optional<double> number) { return format(ZVPriceFormatter(), number); }

std::optional<std::string> formatDecimalPrice(std::optional<double> number) {
    return format(decimalPriceFormatter(), number);
}
