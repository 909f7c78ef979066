#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace backend {

// How the fixture answers a scripted request instead of (or on top of) its normal reply.
// Unset fields keep the normal reply's value.
struct ScriptedReply {
    // A status outside 2xx on a request other than GET or HEAD also keeps the route from running,
    // so the refused write changes nothing.
    std::optional<int> status;
    // Wait this long before answering (the connection stays open).
    std::chrono::milliseconds delay{0};
    // Replaces the normal body.
    std::optional<std::string> body;
    // Announce the full length but send only the first half of the body, then close.
    bool truncated = false;
    // Send a body that is cut and followed by garbage, with a consistent length.
    bool malformed = false;
    std::optional<std::string> contentType;
    // Close the connection without sending anything.
    bool closeConnection = false;
    // Pad the body with trailing spaces up to this many bytes (stays valid JSON).
    std::size_t padTo = 0;
    // Send the body in chunks of dripBytes with dripInterval between them.
    std::chrono::milliseconds dripInterval{0};
    std::size_t dripBytes = 256;
    // Extra or replaced headers, e.g. {"Cache-Control", "max-age=60"}.
    std::map<std::string, std::string> headers;
    // How many requests the script applies to; nullopt = until cleared.
    std::optional<int> times;
};

}  // namespace backend
