/*
 * Keeps login credentials in memory, grouped by protection space, with at most one default for
 * each. Lookups go through findLocked(), which walks the entries and takes the first that
 * matches(), so spaces that differ only in the case of the host or in an implied port share one
 * entry. Within an entry a user name appears once. The public methods take mutex_ themselves, and
 * findLocked() expects it to be held.
 */
#include "os/net/URLCredentialStorage.h"

#include <algorithm>

#include "os/base/Singleton.h"
#include "os/net/URLRequest.h"

namespace os {

const char* const kURLAuthenticationMethodHTTPDigest = "NSURLAuthenticationMethodHTTPDigest";
const char* const kURLAuthenticationMethodHTTPBasic = "NSURLAuthenticationMethodHTTPBasic";
const char* const kURLAuthenticationMethodDefault = "NSURLAuthenticationMethodDefault";

namespace {
std::mutex sharedMutex;
Ref<URLCredentialStorage> sharedStorage;

// An explicit port wins; 0 becomes 443 for https and 80 for http. For another protocol it stays 0,
// so such a space matches only one that also has port 0.
int effectivePort(int port, const std::string& protocol) {
    if (port != 0) return port;
    if (equalsIgnoringCase(protocol, "https")) return 443;
    if (equalsIgnoringCase(protocol, "http")) return 80;
    return 0;
}
}  // namespace

URLCredential::URLCredential(std::string user, std::string password, URLCredentialPersistence persistence)
    : user_(std::move(user)), password_(std::move(password)), persistence_(persistence) {}

// Persistence is not compared: the same user and password are enough.
bool URLCredential::isEqual(const Object& other) const {
    auto* o = dynamic_cast<const URLCredential*>(&other);
    return o && o->user_ == user_ && o->password_ == password_;
}

// Realms must agree exactly, and the method has no wildcard: the default method matches only
// itself. Host "Example.com" with https and port 0 matches "example.com" with https and port 443,
// but not with port 8443.
bool URLProtectionSpace::matches(const URLProtectionSpace& o) const {
    return equalsIgnoringCase(host, o.host) && equalsIgnoringCase(protocol, o.protocol) && realm == o.realm &&
           equalsIgnoringCase(authenticationMethod, o.authenticationMethod) &&
           effectivePort(port, protocol) == effectivePort(o.port, o.protocol);
}

Ref<URLCredentialStorage> URLCredentialStorage::sharedCredentialStorage() {
    static const bool registered = (registerSingletonReset("os.net.URLCredentialStorage", [] { resetSharedCredentialStorage(); }), true);
    (void)registered;
    std::lock_guard lock(sharedMutex);
    if (!sharedStorage) {
        sharedStorage = make<URLCredentialStorage>();
    }
    return sharedStorage;
}

// Holders of the old storage keep it; the next sharedCredentialStorage() call makes an empty one.
void URLCredentialStorage::resetSharedCredentialStorage() {
    std::lock_guard lock(sharedMutex);
    sharedStorage.reset();
}

// The pointer is good only while mutex_ is held, since adding an entry may move the vector's
// elements.
URLCredentialStorage::Entry* URLCredentialStorage::findLocked(const URLProtectionSpace& space) {
    for (auto& e : entries_)
        if (e.space.matches(space)) return &e;
    return nullptr;
}

const URLCredentialStorage::Entry* URLCredentialStorage::findLocked(const URLProtectionSpace& space) const {
    for (auto& e : entries_)
        if (e.space.matches(space)) return &e;
    return nullptr;
}

void URLCredentialStorage::setCredential(const Ref<URLCredential>& credential, const URLProtectionSpace& space) {
    if (!credential) return;
    std::lock_guard lock(mutex_);
    Entry* e = findLocked(space);
    if (!e) {
        entries_.push_back({space, {}, nullptr});
        e = &entries_.back();
    }
    auto it = std::find_if(e->credentials.begin(), e->credentials.end(),
                           [&](auto& c) { return c->user() == credential->user(); });
    if (it != e->credentials.end()) *it = credential;
    else e->credentials.push_back(credential);
    // The default is a separate reference, so it has to follow a replaced credential. If the
    // default is user "a" with an old password, storing "a" with a new one updates both; storing
    // "b" leaves the default alone.
    if (e->defaultCredential && e->defaultCredential->user() == credential->user()) e->defaultCredential = credential;
}

void URLCredentialStorage::setDefaultCredential(const Ref<URLCredential>& credential, const URLProtectionSpace& space) {
    if (!credential) return;
    setCredential(credential, space);
    std::lock_guard lock(mutex_);
    findLocked(space)->defaultCredential = credential;
}

Ref<URLCredential> URLCredentialStorage::defaultCredentialForProtectionSpace(const URLProtectionSpace& space) const {
    std::lock_guard lock(mutex_);
    const Entry* e = findLocked(space);
    return e ? e->defaultCredential : nullptr;
}

std::vector<Ref<URLCredential>> URLCredentialStorage::credentialsForProtectionSpace(const URLProtectionSpace& space) const {
    std::lock_guard lock(mutex_);
    const Entry* e = findLocked(space);
    return e ? e->credentials : std::vector<Ref<URLCredential>>{};
}

// Matches by user name alone, so the password in the argument does not matter. The entry stays
// even with no credentials left, and allProtectionSpaces() still lists it.
void URLCredentialStorage::removeCredential(const Ref<URLCredential>& credential, const URLProtectionSpace& space) {
    if (!credential) return;
    std::lock_guard lock(mutex_);
    Entry* e = findLocked(space);
    if (!e) return;
    e->credentials.erase(std::remove_if(e->credentials.begin(), e->credentials.end(),
                                        [&](auto& c) { return c->user() == credential->user(); }),
                         e->credentials.end());
    if (e->defaultCredential && e->defaultCredential->user() == credential->user()) e->defaultCredential.reset();
}

std::vector<URLProtectionSpace> URLCredentialStorage::allProtectionSpaces() const {
    std::lock_guard lock(mutex_);
    std::vector<URLProtectionSpace> out;
    for (auto& e : entries_) out.push_back(e.space);
    return out;
}

void URLCredentialStorage::removeAll() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace os
