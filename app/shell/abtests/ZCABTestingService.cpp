/*
 * Decides at construction which tests this device takes part in, then answers recipe queries from
 * that map. Routing changes the recipe inside the shared ZCABTest objects, so later queries see it
 * without the map being replaced.
 */
#include "app/shell/abtests/ZCABTestingService.h"

#include "app/core/ZCLocked.h"
#include "app/core/ZCSessionManager.h"
#include "app/shell/abtests/ABTestConstants.h"
#include "os/base/Singleton.h"
#include "os/storage/UserDefaults.h"

using C = ABTestConstants;

os::Ref<ZCABTestingService> ZCABTestingService::sharedInstance() { return os::sharedSingleton<ZCABTestingService>(); }

ZCABTestingService::ZCABTestingService()
    : ZCABTestingService(os::UserDefaults::standardUserDefaults(), -1) {}

ZCABTestingService::ZCABTestingService(const os::Ref<os::UserDefaults>& defaults, std::int64_t sessionCount) {
    tests_[C::CampaignPriceUnlock] =
        ZCABTest::create(C::CampaignPriceUnlock, {C::PriceUnlockRecipeA, C::PriceUnlockRecipeB});
    bool adFree = defaults->boolForKey(kAdFreeUserBucketKey);
    if (!adFree) {
        // The session manager is asked only here, when the flag is unset and the caller gave no
        // count. A count of 3 enrols the user and 4 does not; once the flag is stored, the count
        // no longer matters.
        if (sessionCount < 0) sessionCount = ZCSessionManager::sharedInstance()->sessionCount();
        adFree = sessionCount <= 3;
    }
    if (adFree) {
        tests_[C::CampaignAdFree] = ZCABTest::create(C::CampaignAdFree, {C::AdFreeRecipeAdFree, C::AdFreeRecipeMoreAds});
        defaults->setBoolForKey(true, kAdFreeUserBucketKey);
        defaults->synchronize();
    }
    tests_[C::CampaignInAppMessaging] = ZCABTest::create(C::CampaignInAppMessaging, {C::InAppMessagingRecipe});
}

ZCABTestingService::Tests ZCABTestingService::abTests() const { return zclocked::read(mutex_, tests_); }

void ZCABTestingService::setAbTests(Tests tests) { zclocked::write(mutex_, tests_, std::move(tests)); }

bool ZCABTestingService::abTestRecipe(const std::string& campaign, const std::string& recipe) const {
    os::Ref<ZCABTest> test;
    {
        // The lock covers only the map look-up. The copied reference keeps the test alive if
        // setAbTests() swaps the map before the recipe is read.
        std::lock_guard lock(mutex_);
        auto it = tests_.find(campaign);
        if (it == tests_.end()) return false;
        test = it->second;
    }
    return test && test->assignedRecipe() == recipe;
}
