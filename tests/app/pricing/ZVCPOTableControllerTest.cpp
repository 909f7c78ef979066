/*
 * Drives a table controller inside a real window and checks the sections, rows and cells it
 * supplies for a vehicle's benefits. The fixture makes the controller both data source and
 * delegate of one table, so a test only sets a style, calls reloadData and lays out before reading
 * anything. The benefits travel from the list to the vehicle, and the controller reaches them from
 * the style it is given. Cells are then fetched by index path, cast to their concrete type and
 * compared by text and frame.
 */
#include <gtest/gtest.h>

#include "app/pricing/ZVCPOBenefits.h"
#include "app/pricing/screens/cells/ZVCPOTableController.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/widgets/tables/ZVVehicleSectionHeader.h"
#include "os/gfx/Image.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/TableView.h"
#include "os/ui/Window.h"

namespace {

class ZVCPOTableControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(os::Point{0, 0}, os::Size{320, 568}));
        window->makeKeyAndVisible();
        table = os::make<os::TableView>(window->bounds());
        window->addSubview(table);
        controller = os::make<ZVCPOTableController>();
        table->setDataSource(controller);
        table->setDelegate(controller);
    }
    // The benefits are set on the vehicle, while the caller gets back only the style added to it.
    // A null text becomes an absent description, which is distinct from a present one.
    os::Ref<ZVStyle> certifiedStyle(std::vector<std::pair<const char*, const char*>> benefits) {
        auto vehicle = ZVVehicle::vehicle();
        vehicle->setPublicationState(2);
        auto style = ZVStyle::styleWithTrim(nullptr);
        vehicle->addStyleWithTrimName(style, std::string("LX"));
        auto list = ZVCPOBenefits::cpoBenefits();
        for (auto [id, text] : benefits)
            list->addCPOBenefit(ZVCPOBenefit::cpoBenefitWithIdDescription(std::string(id),
                                                                          text ? std::optional<std::string>(text) : std::nullopt));
        vehicle->setCpoBenefits(list);
        vehicles.push_back(vehicle);
        return style;
    }

    // Holds on to the vehicles built by certifiedStyle until the test ends, because the test
    // itself receives only the style.
    std::vector<os::Ref<ZVVehicle>> vehicles;
    os::Ref<os::Window> window;
    os::Ref<os::TableView> table;
    os::Ref<ZVCPOTableController> controller;
    os::testing::UIDriver driver{nullptr};
};

TEST_F(ZVCPOTableControllerTest, NoStyleNoSections) {
    table->reloadData();
    driver.layout();
    // Without a style there is no section at all, not even one holding just the heading.
    EXPECT_EQ(table->numberOfSections(), 0);
}

TEST_F(ZVCPOTableControllerTest, HeaderAndMeasuredBenefitRows) {
    controller->setStyle(certifiedStyle({{"maxMiles", "6 years or 80,000 miles from the original sale date"},
                                         {"warranty", "12-month/12,000-mile comprehensive warranty, then 7-year/"
                                                      "100,000-mile powertrain coverage from the original in-service "
                                                      "date, with a $0 deductible per visit at any franchised dealer."},
                                         {"deductible", ""}}));
    table->reloadData();
    driver.layout();
    // Section 0 holds the single heading row and section 1 one row per benefit, so three benefits
    // give rows 1 and 3.
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);

    auto header = std::dynamic_pointer_cast<ZVPricingSectionHeaderCell>(driver.cellAt(table, {0, 0}));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->sectionHeader()->label()->text(), "Summary");
    // The heading cell was handed to the table, and the controller's own reference to it must be
    // gone by then.
    EXPECT_FALSE(controller->sectionHeaderCell());
    EXPECT_TRUE(header->separator()->isHidden());
    EXPECT_EQ(header->frame().size.height, 20);

    auto first = std::dynamic_pointer_cast<ZVCPOBenefitCell>(driver.cellAt(table, {1, 0}));
    auto second = std::dynamic_pointer_cast<ZVCPOBenefitCell>(driver.cellAt(table, {1, 1}));
    auto third = std::dynamic_pointer_cast<ZVCPOBenefitCell>(driver.cellAt(table, {1, 2}));
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->titleLabel()->text(), "Maximum Age/Mileage");
    EXPECT_EQ(third->descriptionLabel()->text(), "Not Available");
    EXPECT_FALSE(controller->cpoBenefitCell());  // the outlet is emptied after each load
    // Unlike the two outlets, the cell used for measuring stays with the controller after the
    // load.
    ASSERT_TRUE(controller->sizingCell());
    // The long text wraps: its row is taller, and every text fits inside its row.
    EXPECT_GT(second->frame().size.height, first->frame().size.height);
    for (const auto& cell : {first, second, third}) {
        auto label = cell->descriptionLabel()->frame();
        // The label's bottom edge may pass the row's height by up to one point, which leaves room
        // for rounding.
        EXPECT_LE(label.origin.y + label.size.height, cell->frame().size.height + 1) << cell->titleLabel()->text();
    }
    EXPECT_TRUE(os::testing::matchesReference(driver.snapshot(), "tests/app/pricing/reference/cpo_table.png"));
}

}  // namespace
