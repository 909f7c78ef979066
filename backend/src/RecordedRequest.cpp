/*
 * Looks up headers and query parameters by scanning the pairs in stored order, so the first of
 * several duplicates wins, and an absent name (nullopt) stays distinct from one present with an
 * empty value.
 */
#include "backend/src/RecordedRequest.h"

#include <strings.h>

namespace backend {

std::optional<std::string> RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    }
    return std::nullopt;
}

std::optional<std::string> RecordedRequest::param(const std::string& key) const {
    for (const auto& [k, value] : params) {
        if (k == key) return value;
    }
    return std::nullopt;
}

std::vector<std::string> RecordedRequest::paramValues(const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& [k, value] : params) {
        if (k == key) out.push_back(value);
    }
    return out;
}

}  // namespace backend
