#pragma once
// Shared set-up of the pricing tests that talk to the fixture back end: the server as the
// environment and the user at ZIP code 62701.

#include <gtest/gtest.h>

#include <string>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "backend/testing/FixtureServer.h"

namespace pricingtest {

template <class Base = ::testing::Test>
class BackendTest : public Base {
protected:
    void SetUp() override {
        // Page hits go to this test's own back end too.
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        auto location = ZVLocationService::sharedInstance();
        location->lazyInitialize();
        location->userLocation()->setZipCode(std::string("62701"));
    }
    void TearDown() override { ZCNetworkConfiguration::setSharedConfiguration(nullptr); }

    os::testing::FixtureServer server;
};

}  // namespace pricingtest
