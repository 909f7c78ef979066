/*
 * Holds the state of the shared ad network: an optional failure and the list of recorded loads.
 * One mutex guards both, and the getters return copies, so a caller never keeps a reference into
 * data another thread may change.
 */
#include "kits/ads/AdNetwork.h"

#include "os/base/Singleton.h"

namespace os::kit {

const char* const kAdErrorDomain = "com.zemvale.ads";

Ref<AdNetwork> AdNetwork::sharedInstance() { return sharedSingleton<AdNetwork>(); }

// Passing an empty optional clears the failure.
void AdNetwork::setFailure(std::optional<Error> error) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(error);
}

std::optional<Error> AdNetwork::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

std::vector<AdLoad> AdNetwork::loads() const {
    std::lock_guard lock(mutex_);
    return loads_;
}

void AdNetwork::recordLoad(AdLoad load) {
    std::lock_guard lock(mutex_);
    loads_.push_back(std::move(load));
}

}  // namespace os::kit
