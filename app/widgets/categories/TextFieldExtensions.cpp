/*
 * Strips or reformats the text of a field. The strip functions return a new string and leave the
 * field alone, while the format functions write their result back. The two pattern formats share
 * one helper that parses and prints with the same formatter; per cent and suffix have steps of
 * their own.
 */
#include "app/widgets/categories/TextFieldExtensions.h"

#include "os/text/NumberFormatter.h"

namespace {

std::string removeAll(std::string text, const std::string& what) {
    // An empty string is found at every position and erases nothing, so the loop would never end.
    if (what.empty()) return text;
    // The search goes on from the place of the cut, so the text before it is not scanned again.
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos)) text.erase(pos, what.size());
    return text;
}

void reformat(os::TextField& field, const char* pattern) {
    auto formatter = os::make<os::NumberFormatter>();
    formatter->setPositiveFormat(pattern);
    auto number = formatter->numberFromString(field.text());
    field.setText(number ? formatter->stringFromNumber(*number) : std::string());
}

}  // namespace

std::string textByStrippingSpecialCharacters(const os::TextField& field) {
    std::string text = field.text();
    for (const char* c : {"$", "%", " ", ","}) text = removeAll(text, c);
    return text;
}

std::string textByStrippingSpecialCharactersAndMore(const os::TextField& field, const std::vector<std::string>& more) {
    std::string text = textByStrippingSpecialCharacters(field);
    for (const auto& m : more) text = removeAll(text, m);
    return text;
}

void formatAsNumber(os::TextField& field) { reformat(field, "#,##0"); }
void formatAsCurrencyInDecimal(os::TextField& field) { reformat(field, "$#,##0.##"); }

void formatAsDecimalPercentage(os::TextField& field) {
    auto reader = os::make<os::NumberFormatter>();
    const double value = reader->numberFromString(removeAll(field.text(), "%")).value_or(0);
    auto percent = os::make<os::NumberFormatter>();
    percent->setNumberStyle(os::NumberFormatter::Style::Percent);
    percent->setMaximumFractionDigits(3);
    // The percent style multiplies by 100 when it prints, so the value is divided first: "12.5%"
    // is read as 12.5, becomes 0.125 and shows as 12.5%.
    field.setText(percent->stringFromNumber(value / 100));
}

void formatWithSuffix(os::TextField& field, const std::string& suffix) {
    // Taking the old suffix off first lets the call be repeated: "5 kg" with "kg" becomes "5" and
    // then "5 kg" again. It goes before the blanks, so a suffix containing a blank is still found.
    std::string text = removeAll(removeAll(field.text(), suffix), " ");
    field.setText(text + " " + suffix);
}
