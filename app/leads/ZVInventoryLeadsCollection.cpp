/*
 * Hands the storing of lead VINs to a recent-id list bound to the standard user defaults.
 */
#include "app/leads/ZVInventoryLeadsCollection.h"

#include "os/base/Singleton.h"
#include "os/storage/UserDefaults.h"

os::Ref<ZVInventoryLeadsCollection> ZVInventoryLeadsCollection::sharedInstance() {
    return os::sharedSingleton<ZVInventoryLeadsCollection>();
}

// defaults_ is declared before vins_, so it is ready when vins_ takes it.
ZVInventoryLeadsCollection::ZVInventoryLeadsCollection()
    : defaults_(os::UserDefaults::standardUserDefaults()), vins_(defaults_, kUserKey) {}

// Saves a replaced list that no add has written yet.
ZVInventoryLeadsCollection::~ZVInventoryLeadsCollection() { vins_.writeIfReplaced(); }

void ZVInventoryLeadsCollection::addLeadForVin(const std::string& vin) { vins_.add(vin); }
