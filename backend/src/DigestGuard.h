#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "backend/src/RecordedRequest.h"

namespace backend {

// HTTP Digest (MD5, qop "auth" or none) for the paths of one pattern: requests without a valid
// Authorization header get a challenge.
class DigestGuard {
public:
    struct Credential {
        std::string realm, user, password;
        std::string pathPattern = "*";  // exact path, or a prefix ending in "*"
    };

    void require(Credential credential);
    void clear();

    // nullopt when the request may go on, else the WWW-Authenticate value of a 401 challenge.
    std::optional<std::string> check(const RecordedRequest& request);

    static std::string md5Hex(const std::string& text);

private:
    std::mutex mutex_;
    std::optional<Credential> credential_;
    std::set<std::string> nonces_;
    unsigned counter_ = 0;
};

}  // namespace backend
