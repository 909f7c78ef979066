#pragma once
// The user default "SavedCalculations": per listing id, the keyed archives of the loan and lease
// last entered for it ({"Loan": data, "Lease": data}). Entries are replaced whole, never removed.

#include <optional>
#include <string>

#include "app/pricing/calculator/ZVLease.h"
#include "app/pricing/calculator/ZVLoan.h"

class ZVSavedCalculations {
public:
    static constexpr const char* kDefaultsKey = "SavedCalculations";
    static constexpr const char* kLoanKey = "Loan";
    static constexpr const char* kLeaseKey = "Lease";

    struct Entry {
        os::Ref<ZVLoan> loan;
        os::Ref<ZVLease> lease;
    };

    // Writes the entry and synchronises the defaults at once; false when a record cannot be archived.
    static bool saveForInventoryId(const std::string& inventoryId, const os::Ref<ZVLoan>& loan,
                                   const os::Ref<ZVLease>& lease);
    // The stored entry; a damaged entry (or record) reads as absent.
    static std::optional<Entry> entryForInventoryId(const std::string& inventoryId);
    // The same from a stored value (the "SavedCalculations" dictionary).
    static std::optional<Entry> entryInDictionary(const os::Value& saved, const std::string& inventoryId);
};
