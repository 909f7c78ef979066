#pragma once
// The VINs of the listings for which the shopper sent a dealer a lead or a text: newest first,
// at most 50, kept across launches under the user default "leadsByUser". Read once, when the
// shared instance is made; every add writes at once.
#include <string>
#include <vector>

#include "app/leads/ZVRecentIdList.h"
#include "os/base/Object.h"

class ZVInventoryLeadsCollection : public os::Object {
public:
    static constexpr const char* kUserKey = "leadsByUser";

    static os::Ref<ZVInventoryLeadsCollection> sharedInstance();
    ZVInventoryLeadsCollection();
    ~ZVInventoryLeadsCollection() override;

    std::vector<std::string> vinsWithLeads() const { return vins_.ids(); }
    // Replaces the list in memory; nothing is written until an add (or the instance goes).
    void setVinsWithLeads(std::vector<std::string> vins) { vins_.setIds(std::move(vins)); }
    const os::Ref<os::UserDefaults>& defaults() const { return defaults_; }
    std::string userKey() const { return kUserKey; }

    void addLeadForVin(const std::string& vin);
    bool isLeadSubmittedForVin(const std::string& vin) const { return vins_.contains(vin); }

    std::string className() const override { return "ZVInventoryLeadsCollection"; }

private:
    const os::Ref<os::UserDefaults> defaults_;
    ZVRecentIdList vins_;
};
