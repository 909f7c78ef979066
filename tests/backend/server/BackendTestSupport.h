/*
 * Starts a fixture server for each test and points an HTTP client at the port it listens on, which
 * is why the client is made after the start.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "backend/src/FixtureBackend.h"

namespace backend::test {

using Json = nlohmann::json;

// A running fixture and a client for it.
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
        client->set_read_timeout(10, 0);
    }
    void TearDown() override { server.stop(); }

    // A missing reply or a body that is not JSON marks the test as failed but does not throw: the
    // caller gets a null or a discarded value.
    Json getJson(const std::string& target, int expectedStatus = 200) {
        auto res = client->Get(target.c_str());
        if (!res) {
            ADD_FAILURE() << "no reply for " << target;
            return Json();
        }
        EXPECT_EQ(res->status, expectedStatus) << target << ": " << res->body.substr(0, 200);
        Json j = Json::parse(res->body, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << target << " did not answer JSON";
        return j;
    }

    FixtureBackend server;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace backend::test
