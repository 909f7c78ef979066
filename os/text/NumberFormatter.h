#pragma once
// Formats numbers as text and reads them back, in a locale. Rounding is half-even unless set.
// Parsing is strict unless lenient: the whole text must read, in the formatter's own form
// ("$25,000" reads only with a currency formatter; the style-less formatter reads plain digits
// with an optional fraction, without grouping or "$").

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "os/base/Object.h"
#include "os/text/Locale.h"

namespace os {

class NumberFormatter : public Object {
public:
    enum class Style { None, Decimal, Currency, Percent };
    enum class RoundingMode { Ceiling, Floor, Down, Up, HalfEven, HalfDown, HalfUp };

    NumberFormatter();
    ~NumberFormatter() override;

    // Setting the style resets the format and the digit and grouping settings to the style's own.
    Style numberStyle() const;
    void setNumberStyle(Style style);

    // Until set, the formatter follows Locale::current() at each use.
    Locale locale() const;
    void setLocale(Locale locale);

    // A pattern such as "#,###", "##0.#" or "$#,##0.##". Setting it resets the digit and grouping
    // settings to the pattern's own; "" goes back to the style's format.
    std::string positiveFormat() const;
    void setPositiveFormat(std::string pattern);

    std::string currencyCode() const;
    void setCurrencyCode(std::string code);      // "USD"
    std::string currencySymbol() const;
    void setCurrencySymbol(std::string symbol);  // "$"

    int minimumFractionDigits() const;
    void setMinimumFractionDigits(int digits);
    int maximumFractionDigits() const;
    void setMaximumFractionDigits(int digits);
    int minimumIntegerDigits() const;
    void setMinimumIntegerDigits(int digits);
    bool usesGroupingSeparator() const;
    void setUsesGroupingSeparator(bool uses);

    RoundingMode roundingMode() const;
    void setRoundingMode(RoundingMode mode);
    // Rounds to a multiple of the increment (500: 12345 -> 12500); 0 turns it off.
    double roundingIncrement() const;
    void setRoundingIncrement(double increment);

    bool isLenient() const;
    void setLenient(bool lenient);

    std::string stringFromNumber(double number) const;
    // nullopt unless the whole text reads; exponents ("1e3"), "NaN" and infinities never read.
    std::optional<double> numberFromString(std::string_view text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace os
