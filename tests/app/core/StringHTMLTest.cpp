#include "app/core/StringHTML.h"

#include <gtest/gtest.h>

namespace {

TEST(StringHTML, NamedEntities) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&quot;&lt;b&gt;&quot;", "\"<b>\""},
        {"&amp;lt;", "&lt;"},  // replaced text is not read again
        {"&OElig;&euro;&mdash;&rsaquo;", "\u0152\u20AC\u2014\u203A"},
        {"&nbsp;&copy;&frac12;&Yacute;&yuml;", "\u00A0\u00A9\u00BD\u00DD\u00FF"},
        {"&hellip; &unknown; &#65; & ;", "&hellip; &unknown; &#65; & ;"},  // not in the table: unchanged
        {"&AMP; &amp", "&AMP; &amp"},
        {"&&amp;", "&&"},
    };
    for (const auto& c : cases) EXPECT_EQ(stringBySubstitutingNamedHTMLEntities(c.in), c.out) << c.in;
}

TEST(StringHTML, NumericReferences) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a&#8212;b", "a\u2014b"},
        {"&#65;&#66;&#65;", "ABA"},
        {"a&#0;b", "ab"},
        {"&hellip;", ""},
        {"&#x41;", ""},            // hexadecimal references are removed
        {"&a;", ""},               // too short to hold a number
        {"&#128512;", "\U0001F600"},
        {"&#99999999999;", ""},    // beyond the 32-bit range
        {"&#1114112;", ""},        // beyond U+10FFFF
        {"&#55296;", ""},          // a surrogate
        {"&#-5;", ""},
        {"&#65abc;", "A"},         // the number ends at the first non-digit
        {"&a12;", ""},             // only "&#" starts a number
        // Text between an ampersand and a later reference is kept.
        {"Tom & Jerry&#8217;s", "Tom & Jerry\u2019s"},
        {"fish & chips; peas", "fish & chips; peas"},
        {"no entity", "no entity"},
    };
    for (const auto& c : cases) EXPECT_EQ(stringBySubstitutingUnicodeHTMLEntities(c.in), c.out) << c.in;
}

TEST(StringHTML, StrippingHTML) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"<p>Great <b>value</b> &amp; &#8220;fun&#8221;</p>\n", "Great value & \u201Cfun\u201D"},
        // Trimming comes before the references are decoded.
        {"  <br/> Roomy &hellip; </div> ", "Roomy "},
        {"a <> b", "a <> b"},
        {"x < y and y > z", "x  z"},  // "< y and y >" reads as a tag
        {"<<b>>x", ">x"},
        {"&amp;lt;b&amp;gt;", "&lt;b&gt;"},   // escaped markup stays escaped
        {"&amp;#65;", "&#65;"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(stringByStrippingHTML(c.in), c.out) << c.in;
}

TEST(StringHTML, EscapingHTML) {
    EXPECT_EQ(stringByEscapingHTML("Tom's <b>\"A&B\"</b>"), "Tom&#39;s &lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt;");
    EXPECT_EQ(stringByEscapingHTML("&amp;"), "&amp;amp;");  // a reference already there is escaped again
    EXPECT_EQ(stringByEscapingHTML(""), "");
    EXPECT_EQ(stringByEscapingHTML("caf\u00E9"), "caf\u00E9");
}

}  // namespace
