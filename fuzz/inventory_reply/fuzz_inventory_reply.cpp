// Reads arbitrary bytes as every inventory reply and stored listing document: the v1 grouped,
// dealer and facet replies, the SecondGo listing and partial-items replies, the older listing
// pages and counts, and the saved listings (each read back after writing). Nothing may crash,
// and a saved listing must come back with the VIN it was written with.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/inventory/ZVGroupedInventoryService.h"
#include "app/inventory/ZVGroupedStyleInventoryAssembler.h"
#include "app/inventory/ZVSecondGoInventoryAssembler.h"
#include "app/vehicles/listings/ZVVehicleInventoryAssembler.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/json/JSONReader.h"

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_inventory_reply: %s\n", what);
    std::abort();
}

void savedRoundTrip(const std::vector<os::Ref<ZVVehicleInventory>>& listings) {
    const auto& assembler = *ZVVehicleInventoryAssembler::sharedInstance();
    os::Value written(assembler.writeVehicleInventories(listings));
    auto back = assembler.createVehicleInventories(&written);
    check(back.size() == listings.size(), "saved listings lost on the way back");
    for (std::size_t i = 0; i < back.size(); ++i) check(back[i]->vin == listings[i]->vin, "a saved VIN changed");
    assembler.buildInventoryItemsJson(listings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto read = os::JSONReader::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.ok()) return 0;
    const os::Value& reply = read.value();

    ZVGroupedStyleInventoryAssembler grouped;
    auto groups = grouped.assembleGroupedDealerList(reply);
    ZVGroupedInventoryService::flatten(*groups);
    grouped.assembleInventoryList(reply);
    grouped.assembleFacets(reply);

    ZVSecondGoInventoryAssembler secondGo;
    secondGo.assembleSecondGoInventoryList(reply);
    ZVFacetDictionary facets;
    secondGo.assembleSecondGoFacets(reply, 2015, facets);
    secondGo.assembleSecondGoFacets(reply, std::nullopt, facets);

    const auto& older = *ZVVehicleInventoryAssembler::sharedInstance();
    auto page = older.inventoryListWithDictionary(reply);
    older.inventoryListCountsOnlyWithDictionary(reply);
    savedRoundTrip(page->listings());
    savedRoundTrip(older.createVehicleInventories(&reply));
    return 0;
}
