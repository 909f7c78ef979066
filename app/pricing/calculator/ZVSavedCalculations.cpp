/*
 * Keeps the loan and lease last entered for each listing in one dictionary in the user defaults.
 * Saving archives both records and rewrites the dictionary; loading looks up the listing and
 * unarchives both. The two records form a pair: neither is written or returned without the other.
 */
#include "app/pricing/calculator/ZVSavedCalculations.h"

#include "os/base/Log.h"
#include "os/storage/UserDefaults.h"

bool ZVSavedCalculations::saveForInventoryId(const std::string& inventoryId, const os::Ref<ZVLoan>& loan,
                                             const os::Ref<ZVLease>& lease) {
    if (!loan || !lease) return false;
    auto defaults = os::UserDefaults::standardUserDefaults();
    // The whole dictionary is written back below, so the entries of other listings have to be read
    // first or they would be lost.
    os::Dictionary saved = defaults->dictionaryForKey(kDefaultsKey).value_or(os::Dictionary{});
    auto loanData = loan->archivedData();
    auto leaseData = lease->archivedData();
    // Checked before anything is changed, so a record that can't be archived leaves the earlier
    // entry as it was.
    if (!loanData || !leaseData) return false;
    os::log(os::LogLevel::Debug, "Saved loan " + loan->description());
    saved.set(inventoryId, os::Value(os::Dictionary{{kLoanKey, os::Value(std::move(*loanData))},
                                                    {kLeaseKey, os::Value(std::move(*leaseData))}}));
    defaults->setObjectForKey(os::Value(std::move(saved)), kDefaultsKey);
    defaults->synchronize();
    return true;
}

std::optional<ZVSavedCalculations::Entry> ZVSavedCalculations::entryForInventoryId(const std::string& inventoryId) {
    auto saved = os::UserDefaults::standardUserDefaults()->objectForKey(kDefaultsKey);
    if (!saved) return std::nullopt;
    return entryInDictionary(*saved, inventoryId);
}

std::optional<ZVSavedCalculations::Entry> ZVSavedCalculations::entryInDictionary(const os::Value& saved,
                                                                                const std::string& inventoryId) {
    // A saved value of another kind is treated like a listing without an entry.
    const os::Value* entry = saved.isDictionary() ? saved.find(inventoryId) : nullptr;
    if (!entry || !entry->isDictionary()) return std::nullopt;
    const os::Value* loan = entry->find(kLoanKey);
    const os::Value* lease = entry->find(kLeaseKey);
    // Entries that lack a record, or hold something other than data under its key, are dropped
    // without a log line; the warning below is for data that fails to unarchive.
    if (!loan || !lease || !loan->data() || !lease->data()) return std::nullopt;
    Entry out{ZVLoan::unarchive(*loan->data()), ZVLease::unarchive(*lease->data())};
    // One damaged record discards the pair, even if the other was read. With both damaged, the
    // message names the loan.
    if (!out.loan || !out.lease) {
        // The unarchiver's line says only that an archive is damaged: this one says which.
        os::log(os::LogLevel::Warn, std::string("ZVSavedCalculations: the saved ") + (out.loan ? "lease" : "loan") +
                                        " of listing " + inventoryId + " in the user defaults (" + kDefaultsKey +
                                        ") is damaged; it is not used");
        return std::nullopt;
    }
    // Both references are non-null from here on, so callers need not check them.
    return out;
}
