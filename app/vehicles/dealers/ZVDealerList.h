#pragma once
// A page-by-page list of dealers that merges the new-car and used-car entries of one rooftop
// (same location id).

#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/vehicles/dealers/ZVDealer.h"

class ZVDealerList : public os::Object {
public:
    static constexpr long kNotFound = std::numeric_limits<long>::max();

    ZVDealerList() { dealerList_.reserve(25); }
    static os::Ref<ZVDealerList> dealerList() { return os::make<ZVDealerList>(); }

    const std::vector<os::Ref<ZVDealer>>& dealers() const { return dealerList_; }
    std::int32_t sortOrder() const { return sortOrder_; }
    void setSortOrder(std::int32_t v) { sortOrder_ = v; }
    std::int32_t totalCount() const { return totalCount_; }
    void setTotalCount(std::int32_t v) { totalCount_ = v; }
    std::int32_t currentPage() const { return currentPage_; }
    void setCurrentPage(std::int32_t v) { currentPage_ = v; }
    const std::unordered_map<ZVLocationId, os::Ref<ZVDealer>>& dealerDictionary() const { return dealerDictionary_; }

    // More to load: fewer entries received (before merging) than the total, and the last page
    // held at least one entry.
    bool moreComing() const;
    // Counts the entries of a page reply as they arrive.
    void notePageReceivedWithEntries(std::int32_t entries);

    void addDealer(const os::Ref<ZVDealer>& dealer);
    void addDealerIgoringUsed(const os::Ref<ZVDealer>& dealer);
    os::Ref<ZVDealer> dealerAtIndex(long index) const;
    long indexForDealer(const os::Ref<ZVDealer>& dealer) const;
    // Empties the list and the index and resets the page; total and sort order stay.
    void clearAllDealers();
    // The service sorts: nothing to do.
    void sortDealerList() {}

    std::string className() const override { return "ZVDealerList"; }

private:
    std::vector<os::Ref<ZVDealer>> dealerList_;
    std::int32_t sortOrder_ = 5;
    std::int32_t totalCount_ = 0;
    std::int32_t currentPage_ = 0;
    std::unordered_map<ZVLocationId, os::Ref<ZVDealer>> dealerDictionary_;
    std::int64_t entriesReceived_ = 0;
    bool pageReceived_ = false;
    bool lastPageHadEntries_ = true;
};
