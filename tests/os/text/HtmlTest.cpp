/*
 * Checks tag stripping and entity decoding as two separate passes, each driven by a table of
 * inputs and expected outputs. Text that forms no tag or no known entity is expected back
 * unchanged rather than as an error. Characters outside ASCII are written as their UTF-8 bytes.
 */
#include "os/text/Html.h"

#include <gtest/gtest.h>

namespace {

TEST(Html, StripsTags) {
    const std::pair<const char*, const char*> cases[] = {
        {"<p>Great <b>value</b></p>", "Great value"},
        {"<a href=\"x\">link</a> & more", "link & more"},
        {"1 < 2 and 3 > 2", "1  2"},  // as the "<[^>]+>" rule reads it
        {"a <> b", "a <> b"},
        {"open <tag", "open <tag"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(os::text::strippingHtmlTags(in), out) << in;
}

TEST(Html, DecodesEntities) {
    // References to zero, to a surrogate or past U+10FFFF each give U+FFFD, the bytes EF BF BD,
    // while malformed ones stay as text. The decimal 174 and hex AE name the same character.
    const std::pair<const char*, const char*> cases[] = {
        {"Tom &amp; Jerry &lt;3 &quot;x&quot; &apos;y&apos;", "Tom & Jerry <3 \"x\" 'y'"},
        {"Solenne&reg; &trade; &copy;", "Solenne\xC2\xAE \xE2\x84\xA2 \xC2\xA9"},
        {"&#174;&#xAE;&#XaE;", "\xC2\xAE\xC2\xAE\xC2\xAE"},
        {"&#9733; &eacute;&Eacute;", "\xE2\x98\x85 \xC3\xA9\xC3\x89"},
        {"&nbsp;", "\xC2\xA0"},
        {"&bogus; &amp &#; &#x; &#12a;", "&bogus; &amp &#; &#x; &#12a;"},  // left as they are
        {"&#0; &#xD800; &#99999999;", "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD"},
        {"&ampamp;", "&ampamp;"},
        {"AT&T; rocks", "AT&T; rocks"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(os::text::decodingHtmlEntities(in), out) << in;
}

}  // namespace
