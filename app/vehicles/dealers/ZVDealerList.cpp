/*
 * Collects dealers page by page, folding entries with the same location id into the first one
 * received. The vector keeps the order of arrival and the dictionary points to the same objects,
 * so a merge shows in both. Paging counts raw entries apart from the list, because merging makes
 * the list shorter than what was received.
 */
#include "app/vehicles/dealers/ZVDealerList.h"

bool ZVDealerList::moreComing() const {
    // Before any page is noted, the list size stands in for the count. Afterwards 50 entries
    // merged into 40 rooftops still finish a total of 50, and an empty page ends the loading even
    // below the total.
    if (!pageReceived_) return static_cast<std::int64_t>(dealerList_.size()) != totalCount_;
    return entriesReceived_ < totalCount_ && lastPageHadEntries_;
}

void ZVDealerList::notePageReceivedWithEntries(std::int32_t entries) {
    pageReceived_ = true;
    entriesReceived_ += entries;
    lastPageHadEntries_ = entries > 0;
}

void ZVDealerList::addDealer(const os::Ref<ZVDealer>& dealer) {
    if (!dealer) return;
    const auto& id = dealer->locationId();
    // A dealer without a location id cannot be matched, so it is appended each time.
    auto found = id ? dealerDictionary_.find(*id) : dealerDictionary_.end();
    if (found == dealerDictionary_.end()) {
        dealerList_.push_back(dealer);
        if (id) dealerDictionary_.emplace(*id, dealer);
        return;
    }
    const auto& existing = found->second;
    if (dealer->usedDealerId()) {
        existing->setUsedDealerId(dealer->usedDealerId());
        existing->setCountMatchedUsedVehicles(dealer->countMatchedUsedVehicles());
    } else {
        // A new-car entry also brings the address and position, replacing the earlier ones even
        // with none.
        existing->setDealerId(dealer->dealerId());
        existing->setCountMatchedNewVehicles(dealer->countMatchedNewVehicles());
        existing->setStreet(dealer->street());
        existing->setCityStateZipcode(dealer->cityStateZipcode());
        existing->setLatitude(dealer->latitude());
        existing->setLongitude(dealer->longitude());
    }
    existing->setPremierDealer(existing->premierDealer() || dealer->premierDealer());
    const auto& phone = existing->phoneNumber();
    const auto& incoming = dealer->phoneNumber();
    if ((!phone || *phone == "N/A") && incoming && *incoming != "N/A") existing->setPhoneNumber(incoming);
}

// Neither merges nor indexes, so a later addDealer for the same location appends a second entry.
void ZVDealerList::addDealerIgoringUsed(const os::Ref<ZVDealer>& dealer) {
    if (dealer && !dealer->usedDealerId()) dealerList_.push_back(dealer);
}

os::Ref<ZVDealer> ZVDealerList::dealerAtIndex(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= dealerList_.size()) return nullptr;
    return dealerList_[static_cast<std::size_t>(index)];
}

long ZVDealerList::indexForDealer(const os::Ref<ZVDealer>& dealer) const {
    if (!dealer) return kNotFound;
    for (std::size_t i = 0; i < dealerList_.size(); ++i)
        if (dealerList_[i]->isEqual(*dealer)) return static_cast<long>(i);
    return kNotFound;
}

void ZVDealerList::clearAllDealers() {
    dealerList_.clear();
    dealerDictionary_.clear();
    currentPage_ = 0;
    entriesReceived_ = 0;
    pageReceived_ = false;
    lastPageHadEntries_ = true;
}
