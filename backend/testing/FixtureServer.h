#pragma once
// The fixture back end for one test: started in-process on a free port, with its request log,
// scripted replies and held requests, and a way to point the application's environment at it.
//
//   os::testing::FixtureServer server;            // listening now
//   server.installAsEnvironment();                 // "Local" -> server.baseUrl()
//   server.backend().script("GET", "/api/region/zip/90210", {.status = 500});
//   ... drive the code, waitForIdle() ...
//   EXPECT_EQ(server.requestsTo("/api/region/zip/*").size(), 1u);

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/src/FixtureBackend.h"

namespace os::testing {

class FixtureServer {
public:
    static constexpr const char* kEnvironmentName = "Local";

    // Starts the server; a failure (no data, no port) fails the test with the reason.
    FixtureServer();
    // Stops the server and puts the main bundle back when installAsEnvironment() replaced it.
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    bool isRunning() const { return backend_.isRunning(); }
    int port() const { return backend_.port(); }
    std::string baseUrl() const { return backend_.baseUrl(); }

    // Scripting, holding, waiting: the whole control interface.
    backend::FixtureBackend& backend() { return backend_; }

    std::vector<backend::RecordedRequest> requests() const { return backend_.requests(); }
    // Decoded path, exact or a prefix ending in "*".
    std::vector<backend::RecordedRequest> requestsTo(const std::string& path) const {
        return backend_.requestsTo(path);
    }
    void clearRequests() { backend_.clearRequests(); }

    // Replaces the main bundle for this test with one whose settings point at the server:
    // "Environments"[environment] = baseUrl(), "EnvironmentsDefault" = environment, and each
    // key of `settings` = baseUrl() + its value (e.g. {"Image Base URL", ""}). The other
    // resources of the bundle stay reachable. Returns false (and fails the test) on error.
    bool installAsEnvironment(const std::string& environment = kEnvironmentName,
                              const std::map<std::string, std::string>& settings = {});

    // An address on loopback where connections are refused.
    static std::string refusingBaseUrl() { return backend::FixtureBackend::refusingBaseUrl(); }

private:
    backend::FixtureBackend backend_;
    bool bundleReplaced_ = false;
    std::vector<std::string> bundleFolders_;  // the settings bundles made here, removed with the server
};

}  // namespace os::testing
