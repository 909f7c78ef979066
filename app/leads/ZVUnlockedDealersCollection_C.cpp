/*
 * Keeps two id lists in the standard user defaults under separate keys. An add is stored at once
 * by the list itself, while lists replaced through the setters are written when the collection is
 * destroyed.
 */
#include "app/leads/ZVUnlockedDealersCollection_C.h"

#include "os/base/Singleton.h"
#include "os/storage/UserDefaults.h"

os::Ref<ZVUnlockedDealersCollection_C> ZVUnlockedDealersCollection_C::sharedInstance() {
    return os::sharedSingleton<ZVUnlockedDealersCollection_C>();
}

// defaults_ must stay declared ahead of the two lists: members are built in declaration order and
// both lists take it.
ZVUnlockedDealersCollection_C::ZVUnlockedDealersCollection_C()
    : defaults_(os::UserDefaults::standardUserDefaults()),
      unlocked_(defaults_, kUnlockedDealersKey),
      alerts_(defaults_, kUnlockedDealersAlertKey) {}

ZVUnlockedDealersCollection_C::~ZVUnlockedDealersCollection_C() {
    unlocked_.writeIfReplaced();
    alerts_.writeIfReplaced();
}

void ZVUnlockedDealersCollection_C::registerUnlockedDealerAlert(const std::string& dealerId) {
    if (!unlocked_.contains(dealerId)) return;
    alerts_.add(dealerId);
}
