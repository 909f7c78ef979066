#pragma once
// The ad network the banners load from: here a stand-in that answers every load with the house
// banner, unless told to fail. Answers arrive on the main queue, never inside loadRequest().
// It keeps every load it was sent, for tests.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kits/ads/AdRequest.h"
#include "os/base/Error.h"

namespace os::kit {

extern const char* const kAdErrorDomain;  // "com.zemvale.ads"
enum AdErrorCode : long { AdErrorInvalidRequest = 0, AdErrorNoFill = 1, AdErrorNetwork = 2 };

struct AdLoad {
    std::string adUnitID;
    Ref<AdRequest> request;
};

class AdNetwork : public Object {
public:
    static Ref<AdNetwork> sharedInstance();

    // Every later load fails with this error until it is cleared with nullopt.
    void setFailure(std::optional<Error> error);
    std::optional<Error> failure() const;

    std::vector<AdLoad> loads() const;
    void recordLoad(AdLoad load);

private:
    mutable std::mutex mutex_;
    std::optional<Error> failure_;
    std::vector<AdLoad> loads_;
};

}  // namespace os::kit
