#pragma once
// A bench's own fixture back end: logging quiet, the back end started, and the application's
// local address pointed at it (never the application's default port).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/core/ZCNetworkConfiguration.h"
#include "backend/src/FixtureBackend.h"
#include "os/base/Log.h"

namespace zvbench {

// False (and why, on stderr) when the back end did not start.
inline bool startLocalBackend(backend::FixtureBackend& backend) {
    os::setLogSink([](os::LogLevel, const std::string&) {});
    try {
        backend.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fixture back end: %s\n", e.what());
        return false;
    }
    const std::string local = "http://127.0.0.1:" + std::to_string(backend.port());
    ::setenv(ZCNetworkConfiguration::kLocalURLVariable, local.c_str(), 1);
    return true;
}

}  // namespace zvbench
