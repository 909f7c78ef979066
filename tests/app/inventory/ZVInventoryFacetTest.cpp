/*
 * Checks how facets compare, how a range facet gets its name from its bounds, and how grouped
 * dealer lists are flattened into one listing list. Facets are equal by name alone, so the tests
 * compare plain and range facets directly. The flattening is a static call on hand-built groups,
 * so no server is involved.
 */
#include <gtest/gtest.h>

#include "app/inventory/ZVGroupedDealerInventoryRepository.h"
#include "app/inventory/ZVGroupedDealerList.h"
#include "app/inventory/ZVInventoryFacet.h"
#include "app/inventory/ZVInventoryRangeFacet.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"

TEST(ZVInventoryFacetTest, EqualByNameWithCaseAndCanonicalForms) {
    EXPECT_TRUE(ZVInventoryFacet("Blue", 3) == ZVInventoryFacet("Blue", 7));
    EXPECT_FALSE(ZVInventoryFacet("Blue", 3) == ZVInventoryFacet("blue", 3));
    // The first name holds the accented letter as one code point, the second as a plain e plus a
    // combining accent. Equal facets must also hash alike, or hashed containers would keep both.
    ZVInventoryFacet composed("Caf\xC3\xA9", 1), decomposed("Cafe\xCC\x81", 2);
    EXPECT_TRUE(composed == decomposed);
    EXPECT_TRUE(composed.isEqual(decomposed));
    EXPECT_EQ(composed.hash(), decomposed.hash());
}

TEST(ZVInventoryFacetTest, RangeFacetNameFollowsTheBounds) {
    EXPECT_EQ(ZVInventoryRangeFacet("range", 0, 0).name(), "0|0");
    EXPECT_EQ(ZVInventoryRangeFacet("range", -5, 10).name(), "-5|10");
    EXPECT_TRUE(ZVInventoryRangeFacet("range", 100, 200) == ZVInventoryFacet("100|200", 4));
    ZVInventoryRangeFacet range("range", 1, 2);
    EXPECT_EQ(range.count(), 0);
    // Even through the base type, setName has no effect on a range facet, because its name comes
    // from the bounds: raising the high bound from 2 to 9 turns "1|2" into "1|9".
    ZVInventoryFacet& asFacet = range;
    asFacet.setName("other");
    EXPECT_EQ(asFacet.name(), "1|2");
    range.setRangeHigh(9);
    EXPECT_EQ(asFacet.name(), "1|9");
}

TEST(ZVGroupedDealerInventoryRepositoryTest, ConvertsGroupsIntoOneListWithoutRepeatedVins) {
    auto grouped = os::make<ZVGroupedDealerList>();
    EXPECT_FALSE(ZVGroupedDealerInventoryRepository::convertGroupedInventoriesToInventoryList(nullptr));
    EXPECT_FALSE(ZVGroupedDealerInventoryRepository::convertGroupedInventoriesToInventoryList(grouped));
    grouped->groupedDealerList.emplace();
    // An absent group list and an empty one both give null rather than an empty inventory list.
    EXPECT_FALSE(ZVGroupedDealerInventoryRepository::convertGroupedInventoriesToInventoryList(grouped));

    auto listing = [](const char* vin) {
        auto l = ZVVehicleInventory::vehicleInventory();
        l->vin = vin;
        return l;
    };
    auto a = os::make<ZVGroupedDealerInventoryList>(), b = os::make<ZVGroupedDealerInventoryList>();
    a->inventoryList = {listing("V1"), listing("V2")};
    b->inventoryList = {listing("V2"), listing("V3")};
    // The null entry and the group without listings are passed over, and V2 is kept once, which
    // leaves V1, V2, V3 in group order.
    grouped->groupedDealerList = {a, nullptr, os::make<ZVGroupedDealerInventoryList>(), b};
    grouped->totalGroupedInventoryCount = 9;
    auto list = ZVGroupedDealerInventoryRepository::convertGroupedInventoriesToInventoryList(grouped);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->inventoryCount(), 3);
    EXPECT_EQ(list->listings()[2]->vin, std::optional<std::string>("V3"));
    // The grouped count of 9 is not carried over to the flat list.
    EXPECT_FALSE(list->totalInventoryCount);
}
