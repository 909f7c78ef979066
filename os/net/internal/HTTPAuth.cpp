/*
 * Turns WWW-Authenticate values into challenges and computes the Authorization values that answer
 * them. A small lexer splits the header text into schemes and parameters; the Digest answer is
 * then built from hashes of the credentials, the nonce and the request line parts. Nothing is kept
 * between calls, so the caller has to supply the nonce count and the client nonce. An empty string
 * is how a failure is reported.
 */
#include "os/net/internal/HTTPAuth.h"

#include <openssl/evp.h>

#include <cstdio>

#include "os/storage/Base64.h"

namespace os::net {
namespace {

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool isTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// A cursor over one header value. It only views the text, so the string must outlive it.
struct Lexer {
    std::string_view s;
    std::size_t i = 0;
    void skipSpace() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    // May return an empty string without moving; a caller that loops has to step forward itself.
    std::string token() {
        std::size_t start = i;
        while (i < s.size() && isTokenChar(s[i])) ++i;
        return std::string(s.substr(start, i - start));
    }
    std::string quoted() {  // at the opening quote
        std::string out;
        ++i;
        while (i < s.size() && s[i] != '"') {
            // A backslash makes the next character literal: the text "a\"b" yields a"b. A text
            // without a closing quote simply ends with the input.
            if (s[i] == '\\' && i + 1 < s.size()) ++i;
            out += s[i++];
        }
        if (i < s.size()) ++i;
        return out;
    }
};

std::string quote(const std::string& v) {
    std::string out = "\"";
    for (char c : v) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::vector<AuthChallenge> parseChallenges(const std::vector<std::string>& headerValues) {
    std::vector<AuthChallenge> out;
    for (auto& value : headerValues) {
        Lexer lx{value};
        // Reset for each header value, so a parameter cannot attach to a challenge of the previous
        // one.
        AuthChallenge* current = nullptr;
        while (lx.i < lx.s.size()) {
            lx.skipSpace();
            if (lx.i < lx.s.size() && lx.s[lx.i] == ',') {
                ++lx.i;
                continue;
            }
            std::string tok = lx.token();
            if (tok.empty()) {
                // Without this step the loop would stay on the same character forever.
                ++lx.i;  // skip a stray character
                continue;
            }
            lx.skipSpace();
            // A comma separates both parameters and challenges, so the equals sign decides. In
            // Digest realm="a", Basic realm="b" the token Basic has none after it and opens a
            // second challenge.
            if (lx.i < lx.s.size() && lx.s[lx.i] == '=' && current) {
                ++lx.i;
                lx.skipSpace();
                std::string v = (lx.i < lx.s.size() && lx.s[lx.i] == '"') ? lx.quoted() : lx.token();
                current->params[lower(tok)] = v;
                continue;
            }
            out.push_back(AuthChallenge{lower(tok), {}});
            // Growing the vector may move its elements, so the pointer is taken anew after each
            // push.
            current = &out.back();
        }
    }
    return out;
}

std::string hexDigest(const std::string& algorithm, std::string_view text) {
    const EVP_MD* md = nullptr;
    std::string a = lower(algorithm);
    if (a.empty() || a == "md5" || a == "md5-sess") md = EVP_md5();
    else if (a == "sha-256" || a == "sha-256-sess") md = EVP_sha256();
    else return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &len, md, nullptr)) return {};
    std::string out;
    char buf[3];
    for (unsigned int i = 0; i < len; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", digest[i]);
        out += buf;
    }
    return out;
}

std::string digestAuthorization(const AuthChallenge& c, const std::string& user, const std::string& password,
                                const std::string& method, const std::string& uri, unsigned nonceCount,
                                const std::string& cnonce) {
    std::string algorithm = c.param("algorithm");
    std::string alg = lower(algorithm);
    std::string realm = c.param("realm"), nonce = c.param("nonce");
    std::string ha1 = hexDigest(alg, user + ":" + realm + ":" + password);
    // An empty hash means an unsupported algorithm; the later hashes use the same one, so one
    // check is enough.
    if (ha1.empty()) return {};
    // The session variants hash the first result again with both nonces. The length test keeps the
    // subtraction from wrapping on short names.
    if (alg.size() > 5 && alg.substr(alg.size() - 5) == "-sess") ha1 = hexDigest(alg, ha1 + ":" + nonce + ":" + cnonce);
    std::string ha2 = hexDigest(alg, method + ":" + uri);
    // Only "auth" protection: take it when offered among the qop options.
    bool qopAuth = false;
    std::string qops = lower(c.param("qop"));
    std::size_t i = 0;
    // For "auth-int, auth" the pieces end at 8 and 14; i then becomes 15, past the size of 14, and
    // the loop stops.
    while (i <= qops.size()) {
        std::size_t comma = qops.find(',', i);
        if (comma == std::string::npos) comma = qops.size();
        std::string q = qops.substr(i, comma - i);
        // On an all-blank piece the search gives npos, which erases the whole piece.
        q.erase(0, q.find_first_not_of(" \t"));
        while (!q.empty() && (q.back() == ' ' || q.back() == '\t')) q.pop_back();
        if (q == "auth") qopAuth = true;
        i = comma + 1;
    }
    // Options were offered but not "auth", so there is no answer; with no qop at all the shorter
    // form below is used.
    if (!qops.empty() && !qopAuth) return {};
    char nc[16];
    // Eight hex digits, 10 giving 0000000a. The same text goes into the hash and the header, as
    // the two must agree.
    std::snprintf(nc, sizeof nc, "%08x", nonceCount);
    std::string response = qopAuth ? hexDigest(alg, ha1 + ":" + nonce + ":" + nc + ":" + cnonce + ":auth:" + ha2)
                                   : hexDigest(alg, ha1 + ":" + nonce + ":" + ha2);
    std::string h = "Digest username=" + quote(user) + ", realm=" + quote(realm) + ", nonce=" + quote(nonce) +
                    ", uri=" + quote(uri) + ", response=" + quote(response);
    // Echoed in the server's own spelling, and left out when the server named none.
    if (!algorithm.empty()) h += ", algorithm=" + algorithm;
    if (c.params.count("opaque")) h += ", opaque=" + quote(c.param("opaque"));
    if (qopAuth) h += std::string(", qop=auth, nc=") + nc + ", cnonce=" + quote(cnonce);
    return h;
}

std::string basicAuthorization(const std::string& user, const std::string& password) {
    std::string pair = user + ":" + password;
    return "Basic " + storage_detail::base64Encode(Data(pair.begin(), pair.end()));
}

}  // namespace os::net
