/*
 * Checks the lookup of one query parameter by name, in an address given as text or as a URL
 * object. The first match wins, and a parameter with an empty value or without "=" counts as
 * absent.
 */
#include "app/core/URLHTTP.h"

#include <gtest/gtest.h>

namespace {

TEST(URLHTTP, ValueForParameter) {
    using O = std::optional<std::string>;
    // Names have to match whole: seeking "id" in "userid=5&id=7" gives 7, where a plain search for
    // "id=" would stop inside "userid" and give 5.
    struct Case {
        const char* url;
        const char* name;
        O value;
    } cases[] = {
        {"zemvale://SavedInventory?a=1", "a", O("1")},
        {"http://h/p", "a", std::nullopt},
        {"http://h/p?a=&b=1", "a", std::nullopt},
        {"http://h/p?a=&b=1", "b", O("1")},
        {"http://h/p?userid=5&id=7", "id", O("7")},
        {"http://h/p?userid=5", "id", std::nullopt},
        {"http://h/p?id=1&id=2", "id", O("1")},
        {"http://h/p?q=a%20b&x", "q", O("a%20b")},   // not decoded
        {"http://h/p?flag&a=2", "flag", std::nullopt},
        {"http://h/p?A=1", "a", std::nullopt},        // case-sensitive
        {"http://h/p?x=1&isSalesperson=true", "isSalesperson", O("true")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(valueForParameter(std::string_view(c.url), c.name), c.value) << c.url << " " << c.name;
    }
    auto url = os::URL::URLWithString("http://h/p?zip=90210&radius=50");
    ASSERT_TRUE(url);
    EXPECT_EQ(valueForParameter(*url, "radius"), "50");
}

}  // namespace
