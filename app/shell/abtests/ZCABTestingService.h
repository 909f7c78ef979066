#pragma once
// The registry of A/B tests on this device: "price_unlock" and "in_app_msg_campaign" always,
// "ad_free" when the user default "AdFreeUserBucket" is YES or the session count is 3 or less
// (which then sets the flag for good). Features ask only abTestRecipe().
#include <map>
#include <mutex>
#include <string>

#include "app/shell/abtests/ZCABTest.h"
#include "os/base/Object.h"

namespace os {
class UserDefaults;
}

class ZCABTestingService : public os::Object {
public:
    static constexpr const char* kAdFreeUserBucketKey = "AdFreeUserBucket";
    using Tests = std::map<std::string, os::Ref<ZCABTest>>;

    static os::Ref<ZCABTestingService> sharedInstance();
    ZCABTestingService();  // standard defaults, the session manager's count
    // A negative count reads the session manager's count, and only when the flag is not set.
    ZCABTestingService(const os::Ref<os::UserDefaults>& defaults, std::int64_t sessionCount);

    Tests abTests() const;
    void setAbTests(Tests tests);
    // YES when a test is registered under the campaign and its assigned recipe is exactly `recipe`.
    bool abTestRecipe(const std::string& campaign, const std::string& recipe) const;

private:
    mutable std::mutex mutex_;
    Tests tests_;
};
