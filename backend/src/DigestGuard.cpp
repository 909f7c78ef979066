/*
 * Decides whether a request may pass an HTTP Digest check. require() sets the one active
 * credential; check() then parses the Authorization header, recomputes the expected MD5 response
 * and compares it, or issues a challenge with a new nonce. Only nonces issued by such a challenge
 * are accepted later, so a client needs at least one challenged request first. One mutex guards
 * the credential, the nonces and the counter.
 */
#include "backend/src/DigestGuard.h"

#include <openssl/evp.h>

#include <cstdio>
#include <map>

#include "backend/src/FixtureBackend.h"

namespace backend {

namespace {

// Parses `Digest key="value", key=value, ...`; an empty map when the scheme is not Digest.
std::map<std::string, std::string> parseDigest(const std::string& header) {
    std::map<std::string, std::string> out;
    const std::string scheme = "Digest ";
    // The scheme name must match exactly, including its case and the space after it.
    if (header.compare(0, scheme.size(), scheme) != 0) return out;
    std::size_t i = scheme.size();
    while (i < header.size()) {
        while (i < header.size() && (header[i] == ' ' || header[i] == ',')) ++i;
        std::size_t eq = header.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = header.substr(i, eq - i);
        i = eq + 1;
        std::string value;
        if (i < header.size() && header[i] == '"') {
            std::size_t end = header.find('"', i + 1);
            // A quoted value without its closing quote ends the parsing; the pairs read before it
            // are kept.
            if (end == std::string::npos) break;
            value = header.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            std::size_t end = header.find(',', i);
            value = header.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? header.size() : end;
        }
        out[key] = value;
    }
    return out;
}

}  // namespace

std::string DigestGuard::md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string out;
    char buf[3];
    // Writes two lower-case digits for each byte, so the 16 bytes of MD5 give 32 characters.
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", digest[i]);
        out += buf;
    }
    return out;
}

void DigestGuard::require(Credential credential) {
    std::lock_guard<std::mutex> lock(mutex_);
    credential_ = std::move(credential);
}

void DigestGuard::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    credential_.reset();
    nonces_.clear();
}

std::optional<std::string> DigestGuard::check(const RecordedRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!credential_ || !pathMatches(credential_->pathPattern, request.path)) return std::nullopt;
    const Credential& c = *credential_;
    auto fields = parseDigest(request.header("Authorization").value_or(""));
    // A field missing from the header reads as empty here and fails the comparison. Nonces are not
    // removed on use, so one challenge can serve many requests until clear().
    if (!fields.empty() && fields["username"] == c.user && fields["realm"] == c.realm && nonces_.count(fields["nonce"]) &&
        fields["uri"] == request.target) {
        std::string ha1 = md5Hex(c.user + ":" + c.realm + ":" + c.password);
        std::string ha2 = md5Hex(request.method + ":" + fields["uri"]);
        // With qop the hash also covers the client's counter and cnonce; without it the older,
        // shorter form applies.
        std::string expected = fields.count("qop")
                                   ? md5Hex(ha1 + ":" + fields["nonce"] + ":" + fields["nc"] + ":" + fields["cnonce"] +
                                            ":" + fields["qop"] + ":" + ha2)
                                   : md5Hex(ha1 + ":" + fields["nonce"] + ":" + ha2);
        if (fields["response"] == expected) return std::nullopt;
    }
    // The counter makes each nonce different, and clear() leaves it running so that a dropped
    // nonce does not come back.
    std::string nonce = md5Hex("nonce-" + std::to_string(++counter_) + "-" + c.realm);
    nonces_.insert(nonce);
    return "Digest realm=\"" + c.realm + "\", qop=\"auth\", algorithm=MD5, nonce=\"" + nonce + "\", opaque=\"" +
           md5Hex(c.realm) + "\"";
}

}  // namespace backend
