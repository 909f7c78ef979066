/*
 * Checks the pricing summary widgets by feeding them model objects and reading back label text,
 * visibility and pixels. The price header tests build views, vehicle, style and price together,
 * then call the controller's update and compare three text slots for each publication state. The
 * forecast test pushes ratings through one cell and reads its headline and sentence. The colour
 * chip test lays out a real window, samples points inside the chips and compares a snapshot with a
 * stored image.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/pricing/ZVPrice.h"
#include "app/pricing/screens/summary/ZVColorChip.h"
#include "app/pricing/screens/summary/ZVForecastCell.h"
#include "app/pricing/screens/summary/ZVPriceSummaryController.h"
#include "app/pricing/screens/summary/ZVPriceView.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/gfx/Image.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Label.h"
#include "os/ui/Window.h"

namespace {

// Wires a controller to three price views, a container and a spinner, and holds the vehicle as a
// member so it lives as long as the fixture.
struct Header {
    os::Ref<os::View> container = os::make<os::View>(os::Rect(0, 0, 375, 60));
    os::Ref<ZVPriceView> left = ZVPriceView::priceView(os::Rect(0, 0, 125, 40));
    os::Ref<ZVPriceView> center = ZVPriceView::priceView(os::Rect(125, 0, 125, 40));
    os::Ref<ZVPriceView> right = ZVPriceView::priceView(os::Rect(250, 0, 125, 40));
    os::Ref<os::ActivityIndicatorView> spinner = os::make<os::ActivityIndicatorView>();
    os::Ref<ZVPriceSummaryController> controller = os::make<ZVPriceSummaryController>();
    os::Ref<ZVVehicle> vehicle = ZVVehicle::vehicle();
    // Sets the outlets before the style, and completes the style with its price and vehicle before
    // the controller receives it. It does not call update(), so a test can put its own text in the
    // slots first.
    Header(std::int32_t state, const os::Ref<ZVPrice>& price) {
        for (const auto& v : {left, center, right}) container->addSubview(v);
        controller->setOutlets(left, center, right, container, spinner);
        vehicle->setPublicationState(state);
        auto style = ZVStyle::styleWithTrim(nullptr);
        style->setPrice(price);
        vehicle->addStyleWithTrimName(style, std::string("LX"));
        controller->setStyle(style);
    }
    std::vector<std::string> texts() const {
        return {left->value()->text(), center->value()->text(), right->value()->text()};
    }
};

os::Ref<ZVPrice> price() {
    auto p = ZVPrice::stylePrice();
    p->setInvoice(23100);
    p->setGrp(23950.6);
    p->setMsrp(25995);
    p->setTradeIn(0);
    p->setUsedGRPPrivate(15200);
    p->setUsedGRPRetail(0.9);
    p->setCpo(18400);
    return p;
}

using Texts = std::vector<std::string>;

TEST(ZVPriceSummaryControllerTest, SlotsByState) {
    struct Case {
        std::int32_t state;
        Texts expected;
    } cases[] = {
        {0, {"$23,100", "$23,951", "$25,995"}},
        {1, {"N/A", "$15,200", "N/A"}},  // a trade-in of 0 and a retail below $1 are no price
        {2, {"nib", "$18,400", "nib"}},  // the certified header keeps its side slots
    };
    for (const auto& c : cases) {
        Header h(c.state, price());
        // Seeding each slot with a marker separates slots that update() writes from those it
        // leaves alone: in state 2 only the centre changes, to $18,400, and both sides still read
        // nib.
        for (const auto& v : {h.left, h.center, h.right}) v->value()->setText("nib");
        h.controller->update();
        EXPECT_EQ(h.texts(), c.expected) << c.state;
    }
    // A price on which no amount was set must give N/A in all three slots, not $0 or blank.
    Header missing(0, ZVPrice::stylePrice());
    missing.controller->update();
    EXPECT_EQ(missing.texts(), (Texts{"N/A", "N/A", "N/A"}));
    // Clearing a view leaves empty text, which is distinct from the N/A shown for a missing
    // amount.
    missing.left->clear();
    EXPECT_EQ(missing.left->value()->text(), "");

    // Visibility is checked on the container handed over in setOutlets, not on the single price
    // views.
    missing.controller->hide();
    EXPECT_TRUE(missing.container->isHidden());
    missing.controller->show();
    EXPECT_FALSE(missing.container->isHidden());
    // Starting must both animate and reveal the spinner; after stopping, only its being hidden is
    // checked.
    missing.controller->startActivityAnimation();
    EXPECT_TRUE(missing.spinner->isAnimating());
    EXPECT_FALSE(missing.spinner->isHidden());
    missing.controller->stopActivityAnimation();
    EXPECT_TRUE(missing.spinner->isHidden());
}

TEST(ZVForecastViewTest, HeadlinesAndSentences) {
    auto vehicle = ZVVehicle::vehicle();
    vehicle->setYear(std::string("2024"));
    vehicle->setMake(std::string("Arvel"));
    vehicle->setModel(std::string("Torrent"));
    auto style = ZVStyle::styleWithTrim(nullptr);
    // The cell is given just the style, so the year, make and model in the Unknown sentence have
    // to be reached through this link to the vehicle. The trim name LX does not appear in that
    // sentence.
    vehicle->addStyleWithTrimName(style, std::string("LX"));
    auto cellRef = ZVForecastCell::forecastCell();
    auto& cell = *cellRef;
    struct Case {
        std::int64_t rating;
        const char *headline, *sentence;
    } cases[] = {
        {1, "Wait", "The price is forecast to decrease by 2% or more in the next 30 days."},
        {2, "Wait", "The price is forecast to decrease by 1% - 2% in the next 30 days."},
        {4, "Buy", "The price is forecast to increase by 1% - 2% in the next 30 days."},
        {5, "Buy", "The price is forecast to increase by 2% or more in the next 30 days."},
        {0, "Unknown", "The forecast of the 2024 Arvel Torrent is unknown."},
        {3, "Unknown", "The forecast of the 2024 Arvel Torrent is unknown."},
        {6, "", ""},
        {-1, "", ""},
    };
    // One cell serves all rows, so order matters: rating 6 follows a row that filled both labels,
    // and its empty strings prove that an out-of-range rating erases the earlier text.
    for (const auto& c : cases) {
        cell.setForecastForStyle(c.rating, style);
        EXPECT_EQ(cell.forecastView()->forecastLabel()->text(), c.headline) << c.rating;
        EXPECT_EQ(cell.forecastView()->forecastDetailsLabel()->text(), c.sentence) << c.rating;
    }
}

TEST(ZVColorChipTest, DrawsPrimaryAndSecondaryTriangles) {
    auto window = os::make<os::Window>(os::Rect(0, 0, 100, 60));
    window->setBackgroundColor(os::Color::white());
    auto twoTone = ZVColorChip::colorChip(os::Rect(10, 10, 40, 40));
    twoTone->setPrimaryColor(os::Color::fromHex(0xCC0000));
    twoTone->setSecondaryColor(os::Color::fromHex(0x0000CC));
    auto none = ZVColorChip::colorChip(os::Rect(55, 10, 40, 40));
    // Having no primary colour is what makes the chip show its not-available view, which stays
    // hidden on the two-tone chip.
    none->setPrimaryColor(std::nullopt);
    window->addSubview(twoTone);
    window->addSubview(none);
    window->makeKeyAndVisible();
    os::testing::UIDriver ui(window);
    ui.layout();
    EXPECT_TRUE(twoTone->notAvailable()->isHidden());
    EXPECT_FALSE(none->notAvailable()->isHidden());
    // Points are in window coordinates. The chip starts at (10, 10), so (16, 16) is (6, 6) inside
    // its 40 by 40 area and (44, 44) is (34, 34), on opposite sides of the diagonal where x + y =
    // 40.
    EXPECT_TRUE(ui.pixelAt({16, 16}).isClose(os::Color::fromHex(0xCC0000), 0.1));  // upper left: primary
    EXPECT_TRUE(ui.pixelAt({44, 44}).isClose(os::Color::fromHex(0x0000CC), 0.1));  // lower right: secondary
    EXPECT_TRUE(ui.pixelAt({60, 14}).isClose(os::Color::white(), 0.1));            // clear inside
    EXPECT_EQ(twoTone->radius(), 5);
    // The snapshot covers the whole window, so changing a frame or colour above also calls for a
    // new reference image.
    EXPECT_TRUE(os::testing::matchesReference(ui.snapshot(), "tests/app/pricing/reference/color_chips.png"));
}

}  // namespace
