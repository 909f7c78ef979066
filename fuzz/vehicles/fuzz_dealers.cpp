// The dealer-list, single-dealer, ratings and opening-hours documents.
#include "app/vehicles/dealers/ZVFindADealerAssembler.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    auto assembler = ZVFindADealerAssembler::sharedInstance();
    // Each setting gets a fresh list, so dealers read in the first round can't affect the second.
    for (bool ignoreUsed : {false, true}) {
        auto list = ZVDealerList::dealerList();
        assembler->updateDealerListWithDtoAndMakeIgnoreUsed(*list, *value, std::string("Aurelia"), ignoreUsed);
        for (const auto& d : list->dealers()) {
            (void)d->formattedDistance();
            (void)d->phoneNumberURL();
            (void)d->stateCode();
            (void)d->zipCode();
            (void)d->city();
        }
        (void)list->moreComing();
    }
    auto dealer = assembler->getDealerWithDealerInfo(*value);
    // A blank dealer stands in when the input describes none, so the two updates below run for any
    // JSON.
    if (!dealer) dealer = ZVDealer::dealer();
    assembler->updateDealerRatingForDealerWithDto(*dealer, *value);
    // This works on the same dealer as the ratings update, so it also meets fields already filled
    // from the same document.
    assembler->updateDealerDetailsForDealerWithDto(*dealer, *value);
    return 0;
}
