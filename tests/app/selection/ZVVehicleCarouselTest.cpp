/*
 * Checks the row of vehicle cards and the controller behind it. The fixture places a carousel and
 * an index label in a window, wires them to the controller, and prepares three vehicles that
 * differ in state, price and mileage. Tests hand the list to the controller, choose the current
 * vehicle, lay the carousel out so that its cards exist, and then read the labels. Page changes
 * are checked at both outlets, the delegate and the notification center.
 */
#include <vector>

#include "SelectionTestSupport.h"
#include "app/selection/ZVVehicleCarouselController.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "os/base/NotificationCenter.h"

using namespace selectiontest;

namespace {

// Records the vehicles in the order in which the controller reports them.
class Host : public ZVVehicleCarouselDelegate {
public:
    std::vector<os::Ref<ZVVehicle>> changed;
    void didChangeVehicle(const os::Ref<ZVVehicle>& v) override { changed.push_back(v); }
};

class VehicleCarouselTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        carousel = os::make<ZCCarouselView>(os::Rect(0, 64, 320, 112));
        window->addSubview(carousel);
        indexLabel = os::make<os::Label>(os::Rect(0, 180, 100, 20));
        window->addSubview(indexLabel);
        controller = ZVVehicleCarouselController::create();
        controller->setVehicleCarousel(carousel);
        controller->setVehicleIndexLabel(indexLabel);
        controller->setDelegate(host);
        controller->awakeFromNib();
        // The numbers after each style name are price, city and highway mileage, with 0 for a
        // missing value. The second vehicle is used and the third certified, and between them they
        // lack one mileage and both.
        vehicles = {vehicleWith({{"LX", 1, "LX", 24000, 22, 30}}),
                    vehicleWith({{"LX", 2, "LX", 0, 0, 31}}, "Corvan", "Tessa", 1),
                    vehicleWith({{"LX", 3, "LX", 30000, 0, 0}}, "Corvan", "Brisk", 2)};
    }
    // Gives null when the tile is not visible or is not a vehicle card. The pointer does not own
    // the card, so it is good only while the carousel keeps the tile.
    ZVVehicleCardView* card(int index) {
        return dynamic_cast<ZVVehicleCardView*>(carousel->visibleTileWithIndex(index).get());
    }
    os::Ref<ZCCarouselView> carousel;
    os::Ref<os::Label> indexLabel;
    os::Ref<ZVVehicleCarouselController> controller;
    std::shared_ptr<Host> host = std::make_shared<Host>();
    std::vector<os::Ref<ZVVehicle>> vehicles;
};

TEST_F(VehicleCarouselTest, AwakeSwitchesScrollingOffAndTakesTheCardImageSize) {
    EXPECT_FALSE(carousel->isPagingEnabled());
    EXPECT_FALSE(carousel->isScrollEnabled());
    EXPECT_EQ(carousel->accessibilityLabel(), "Vehicle Carousel");
    EXPECT_EQ(controller->vehicleCardNibName(), "ZVMenuVehicleCardView");
    EXPECT_GT(controller->imageSize().width, 0);
}

TEST_F(VehicleCarouselTest, CardsShowNamePriceAndFuelEconomy) {
    controller->setVehicles(vehicles);
    controller->setCurrentVehicle(vehicles[0]);
    // Cards are looked up among the visible tiles, so the carousel must be laid out before card()
    // is asked for one.
    carousel->layoutIfNeeded();
    auto* newCard = card(0);
    ASSERT_TRUE(newCard);
    EXPECT_EQ(newCard->nameLabel()->text(), "Aurelia Varo Sedan");
    EXPECT_EQ(newCard->publicationStateLabel()->text(), "2025 New");
    EXPECT_EQ(newCard->MSRPLabel()->text(), "$24,000");
    EXPECT_FALSE(newCard->fromLabel()->isHidden());
    EXPECT_EQ(newCard->mpgLabel()->attributedText().string(), "22city / 30hwy mpg");
    // The label counts from one: index 0 of three vehicles reads "1/3".
    EXPECT_EQ(indexLabel->text(), "1/3");

    // A used vehicle without a used price, and a certified one: no price, no "From".
    struct Case { int index; const char* mpg; } cases[] = {{1, "N/A" "city / 31hwy mpg"}, {2, "MPG Not Available"}};
    // With city 0 and highway 31 the missing half reads "N/A"; with both at 0 a single sentence
    // replaces the line.
    for (const auto& c : cases) {
        auto filled = os::make<ZVVehicleCardView>(os::Rect(0, 0, 320, 112));
        auto from = os::make<os::Label>(), msrp = os::make<os::Label>();
        filled->addSubview(from);
        filled->addSubview(msrp);
        filled->setFromLabel(from);
        filled->setMSRPLabel(msrp);
        filled->setMpgLabel(os::make<os::Label>());
        // Takes the used price away. The third vehicle still has an MSRP of 30000, which must not
        // appear for a certified car.
        vehicles[c.index]->defaultStyle()->setUsedGrp(0);
        filled->setVehicle(vehicles[c.index]);
        EXPECT_EQ(msrp->text(), "") << c.index;
        EXPECT_TRUE(from->isHidden()) << c.index;
        auto& mpg = filled->mpgLabel();
        // The mileage may be set as attributed or as plain text, so the check reads whichever the
        // label holds.
        EXPECT_EQ(mpg->hasAttributedText() ? mpg->attributedText().string() : mpg->text(), c.mpg) << c.index;
    }
}

TEST_F(VehicleCarouselTest, LongNamesDropToTheSmallerFontForGood) {
    controller->setVehicles({vehicleWith({{"LX", 1, "LX", 24000}}, "Aurelia", "Varo Grand Touring Long Wheelbase Signature Edition")});
    controller->setCurrentVehicle(controller->vehicles()[0]);
    carousel->layoutIfNeeded();
    auto* c = card(0);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->nameLabel()->font().pointSize(), 13);
    EXPECT_GT(c->nameLabel()->frame().size.height, 40);  // takes the measured height
}

TEST_F(VehicleCarouselTest, PageChangeTellsTheHostAndPostsBothNotifications) {
    controller->setVehicles(vehicles);
    controller->setCurrentVehicle(vehicles[0]);
    std::vector<std::string> posted;
    auto center = os::NotificationCenter::defaultCenter();
    // The blocks write to a local vector while the notification center is shared, so both
    // observers are removed before the test ends.
    auto a = center->addObserverForName("VehicleChanged", nullptr, nullptr, [&](const os::Notification& n) {
        posted.push_back("changed " + std::to_string(n.userInfo.get("VehicleKey").integerValue()));
    });
    auto b = center->addObserverForName("VehicleChangedPubState", nullptr, nullptr, [&](const os::Notification& n) {
        posted.push_back("state " + n.userInfo.get("isNew").stringValue());
    });
    // Calls the carousel's callback directly, so no scrolling or animation is involved.
    controller->carouselDidChangePage(*carousel, 1);
    // Switching notifications off silences "VehicleChanged" alone. The second page change adds
    // "state 1" but no "changed 0", and the host still hears of both changes.
    controller->setPostNotifications(false);
    controller->carouselDidChangePage(*carousel, 0);
    center->removeObserver(a);
    center->removeObserver(b);
    EXPECT_EQ(posted, (std::vector<std::string>{"changed 1", "state 0", "state 1"}));
    ASSERT_EQ(host->changed.size(), 2u);
    EXPECT_EQ(host->changed[0], vehicles[1]);
    EXPECT_EQ(indexLabel->text(), "1/3");
}

TEST_F(VehicleCarouselTest, StyleChangeOnlyRefreshesTheFuelEconomyLine) {
    auto v = vehicleWith({{"LX", 1, "LX", 24000, 22, 30}, {"EX", 2, "EX", 28000, 19, 27}});
    controller->setVehicles({v});
    controller->setCurrentVehicle(v);
    carousel->layoutIfNeeded();
    auto* c = card(0);
    ASSERT_TRUE(c);
    // The style is set on the vehicle first, because didChangeStyle takes no argument and the card
    // has to read the new values from there.
    v->setSelectedStyle(v->styleAtIndexPath(1, 0));
    controller->didChangeStyle();
    EXPECT_EQ(c->mpgLabel()->attributedText().string(), "19city / 27hwy mpg");
    // The selected EX costs 28000, so an unchanged $24,000 shows that the price was not refilled.
    EXPECT_EQ(c->MSRPLabel()->text(), "$24,000");  // still the default style's
}

TEST_F(VehicleCarouselTest, AVehicleNotInTheListLeavesTheCarouselAndEmptiesTheLabel) {
    controller->setVehicles(vehicles);
    controller->setCurrentVehicle(vehicles[2]);
    EXPECT_EQ(indexLabel->text(), "3/3");
    int index = carousel->index();
    // This vehicle was never in the list, so it has no position to show: the label is emptied and
    // the carousel stays where it was.
    controller->setCurrentVehicle(vehicleWith({{"LX", 9, "LX", 1}}, "Other", "Car"));
    EXPECT_EQ(indexLabel->text(), "");
    EXPECT_EQ(carousel->index(), index);
}

TEST_F(VehicleCarouselTest, AReusedCardIgnoresTheLatePhotoOfItsOldIndex) {
    controller->setVehicles(vehicles);
    carousel->layoutIfNeeded();
    auto tile = controller->carouselTileForIndex(*carousel, 0);
    auto c = os::cast<ZVVehicleCardView>(tile);
    ASSERT_TRUE(c);
    // Reuse must drop both the image and the vehicle, or the old card's content would show under
    // the next one.
    c->prepareForReuse();
    EXPECT_EQ(c->image(), nullptr);
    EXPECT_EQ(c->vehicle(), nullptr);
    c->setVehicle(vehicles[1]);
    c->setIndex(1);
    // Lets work still queued for index 0 run after the card has moved on to index 1. The vehicle
    // and index set just above must survive it.
    os::testing::runUntilIdle();
    EXPECT_EQ(c->vehicle(), vehicles[1]);
    EXPECT_EQ(c->index(), 1u);
}

}  // namespace
