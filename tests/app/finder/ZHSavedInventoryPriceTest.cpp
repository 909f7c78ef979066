// The saved list's sort price: the MSRP text of a "NEW" listing, else the listed price, read in
// the fixed data locale whatever the device's, unreadable or missing as 0.
#include <gtest/gtest.h>

#include "app/finder/saved/ZHSavedInventoryDetailController_old.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/media/ZCPhotoAsset.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "os/base/Singleton.h"
#include "os/text/Locale.h"

namespace {

// Every row runs under three device locales. German and French write the decimal mark as a comma,
// so a reader that followed the device would risk misreading "21900.50", which must come back as
// 21900.5 under all three.
TEST(ZHSavedInventoryPriceTest, PriceTextByTypeInTheDataLocale) {
    os::resetAllSingletons();
    struct Case {
        const char* what;
        std::optional<std::string> type, msrp, price;
        double expected;
    };
    // Rows that set both prices give them different values, so reading the wrong field shows up as
    // a wrong number. "new without an MSRP" expects 0 although 29000 is listed: a "NEW" listing
    // does not fall back to the listed price.
    const Case cases[] = {
        {"new: the MSRP", "NEW", "31000", "29000", 31000},
        {"new in lower case: the listed price", "new", "10000", "33000", 33000},
        {"used: the listed price", "USED", "40000", "18500", 18500},
        {"certified with cents", "CPO", std::nullopt, "21900.50", 21900.5},
        {"unreadable", "USED", "1", "call for price", 0},
        {"empty", "USED", "1", "", 0},
        {"missing", "CPO", "1", std::nullopt, 0},
        {"new without an MSRP", "NEW", std::nullopt, "29000", 0},
        {"no type", std::nullopt, "31000", "29000", 29000},
    };
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        os::Locale::setCurrent(os::Locale(locale));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + locale);
            auto l = os::make<ZVVehicleInventory>();
            l->setInventoryType(c.type);
            l->setMsrpPrice(c.msrp);
            l->setInventoryPrice(c.price);
            EXPECT_DOUBLE_EQ(ZHSavedInventoryDetailController_old::sortPrice(*l), c.expected);
        }
    }
    // The current locale outlives the test, so without this later tests in the process would run
    // under fr_FR.
    os::Locale::resetCurrent();
}

TEST(ZHSavedInventoryPriceTest, PhotoAssetsCarryEachPhotosPathsAndWidths) {
    os::resetAllSingletons();
    auto listing = os::make<ZVVehicleInventory>();
    // A listing whose photos were never set must give an empty list.
    EXPECT_TRUE(ZHSavedInventoryDetailController_old::convertInventoryPhotosToFlipperAssets(*listing).empty());
    auto media = os::make<ZVVehicleMedia>();
    // Both paths belong to one media object, so they make one asset with two sizes, not two
    // assets.
    media->addPaths({"/photos/n991001_1_300.jpg", "/photos/n991001_1_1280.jpg"});
    auto roll = os::make<ZVVehicleMediaList>();
    roll->addVehiclePhoto(media);
    listing->photos = roll;
    auto assets = ZHSavedInventoryDetailController_old::convertInventoryPhotosToFlipperAssets(*listing);
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0]->assetPaths(), media->assetPaths());
    EXPECT_EQ(assets[0]->assetWidths(), media->assetWidths());
}

}  // namespace
