#pragma once
// The dealers whose guaranteed prices the shopper unlocked ("unlockedDealers") and those whose
// unlocked-prices alert was shown ("unlockedDealersAlertShown"): dealer ids, newest first, at
// most 50 each, kept across launches in user defaults. An alert is recorded only for a dealer
// that is unlocked.
#include <string>
#include <vector>

#include "app/leads/ZVRecentIdList.h"
#include "os/base/Object.h"

class ZVUnlockedDealersCollection_C : public os::Object {
public:
    static constexpr const char* kUnlockedDealersKey = "unlockedDealers";
    static constexpr const char* kUnlockedDealersAlertKey = "unlockedDealersAlertShown";

    static os::Ref<ZVUnlockedDealersCollection_C> sharedInstance();
    ZVUnlockedDealersCollection_C();
    ~ZVUnlockedDealersCollection_C() override;

    std::vector<std::string> unlockedDealers() const { return unlocked_.ids(); }
    void setUnlockedDealers(std::vector<std::string> ids) { unlocked_.setIds(std::move(ids)); }
    std::vector<std::string> unlockedDealersAlerts() const { return alerts_.ids(); }
    void setUnlockedDealersAlerts(std::vector<std::string> ids) { alerts_.setIds(std::move(ids)); }
    const os::Ref<os::UserDefaults>& defaults() const { return defaults_; }
    std::string unlockedDealersKey() const { return kUnlockedDealersKey; }
    std::string unlockedDealersAlertKey() const { return kUnlockedDealersAlertKey; }

    void addUnlockedDealer(const std::string& dealerId) { unlocked_.add(dealerId); }
    // Nothing happens unless the dealer is unlocked.
    void registerUnlockedDealerAlert(const std::string& dealerId);
    bool isDealerUnlocked(const std::string& dealerId) const { return unlocked_.contains(dealerId); }
    bool isDealerUnlockedAlertShown(const std::string& dealerId) const { return alerts_.contains(dealerId); }

    std::string className() const override { return "ZVUnlockedDealersCollection_C"; }

private:
    const os::Ref<os::UserDefaults> defaults_;
    ZVRecentIdList unlocked_;
    ZVRecentIdList alerts_;
};
