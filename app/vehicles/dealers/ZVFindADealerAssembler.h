/*
 * Declares a stateless converter: list pages and single dealers produce new records, while ratings
 * and opening hours are written into a dealer that the caller already holds.
 */
#pragma once
// The dealer-list, single-dealer, ratings and opening-hours documents to dealer records.

#include <optional>
#include <string>

#include "app/vehicles/dealers/ZVDealerList.h"
#include "os/base/Value.h"

class ZVFindADealerAssembler : public os::Object {
public:
    static os::Ref<ZVFindADealerAssembler> sharedInstance();

    // Appends to the list and sorts it; a caller that wants only this page clears the list first.
    void updateDealerListWithDtoAndMakeIgnoreUsed(ZVDealerList& list, const os::Value& dto,
                                                  const std::optional<std::string>& make, bool ignoreUsed) const;
    // A dealer from {"dealerDetail": item}; nullptr without an item.
    os::Ref<ZVDealer> getDealerWithDealerInfo(const os::Value& dto) const;
    void updateDealerRatingForDealerWithDto(ZVDealer& dealer, const os::Value& dto) const;
    void updateDealerDetailsForDealerWithDto(ZVDealer& dealer, const os::Value& dto) const;

    std::string className() const override { return "ZVFindADealerAssembler"; }

private:
    // Shared by the list and single paths; single makes the entry's own make win.
    os::Ref<ZVDealer> dealerFromItem(const os::Value& item, const std::optional<std::string>& make,
                                     bool single) const;
};
