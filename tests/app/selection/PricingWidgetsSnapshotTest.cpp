/*
 * Builds the upper part of a pricing screen by hand, with a vehicle carousel above a style bar,
 * opens the style list and compares the window with a stored image. Views come first, then the two
 * controllers are given their views, delegate and vehicle, and only then is the list presented.
 * The same vehicle goes to both, so card and picker show matching data. Text checks run before the
 * image check, so a missing row is reported by name.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SelectionTestSupport.h"
#include "app/selection/ZVStylePickerController.h"
#include "app/selection/ZVVehicleCarouselController.h"
#include "os/storage/Sandbox.h"
#include "os/testing/SnapshotCheck.h"

using namespace selectiontest;

namespace {

// One object stands in for both delegates and ignores what they report, since this test looks only
// at what is drawn.
class NoHost : public ZVStylePickerDelegate, public ZVVehicleCarouselDelegate {
public:
    void didPickStyle(const os::Ref<ZVStyle>&) override {}
    void didChangeVehicle(const os::Ref<ZVVehicle>&) override {}
};

// The pricing screen's top as its interface file lays it out: the card carousel, the style bar,
// and the content below, with the style list pulled open.
TEST_F(WindowFixture, PickerAndCardInAHostScreen) {
    auto host = std::make_shared<NoHost>();
    auto container = os::make<os::View>(window->bounds());
    container->setBackgroundColor(os::Color::withWhite(0.93));
    window->addSubview(container);
    auto carouselView = os::make<ZCCarouselView>(os::Rect(0, 20, 320, 112));
    auto indexLabel = os::make<os::Label>(os::Rect(270, 92, 44, 16));
    auto header = os::make<os::View>(os::Rect(0, 156, 320, 44));
    auto bar = os::make<ZVStyleView>(header->bounds());
    auto trim = os::make<os::Label>(os::Rect(12, 2, 296, 18));
    auto name = os::make<os::Label>(os::Rect(12, 22, 296, 18));
    bar->addSubview(trim);
    bar->addSubview(name);
    bar->setTrimLabel(trim);
    bar->setStyleLabel(name);
    // No interface file is loaded here, so the call is made by hand, after the labels it may need
    // are set.
    bar->awakeFromNib();
    header->addSubview(bar);
    // The list panel is held below the bar and grows with the header.
    auto holder = os::make<os::View>(os::Rect(0, 44, 320, 0));
    holder->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    header->addSubview(holder);
    // Starts where the header ends, 156 + 44 = 200.
    auto content = os::make<os::TableView>(os::Rect(0, 200, 320, 368));
    carouselView->addSubview(indexLabel);
    for (os::Ref<os::View> v : {os::Ref<os::View>(carouselView), os::Ref<os::View>(header),
                                os::Ref<os::View>(content)})
        container->addSubview(v);

    auto vehicle = vehicleWith({{"LX", 11, "LX 4dr Sedan", 24000, 29, 38}, {"LX", 12, "LX AWD 4dr Sedan", 26000, 27, 35},
                                {"EX", 21, "EX 4dr Sedan", 28000, 26, 34}});
    auto carousel = ZVVehicleCarouselController::create();
    carousel->setVehicleCarousel(carouselView);
    carousel->setVehicleIndexLabel(indexLabel);
    carousel->setDelegate(host);
    carousel->awakeFromNib();
    // The second vehicle is there to make the index label read "1/2".
    carousel->setVehicles({vehicle, vehicleWith({{"S", 31, "S", 18000}}, "Brenholt", "Harbor", 1)});
    carousel->setCurrentVehicle(vehicle);

    auto picker = os::make<ZVStylePickerController>();
    picker->setExpandedView(header);
    picker->setScrollView(content);
    picker->setStyleView(bar);
    picker->setContainerView(container);
    picker->setHolderView(holder);
    picker->setStayingInPlaceView(carouselView);
    picker->setDelegate(host);
    picker->viewDidLoad();
    picker->setVehicle(vehicle);
    picker->promptForStyleIfRequired();
    picker->setupView();
    picker->present();
    // Lets the opening finish, so the image isn't taken halfway.
    settle();
    os::testing::UIDriver driver(window);
    driver.layout();
    ASSERT_TRUE(picker->isPresenting());
    // The current vehicle's third style, so finding it shows that the list was filled.
    EXPECT_TRUE(driver.findByText("EX 4dr Sedan"));
    EXPECT_TRUE(driver.findByText("Aurelia Varo Sedan"));
    EXPECT_EQ(indexLabel->text(), "1/2");
    EXPECT_TRUE(os::testing::matchesReference(driver.snapshot(), "tests/app/selection/reference/pricing_widgets.png"));
}

}  // namespace
