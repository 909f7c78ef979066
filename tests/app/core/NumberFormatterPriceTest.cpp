/*
 * Checks the plain and dollar number formatters: the texts they make, the numbers they read back,
 * and that one shared instance serves all threads. Most expected texts use US separators, so a
 * test that changes the current locale has to put it back.
 */
#include "app/core/NumberFormatterPrice.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "os/text/Locale.h"

namespace {

TEST(NumberFormatterPrice, UsDollarTexts) {
    // The decimal text has at most two fraction digits and drops trailing zeros, the price has
    // none and the decimal price has exactly two. Ties go to the even neighbour, so 19999.5 gives
    // $20,000 and 0.125 gives 0.12.
    struct Case {
        double number;
        const char* decimal;
        const char* price;
        const char* decimalPrice;
    } cases[] = {
        {25000, "25,000", "$25,000", "$25,000.00"},
        {1234.567, "1,234.57", "$1,235", "$1,234.57"},
        {19999.5, "19,999.5", "$20,000", "$19,999.50"},
        {2.5, "2.5", "$2", "$2.50"},      // half to even
        {3.5, "3.5", "$4", "$3.50"},
        {0.125, "0.12", "$0", "$0.12"},
        {0, "0", "$0", "$0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDecimal(c.number), c.decimal) << c.number;
        EXPECT_EQ(formatPrice(c.number), c.price) << c.number;
        EXPECT_EQ(formatDecimalPrice(c.number), c.decimalPrice) << c.number;
    }
    EXPECT_EQ(formatDecimal(std::nullopt), std::nullopt);
    EXPECT_EQ(formatPrice(std::nullopt), std::nullopt);
    EXPECT_EQ(formatDecimalPrice(std::nullopt), std::nullopt);
}

TEST(NumberFormatterPrice, PriceFormatterReadsItsOwnText) {
    EXPECT_EQ(ZVPriceFormatter()->numberFromString("$25,000"), 25000);
    EXPECT_EQ(decimalFormatter()->numberFromString("24,995"), 24995);
    EXPECT_EQ(decimalFormatter()->numberFromString("N/A"), std::nullopt);
}

TEST(NumberFormatterPrice, DollarsStayDollarsInAnotherLocale) {
    os::Locale::setCurrent(os::Locale("de_DE"));
    // The text is taken first and checked only after the reset, so the other locale is in force
    // for this one call.
    std::string text = formatPrice(25000).value_or("");
    os::Locale::resetCurrent();
    EXPECT_NE(text.find('$'), std::string::npos) << text;
    EXPECT_EQ(text.find("\xE2\x82\xAC"), std::string::npos) << text;  // no euro sign
    EXPECT_NE(text.find("25.000"), std::string::npos) << text;         // the locale's grouping
}

TEST(NumberFormatterPrice, SharedFormattersAreMadeOnceAcrossThreads) {
    std::vector<os::Ref<os::NumberFormatter>> seen(8);
    std::vector<std::thread> threads;
    // Each thread writes its own slot of a vector sized beforehand, so no lock is needed; the
    // joins come before the slots are read.
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = ZVPriceFormatter(); });
    for (auto& t : threads) t.join();
    for (const auto& f : seen) EXPECT_EQ(f, seen[0]);
    EXPECT_NE(decimalPriceFormatter(), ZVPriceFormatter());
}

}  // namespace
