#pragma once
// HTTP authentication helpers: challenge parsing and Digest (RFC 7616, MD5 and SHA-256) / Basic answers.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace os::net {

struct AuthChallenge {
    std::string scheme;                         // lower case: "digest", "basic"
    std::map<std::string, std::string> params;  // names lower case
    std::string param(const std::string& name) const {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    }
};

// Every challenge in the WWW-Authenticate values.
std::vector<AuthChallenge> parseChallenges(const std::vector<std::string>& headerValues);

// The Authorization value answering a Digest challenge; "" when the algorithm is not supported.
// `nonceCount` is the count for this nonce (1 for the first use).
std::string digestAuthorization(const AuthChallenge& challenge, const std::string& user, const std::string& password,
                                const std::string& method, const std::string& uri, unsigned nonceCount,
                                const std::string& cnonce);
std::string basicAuthorization(const std::string& user, const std::string& password);

// Lower-case hex digest ("md5" or "sha-256"); "" for an unknown algorithm.
std::string hexDigest(const std::string& algorithm, std::string_view text);

}  // namespace os::net
