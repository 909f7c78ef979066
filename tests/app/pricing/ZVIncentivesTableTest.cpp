// The incentives table on both idioms: sections, measured rows, toggling, the lease and other
// offers, and the empty table.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/pricing/ZVIncentive.h"
#include "app/pricing/ZVIncentiveGroups.h"
#include "app/pricing/screens/incentives/ZVIncentiveCell.h"
#include "app/pricing/screens/incentives/ZVIncentiveTableViewCell.h"
#include "app/pricing/screens/incentives/ZVIncentivesSectionHeaderCell.h"
#include "app/pricing/screens/incentives/ZVIncentivesTableController.h"
#include "app/pricing/screens/incentives/ZVLeaseIncentiveCell.h"
#include "app/pricing/screens/incentives/ZVNoIncentivesCell.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/widgets/tables/ZVVehicleSectionHeader.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/gfx/TextLayout.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Label.h"
#include "os/ui/Window.h"

namespace {

// Fills in restrictions, comments and details alike, so that a test can see which of these texts a
// cell chooses to show.
os::Ref<ZVIncentive> offer(const char* name, double rebate, const char* restrictions = "Must finance with the maker.",
                           const char* comments = "Ends soon.") {
    auto i = os::make<ZVIncentive>();
    i->setName(std::string(name));
    i->setRebateAmount(rebate);
    i->setEndDate(std::string("2027-03-31"));
    i->setRestrictions(std::string(restrictions));
    i->setComments(std::string(comments));
    i->setDetails(std::string("Loyalty offer for returning owners of any model."));
    return i;
}

// The parameter chooses the idiom: true runs the test as a tablet, false as a phone. Tests set
// groups on the style, call reload() and then read the table.
class ZVIncentivesTableTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The idiom is set before the table is built and shown, so the layout is made for that
        // device from the start.
        if (GetParam()) os::Device::currentDevice()->setUserInterfaceIdiom(os::UserInterfaceIdiom::Pad);
        const double w = GetParam() ? 768 : 375, h = GetParam() ? 1024 : 667;
        window = os::make<os::Window>(os::Rect(0, 0, w, h));
        window->setScreenScale(2);
        table = os::make<os::TableView>(window->bounds());
        window->addSubview(table);
        window->makeKeyAndVisible();
        controller->setActivity(spinner);
        table->setDataSource(controller);
        table->setDelegate(controller);
        ui = std::make_unique<os::testing::UIDriver>(window);
    }
    // The device object is shared by the whole process, so it is put back to phone, or later tests
    // would run as a tablet.
    void TearDown() override { os::Device::currentDevice()->setUserInterfaceIdiom(os::UserInterfaceIdiom::Phone); }
    // Fills group types 0, 2 and 4 and leaves out the numbers between them. The table shows only
    // groups that have offers, so these become sections 0, 1 and 2.
    void withGroups() {
        auto groups = ZVIncentiveGroups::incentiveGroups();
        groups->addIncentiveForGroupType(offer("Cash A", 1000), 0);
        groups->addIncentiveForGroupType(offer("Cash B", 500), 0);
        auto lease = os::make<ZVIncentive>();
        lease->setName(std::string("Lease special"));
        lease->setMonthlyPayment(289);
        lease->setTermMonths(36);
        lease->setLeaseCapReduction(1999);
        lease->setSecurityDeposit(0);
        lease->setAnnualMileage(12000);
        lease->setRestrictions(std::string("Well-qualified lessees."));
        lease->setComments(std::string("Plus tax and title."));
        groups->addIncentiveForGroupType(lease, 2);  // no lease cash
        for (const char* name : {"Loyalty", "Conquest", "Military", "College"})
            groups->addIncentiveForGroupType(offer(name, 500), 4);
        style->setIncentives(groups);
        controller->setStyle(style);
    }
    void reload() {
        // The cached sizes are dropped before the reload, so rows are measured from the current
        // data and not from an earlier pass.
        controller->clearCellSizeCache();
        table->reloadData();
        ui->layout();
    }
    // Each idiom has its own reference image, told apart by the suffix.
    void snapshot(const std::string& name) {
        ui->layout();
        EXPECT_TRUE(os::testing::matchesReference(
            ui->snapshot(), "tests/app/pricing/reference/" + name + (GetParam() ? "_pad.png" : "_phone.png")));
    }

    os::Ref<os::Window> window;
    os::Ref<os::TableView> table;
    os::Ref<ZVIncentivesTableController> controller = os::make<ZVIncentivesTableController>();
    os::Ref<os::ActivityIndicatorView> spinner = os::make<os::ActivityIndicatorView>();
    os::Ref<ZVStyle> style = ZVStyle::styleWithTrim(nullptr);
    std::unique_ptr<os::testing::UIDriver> ui;
};

TEST_P(ZVIncentivesTableTest, GroupsRowsSeparatorsAndNoSectionsWhileSpinning) {
    withGroups();
    // While the spinner runs the table reports no sections, even though the offers are already
    // set; it takes a reload after the spinner stops to bring them in.
    spinner->startAnimating();
    reload();
    EXPECT_EQ(table->numberOfSections(), 0);
    spinner->stopAnimating();
    reload();
    ASSERT_EQ(table->numberOfSections(), 3);
    // Each section counts its heading as row 0, so two offers make 3 rows, one makes 2 and four
    // make 5.
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    EXPECT_EQ(table->numberOfRowsInSection(2), 5);
    auto header = std::dynamic_pointer_cast<ZVIncentivesSectionHeaderCell>(ui->cellAt(table, {0, 0}));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->sectionHeader()->label()->text(), "Customer Rebates");
    auto first = std::dynamic_pointer_cast<ZVIncentiveCell>(ui->cellAt(table, {0, 1}));
    auto last = std::dynamic_pointer_cast<ZVIncentiveCell>(ui->cellAt(table, {0, 2}));
    ASSERT_TRUE(first && last);
    EXPECT_FALSE(first->separator()->isHidden());
    // Separators stand between offers, so the last offer of a section has none.
    EXPECT_TRUE(last->separator()->isHidden());
    // The title is built from the rebate amount and the kind of offer, not from the name "Cash A".
    EXPECT_EQ(first->title()->text(), "$1,000 Customer Cash");
    EXPECT_EQ(first->expirationDate()->text(), "Mar 31, 2027");
    EXPECT_TRUE(first->restrictions()->isHidden());
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).size.height, 25);
    snapshot("incentives_collapsed");
}

TEST_P(ZVIncentivesTableTest, OpeningMeasuresAgainAndOtherOffersShowDetails) {
    withGroups();
    reload();
    const os::IndexPath cash{0, 1};
    // Kept as the reference for both later checks: the open row must be taller, and the closed row
    // must return to exactly this height.
    const double collapsed = table->rectForRowAtIndexPath(cash).size.height;
    ASSERT_TRUE(ui->selectRow(table, cash));
    // Moves the clock on by half a second so that the row's opening animation is over before its
    // height is read.
    ui->advance(0.5);
    ui->layout();
    const double open = table->rectForRowAtIndexPath(cash).size.height;
    EXPECT_GT(open, collapsed);
    auto cell = std::dynamic_pointer_cast<ZVIncentiveCell>(table->cellForRowAtIndexPath(cash));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->restrictions()->isHidden());
    EXPECT_EQ(cell->commentsLabel()->text(), "Comments:");
    EXPECT_EQ(cell->comments()->text(), "Ends soon.");
    // Every text of the open row lies inside it, and the title is not cut.
    EXPECT_GE(cell->title()->frame().size.width, os::sizeWithFont(cell->title()->text(), cell->title()->font()).width);
    // The comments are checked against the height the table gave the row, so a measurement that
    // left them out would fail here.
    auto c = cell->comments()->frame();
    EXPECT_LE(c.origin.y + c.size.height, open);
    ASSERT_TRUE(ui->selectRow(table, cash));
    ui->advance(0.5);
    EXPECT_EQ(table->rectForRowAtIndexPath(cash).size.height, collapsed);

    // Row 0 is the heading, so this is the first offer of the third section, "Loyalty".
    ASSERT_TRUE(ui->selectRow(table, {2, 1}));
    ui->advance(0.5);
    ui->layout();
    auto loyalty = std::dynamic_pointer_cast<ZVIncentiveCell>(table->cellForRowAtIndexPath({2, 1}));
    ASSERT_TRUE(loyalty);
    // Offers of this group show their details where cash offers show comments. Their restrictions
    // stay hidden even in the open row, although offer() set them.
    EXPECT_EQ(loyalty->commentsLabel()->text(), "Details:");
    EXPECT_EQ(loyalty->comments()->text(), "Loyalty offer for returning owners of any model.");
    EXPECT_TRUE(loyalty->restrictions()->isHidden());
    // The open state is kept on the offer itself and not in the cell, so it does not depend on
    // which cell displays the row.
    EXPECT_TRUE(controller->incentiveForRowAtIndexPath({2, 1})->isOpen());
    snapshot("incentives_other_open");
}

TEST_P(ZVIncentivesTableTest, ALeaseWithoutLeaseCashShowsAZeroPrice) {
    withGroups();
    reload();
    ASSERT_TRUE(ui->selectRow(table, {1, 1}));
    ui->advance(0.5);
    ui->layout();
    auto lease = std::dynamic_pointer_cast<ZVLeaseIncentiveCell>(table->cellForRowAtIndexPath({1, 1}));
    ASSERT_TRUE(lease);
    // A lease takes its title from the monthly payment and the term instead of a rebate amount.
    EXPECT_EQ(lease->title()->text(), "$289 for 36 Months");
    // The reduction of 1999 set on the lease is what the down payment line shows.
    EXPECT_EQ(lease->downPaymentValueLabel()->text(), "$1,999");
    // Lease cash was never set on this offer, and the row shows it as $0 instead of leaving it
    // blank.
    EXPECT_EQ(lease->leaseCashValueLabel()->text(), "$0");
    EXPECT_EQ(lease->annualMileageValueLabel()->text(), "12,000");
    EXPECT_FALSE(lease->downPaymentLabel()->isHidden());
    snapshot("incentives_lease_open");
}

TEST_P(ZVIncentivesTableTest, NoIncentivesFillTheTableOnThePhoneOnly) {
    // An empty set of groups is not the same as no style: the table still has one section.
    style->setIncentives(ZVIncentiveGroups::incentiveGroups());
    controller->setStyle(style);
    reload();
    ASSERT_EQ(table->numberOfSections(), 1);
    if (GetParam()) {
        // On the tablet that section has no rows, so there is no cell to fetch and no snapshot to
        // take.
        EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    } else {
        ASSERT_EQ(table->numberOfRowsInSection(0), 1);
        // The single row is as tall as the table, so its message fills the visible area.
        EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).size.height, table->bounds().size.height);
        EXPECT_TRUE(std::dynamic_pointer_cast<ZVNoIncentivesCell>(ui->cellAt(table, {0, 0})));
        snapshot("incentives_none");
    }
}

// Runs each test once per idiom and names the runs Phone and Tablet instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Idioms, ZVIncentivesTableTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Tablet") : std::string("Phone"); });

// Measures the cell by itself, without a table. At a width of 375 the 400 characters cannot fit on
// one line, so the height has to grow when the detail text is set.
TEST(ZVIncentiveTableViewCellTest, GrowsWithItsTexts) {
    auto cell = ZVIncentiveTableViewCell::cell();
    cell->titleLabel()->setText("$1,000 Customer Cash");
    const double one = cell->heightForWidth(375);
    cell->additionalDetailLabel()->setText(std::string(400, 'x'));
    EXPECT_GT(cell->heightForWidth(375), one);
}

}  // namespace
