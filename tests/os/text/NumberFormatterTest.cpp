/*
 * Builds number formatters from small configuration records and checks the text they print, the
 * numbers they read back and how later setter calls change earlier settings. The tables go through
 * make, which applies a Config in a fixed order, so a row needs little more than a config, an
 * input and the expected result. The locale tests build their formatters directly, because make
 * pins en_US. One of them changes the current locale and has to put it back.
 */
#include "os/text/NumberFormatter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using os::NumberFormatter;
using Style = NumberFormatter::Style;
using Mode = NumberFormatter::RoundingMode;

// Settings for one formatter. An empty optional, a null pattern or a zero increment means the
// setter is not called, so the value from the style or pattern stays in force; style and rounding
// mode are set in every case. Keep the field order, since the constants below fill the fields by
// position.
struct Config {
    const char* name;
    Style style = Style::None;
    const char* pattern = nullptr;
    std::optional<int> maxFraction = {};
    std::optional<int> minFraction = {};
    std::optional<bool> grouping = {};
    double increment = 0;
    Mode mode = Mode::HalfEven;
    bool dollars = false;  // currency symbol "$" and code "USD"
};

os::Ref<NumberFormatter> make(const Config& c) {
    auto f = os::make<NumberFormatter>();
    f->setLocale(os::Locale("en_US"));
    // The style goes in before the pattern and the digit limits, because setting a style drops
    // digit settings made earlier, and a pattern brings limits of its own.
    f->setNumberStyle(c.style);
    if (c.pattern) f->setPositiveFormat(c.pattern);
    if (c.dollars) {
        f->setCurrencySymbol("$");
        f->setCurrencyCode("USD");
    }
    if (c.minFraction) f->setMinimumFractionDigits(*c.minFraction);
    // A maximum given alone must also win over the style's minimum: the currency style prints
    // $10,000.00, but kPrice sets only a maximum of 0 and expects $25,000.
    if (c.maxFraction) f->setMaximumFractionDigits(*c.maxFraction);
    if (c.grouping) f->setUsesGroupingSeparator(*c.grouping);
    // Zero counts as unset, so rounded(0) skips this call and just rounds to whole numbers:
    // 12345.6 gives 12346.
    if (c.increment) f->setRoundingIncrement(c.increment);
    f->setRoundingMode(c.mode);
    return f;
}

const Config kPrice{"price", Style::Currency, nullptr, 0, {}, true, 0, Mode::HalfEven, true};
const Config kCurrency2{"currency 2 decimals", Style::Currency, nullptr, 2, 2, {}, 0, Mode::HalfEven, true};
const Config kCurrency{"currency", Style::Currency};
const Config kDecimal2{"decimal max 2", Style::Decimal, nullptr, 2};
const Config kWhole{"whole with grouping", Style::Decimal, nullptr, 0, {}, true};
const Config kGrouped{"#,###", Style::None, "#,###"};
// At most one decimal and no grouping, so 1234.5 keeps its form and 12.04 shortens to 12. The tie
// 2.25 goes to the even digit and gives 2.2.
const Config kTenths{"##0.#", Style::None, "##0.#", {}, {}, false};
const Config kCount{"###", Style::None, "###"};
const Config kPercent2{"percent max 2", Style::Percent, nullptr, 2};
const Config kPercent3{"percent max 3", Style::Percent, nullptr, 3};
const Config kWholePattern{"#,##0", Style::None, "#,##0"};
const Config kDollarPattern{"$#,##0.##", Style::None, "$#,##0.##"};
// Without style or pattern, output has no decimals, so 1234.5 is a tie that goes to the even 1234.
// Parsing is not limited that way and reads 12.5 in full.
const Config kPlain{"no style"};
// The slider's rounding formatter: no style, no fraction digits, an increment of `step`.
Config rounded(double step) { return {"round", Style::None, nullptr, 0, {}, {}, step}; }

// With an increment the result is the nearest multiple: 12345 is 24.69 steps of 500, so it becomes
// 25 steps, 12500. With 5000 it is 2.469 steps and becomes 10000.
TEST(NumberFormatter, FormatsTheTable) {
    struct Case {
        Config config;
        double number;
        const char* text;
    } cases[] = {
        {kPrice, 25000, "$25,000"},
        {kPrice, 19999.5, "$20,000"},
        {kPrice, 2.5, "$2"},  // half-even
        {kPrice, 3.5, "$4"},
        {kPrice, 0, "$0"},
        {kPrice, -1500, "-$1,500"},
        {kCurrency2, 25000, "$25,000.00"},
        {kCurrency, 10000, "$10,000.00"},
        {kCurrency, 0, "$0.00"},
        {kDecimal2, 1234.567, "1,234.57"},
        {kDecimal2, 1234.5, "1,234.5"},
        {kWhole, 999.6, "1,000"},
        {kWhole, 1234.6, "1,235"},
        {kWhole, 12000, "12,000"},
        {kGrouped, 12345, "12,345"},
        {kTenths, 12.04, "12"},
        {kTenths, 0.46, "0.5"},
        {kTenths, 0.26, "0.3"},
        {kTenths, 12.5, "12.5"},
        {kTenths, 2.25, "2.2"},
        {kTenths, 1234.5, "1234.5"},
        {kCount, 1234, "1234"},
        {kPercent2, 0.0825, "8.25%"},
        {kPercent3, 0.125, "12.5%"},
        {kWholePattern, 1234.5, "1,234"},
        {kDollarPattern, 1234.5, "$1,234.5"},
        {kPlain, 1234.5, "1234"},
        {kPlain, 0, "0"},
        {rounded(0), 12345.6, "12346"},
        {rounded(500), 12345, "12500"},
        {rounded(500), 12250, "12000"},  // a tie goes to the even multiple
        {rounded(500), 12750, "13000"},
        {rounded(1000), 23456, "23000"},
        {rounded(5000), 12345, "10000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(make(c.config)->stringFromNumber(c.number), c.text) << c.config.name << " " << c.number;
}

// The whole text has to fit the form, prefix and suffix included: kPrice takes $25,000 but not
// 25,000, and 12abc is turned down rather than read as 12. Percent divides by 100 on the way in,
// so 4.5% reads as 0.045.
TEST(NumberFormatter, ParsesOnlyItsOwnForm) {
    struct Case {
        Config config;
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {kPrice, "$25,000", 25000},
        {kPrice, "25,000", std::nullopt},
        {kCurrency, "$10,000.00", 10000},
        {kDecimal2, "24,995", 24995},
        {kDecimal2, "N/A", std::nullopt},
        {kDecimal2, "12abc", std::nullopt},
        {kGrouped, "12,345", 12345},
        {kCount, "42", 42},
        {kPercent2, "4.5%", 0.045},
        {kWholePattern, "", std::nullopt},
        {kDollarPattern, "$1,234.5", 1234.5},
        {kPlain, "0", 0},
        {kPlain, "12.5", 12.5},
        {kPlain, "-3", -3},
        {kPlain, "1,234", std::nullopt},
        {kPlain, "$5", std::nullopt},
        {kPlain, "abc", std::nullopt},
        {kPlain, "", std::nullopt},
        {kPlain, "1e3", std::nullopt},
        {kPlain, "NaN", std::nullopt},
        {kDecimal2, "\xE2\x88\x9E", std::nullopt},  // infinity sign
        {rounded(500), "12500", 12500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(make(c.config)->numberFromString(c.text), c.number) << c.config.name << " '" << c.text << "'";
}

// Style::None prints no decimals, so each row shows one rounding step to a whole number. Down goes
// toward zero and takes -1.9 to -1, while Floor goes toward minus infinity and takes -1.1 to -2.
// HalfUp moves a tie away from zero, -2.5 to -3.
TEST(NumberFormatter, RoundingModes) {
    struct Case {
        Mode mode;
        double number;
        const char* text;
    } cases[] = {
        {Mode::HalfEven, 2.5, "2"}, {Mode::HalfUp, 2.5, "3"},   {Mode::HalfDown, 2.5, "2"},
        {Mode::HalfUp, -2.5, "-3"}, {Mode::Ceiling, 1.1, "2"},  {Mode::Floor, -1.1, "-2"},
        {Mode::Down, 1.9, "1"},     {Mode::Up, 1.1, "2"},       {Mode::Down, -1.9, "-1"},
    };
    for (const auto& c : cases) {
        Config config{"mode", Style::None};
        config.mode = c.mode;
        EXPECT_EQ(make(config)->stringFromNumber(c.number), c.text) << static_cast<int>(c.mode) << " " << c.number;
    }
}

// One formatter is changed step by step, so each check depends on the calls before it.
TEST(NumberFormatter, SettingsReadBackAndReset) {
    auto f = make(kPrice);
    EXPECT_EQ(f->maximumFractionDigits(), 0);
    EXPECT_EQ(f->currencyCode(), "USD");
    EXPECT_EQ(f->currencySymbol(), "$");
    f->setNumberStyle(Style::Currency);  // a new style drops the digit settings
    EXPECT_EQ(f->maximumFractionDigits(), 2);
    // The pattern has one optional decimal and no comma, which gives a maximum of 1 and turns
    // grouping off.
    f->setPositiveFormat("##0.#");
    EXPECT_EQ(f->maximumFractionDigits(), 1);
    EXPECT_FALSE(f->usesGroupingSeparator());
    f->setMinimumIntegerDigits(3);
    EXPECT_EQ(f->stringFromNumber(7), "007");
}

// No locale is set here, so the formatter has to follow the current one at the time of each call,
// not the one in force when it was made. The same object prints both forms.
TEST(NumberFormatter, FollowsTheCurrentLocaleUntilSet) {
    auto f = os::make<NumberFormatter>();
    f->setNumberStyle(Style::Decimal);
    os::Locale::setCurrent(os::Locale("de_DE"));
    EXPECT_EQ(f->stringFromNumber(1234.5), "1.234,5");
    // The current locale outlives this test, so it is reset here. The checks are EXPECT and not
    // ASSERT, which lets the function reach this line even after a mismatch.
    os::Locale::resetCurrent();
    EXPECT_EQ(f->stringFromNumber(1234.5), "1,234.5");
}

TEST(NumberFormatter, SharedBetweenThreads) {
    auto f = make(kPrice);
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            // A round adds 1 only if both the formatting and the parsing are right, so 4 threads
            // with 200 rounds make 800.
            for (int k = 0; k < 200; ++k)
                good += f->stringFromNumber(25000) == "$25,000" && f->numberFromString("$1,500") == 1500;
        });
    // The lambdas hold f and good by reference, so the threads must end before the count is read
    // and before those locals go away.
    for (auto& t : threads) t.join();
    EXPECT_EQ(good.load(), 800);
}

TEST(NumberFormatter, FollowsItsLocale) {
    auto f = os::make<NumberFormatter>();
    f->setLocale(os::Locale("de_DE"));
    f->setNumberStyle(Style::Decimal);
    EXPECT_EQ(f->stringFromNumber(1234.5), "1.234,5");
    EXPECT_EQ(f->numberFromString("1.234,5"), 1234.5);

    f->setLocale(os::Locale::posix());
    EXPECT_EQ(f->numberFromString("1234.5"), 1234.5);

    auto yen = os::make<NumberFormatter>();
    yen->setLocale(os::Locale("ja_JP"));
    yen->setNumberStyle(Style::Currency);
    // The yen is written without decimals. The literal is split because the hex escape would
    // otherwise take in the digit 1 that follows.
    EXPECT_EQ(yen->stringFromNumber(1234), "\xEF\xBF\xA5" "1,234");
}

}  // namespace
