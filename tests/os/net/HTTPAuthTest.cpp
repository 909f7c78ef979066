/*
 * Checks the Basic authorization header for several user and password pairs.
 */
#include "os/net/internal/HTTPAuth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(HTTPAuth, BasicAuthorizationIsBase64OfUserColonPasswordWithPadding) {
    struct Case {
        std::string user, password, header;
    };
    // "Og==", "YTo=" and "YWI6" hold one, two and three bytes, covering each padding length; the
    // last case shows non-ASCII bytes encoded unchanged.
    for (const Case& c : std::vector<Case>{{"Aladdin", "open sesame", "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
                                           {"", "", "Basic Og=="},
                                           {"a", "", "Basic YTo="},
                                           {"ab", "", "Basic YWI6"},
                                           {"\xC3\xA9", "\xFF", "Basic w6k6/w=="}})
        EXPECT_EQ(os::net::basicAuthorization(c.user, c.password), c.header) << c.user;
}
