#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace backend {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One request as the fixture received it.
struct RecordedRequest {
    std::uint64_t sequence = 0;
    std::string method;
    std::string path;    // decoded path, without the query
    std::string target;  // the request target exactly as sent
    std::string query;   // raw query text after "?", "" when none
    Pairs params;        // decoded query pairs in order (repeated keys kept)
    Pairs headers;       // names as sent
    std::string body;
    // On the steady clock: when the handler took the request, and when its reply was ready to
    // write (unset while it is still being answered).
    std::chrono::steady_clock::time_point receivedAt, answeredAt;

    std::optional<std::string> header(const std::string& name) const;  // case-insensitive
    std::optional<std::string> param(const std::string& key) const;    // first value
    std::vector<std::string> paramValues(const std::string& key) const;  // every value
};

}  // namespace backend
