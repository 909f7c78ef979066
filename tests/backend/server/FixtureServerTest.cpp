// The in-process fixture as tests of other modules use it.
#include "backend/testing/FixtureServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include "os/storage/Bundle.h"

namespace os::testing {
namespace {

TEST(FixtureServerTest, PointsTheEnvironmentAtTheServerForOneTest) {
    // Read before the server exists, so the last check has a path from before the install to
    // compare with.
    std::string before = Bundle::mainBundle()->bundlePath();
    {
        // The server lives only inside this block. Its destructor has run by the final check,
        // which expects the earlier main bundle to be back.
        FixtureServer server;
        ASSERT_TRUE(server.isRunning());
        ASSERT_TRUE(server.installAsEnvironment("Local", {{"Image Base URL", ""}}));
        Ref<Bundle> bundle = Bundle::mainBundle();
        const Value& environments = bundle->infoDictionary().get("Environments");
        ASSERT_TRUE(environments.dictionary());
        EXPECT_EQ(environments["Local"].stringValue(), server.baseUrl());
        EXPECT_EQ(bundle->infoDictionary().get("EnvironmentsDefault").stringValue(), "Local");
        EXPECT_EQ(bundle->infoDictionary().get("Image Base URL").stringValue(), server.baseUrl());

        httplib::Client client("127.0.0.1", server.port());
        // The query is logged apart from the path: the wildcard in the next check matches without
        // mentioning it, and fmt is read back as a parameter.
        ASSERT_EQ(client.Get("/api/region/zip/90210?fmt=json")->status, 200);
        ASSERT_EQ(server.requestsTo("/api/region/zip/*").size(), 1u);
        EXPECT_EQ(server.requests()[0].param("fmt"), "json");
    }
    EXPECT_EQ(Bundle::mainBundle()->bundlePath(), before) << "the bundle goes back after the test";
}

TEST(FixtureServerTest, TwoServersGetTheirOwnPortsAndLogs) {
    FixtureServer a, b;
    ASSERT_NE(a.port(), b.port());
    // Only the arrival of the request matters here, so the response is ignored.
    httplib::Client(a.baseUrl()).Get("/zvw/zvw1x1.gif");
    EXPECT_EQ(a.requests().size(), 1u);
    EXPECT_TRUE(b.requests().empty());
}

}  // namespace
}  // namespace os::testing
