/*
 * Gives inventory tests a common fixture and small helpers for queries, JSON and request pairs.
 * Each test starts with fresh singletons, network calls pointed at the fixture server, and a
 * location service set to one ZIP code and radius. The helpers put expected and recorded pairs
 * into the same order, so a comparison ignores the order in which they were sent.
 */
#pragma once
// Shared set-up of the inventory tests: the fixture back end as the environment, the user at a
// ZIP code with a search radius, and JSON helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/json/JSONReader.h"
#include "os/testing/Testing.h"

namespace inventorytest {

// For text known to parse: the result is taken with value() without a check.
inline os::Value json(std::string_view text) { return os::JSONReader::read(text).value(); }

// The request's decoded pairs, sorted (order carries no meaning).
inline backend::Pairs sortedPairs(const backend::RecordedRequest& request) {
    auto pairs = request.params;
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}
inline backend::Pairs sorted(backend::Pairs pairs) {
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::resetAllSingletons();
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        // The service is initialised before the location is set; a load made with an uninitialised
        // one fails at once.
        auto service = ZVLocationService::sharedInstance();
        service->lazyInitialize();
        service->userLocation()->setZipCode(std::string("62701"));
        service->locationSettings()->setSearchRadius(50);
    }
    void TearDown() override { ZCNetworkConfiguration::setSharedConfiguration(nullptr); }

    // ZIP code and range repeat the values SetUp() gives the location service, so a query and the
    // service agree unless a test changes one.
    static os::Ref<ZVInventoryQuery> query(const char* make, const char* model, const char* submodel, int year,
                                           int state) {
        auto q = os::make<ZVInventoryQuery>();
        q->make = make;
        q->model = model;
        q->submodelIdentifier = submodel;
        q->year = year;
        q->publicationState = state;
        q->pageNum = 1;
        q->zipcode = std::string("62701");
        q->range = 50;
        return q;
    }

    os::testing::FixtureServer server;
};

}  // namespace inventorytest
