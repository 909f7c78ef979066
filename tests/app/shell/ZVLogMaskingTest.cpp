/*
 * Runs sample log lines through the masking function and compares the whole result, so the text
 * around a masked value must survive unchanged.
 */
#include "app/tracking/ZVLogMasking.h"

#include <gtest/gtest.h>

TEST(ZVLogMaskingTest, MasksKeyedValuesAndAddresses) {
    // Keys match as whole words and in either case: "FNAME" is masked, while "my_zemvale_token"
    // and "emails" are not. Quotes and separators stay, "|" and its encoded form "%7C" both end a
    // key, and a key without a value is left alone. "a@b" has no dot after the @ and is not taken
    // for an address.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"u?zemvale_token=abc&b=1", "u?zemvale_token=<masked>&b=1"},
        {"u?a=1&access_token=xyz", "u?a=1&access_token=<masked>"},
        {"u?my_zemvale_token=abc", "u?my_zemvale_token=abc"},
        {"{\n    email = \"a b\";\n    lname = Smith;\n}", "{\n    email = \"<masked>\";\n    lname = <masked>;\n}"},
        {"{\"phone\": \"555-1234\", \"zip\": \"90210\"}", "{\"phone\": \"<masked>\", \"zip\": \"90210\"}"},
        {"mail jo.x+1@mail.example.com now", "mail <masked> now"},
        {"@handle and a@b", "@handle and a@b"},
        {"FNAME=Jo", "FNAME=<masked>"},
        {"emails are fine", "emails are fine"},
        {"trailing email =", "trailing email ="},
        {"zvw.gif?d=page%7Cx;fname%7CJo;email%7Cjo%40x.com;zip%7C90210", "zvw.gif?d=page%7Cx;fname%7C<masked>;email%7C<masked>;zip%7C90210"},
        {"phone|5551234;ok|1", "phone|<masked>;ok|1"},
        // A launch URL: every secret and contact value, the password too.
        {"Opened zemvale://r?email=a%40b.co&zemvale_token=T&password=hunter2&phone=555",
         "Opened zemvale://r?email=<masked>&zemvale_token=<masked>&password=<masked>&phone=<masked>"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZVLogMasking::maskedText(c.in), c.out) << c.in;
}
