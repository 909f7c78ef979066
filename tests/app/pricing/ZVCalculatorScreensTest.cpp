// The payment calculator as the drawer opens it: the container with its two forms, against the
// fixture back end's rates.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/pricing/calculator/ZVSavedCalculations.h"
#include "os/testing/LogCapture.h"
#include "app/pricing/screens/calculator/ZVBuyViewController.h"
#include "app/pricing/screens/calculator/ZVCalculatorContainerViewController.h"
#include "app/pricing/screens/calculator/ZVLeaseViewController.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "backend/testing/FixtureServer.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/AlertView.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Label.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Slider.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"
#include "tests/app/pricing/PricingTestSupport.h"

namespace {

// The request path for the rates, which tests hold to delay the reply or script to make it fail.
constexpr const char* kRatesPath = "/calculators/rest/calculator/getcalculatorresults/";

// Tests call open() first, since the container, window and driver do not exist before it. They
// then type through the driver and read the results from the container's header labels and from
// the forms.
class ZVCalculatorScreensTest : public pricingtest::BackendTest<::testing::Test> {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The scenes are registered before open() asks the storyboard for the container by its
        // identifier.
        ZVCalculatorContainerViewController::registerScene();
        ZVBuyViewController::registerScene();
        ZVLeaseViewController::registerScene();
    }
    void TearDown() override {
        // Alerts outlive the window that raised them, so one left open by a failed test is cleared
        // here before the next test counts its own.
        os::AlertView::resetAll();
        BackendTest::TearDown();
    }

    // With wait set to false it returns while the rates may still be outstanding, so a test can
    // type before they arrive. An ASSERT that fails in here ends only this helper, not the test
    // that called it.
    void open(const os::Ref<ZVVehicleInventory>& listing = nullptr, os::Ref<ZVLoan> loan = nullptr,
              os::Ref<ZVLease> lease = nullptr, bool wait = true) {
        container = std::dynamic_pointer_cast<ZVCalculatorContainerViewController>(
            os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("CalculatorContainer"));
        ASSERT_TRUE(container);
        // The listing and both records are handed over before the container goes into the window,
        // so they are in place when it first appears.
        container->setInventory(listing);
        container->setLoan(loan);
        container->setLease(lease);
        window = os::make<os::Window>(os::Rect(0, 0, 375, 667));
        window->setScreenScale(2);
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        ui = std::make_unique<os::testing::UIDriver>(window);
        // Waits for the rates reply, so that the fields are already filled when the test starts to
        // read them.
        if (wait) { ASSERT_TRUE(os::testing::waitForIdle()); }
        ui->layout();
    }
    // The buy form is controller 0 and the lease form is controller 1, in the same order as the
    // segments. The static casts rely on that order and do not check it.
    os::Ref<ZVBuyViewController> buy() { return std::static_pointer_cast<ZVBuyViewController>(container->viewControllers()[0]); }
    os::Ref<ZVLeaseViewController> lease() {
        return std::static_pointer_cast<ZVLeaseViewController>(container->viewControllers()[1]);
    }
    // Goes through a whole edit: the tap starts it, the old text is cleared so the new digits are
    // not appended to it, and giving up focus ends it. The end of the edit is what formats the
    // text and updates the payment, so "25000" reads "$25,000" afterwards.
    void enter(const os::Ref<os::TextField>& field, const std::string& text) {
        ASSERT_TRUE(field);
        ui->tap(field);
        field->setText("");
        // Typing must be accepted in full here, so texts with characters that the fields refuse
        // have to be typed without this helper.
        ASSERT_TRUE(ui->type(field, text));
        field->resignFirstResponder();
        ui->layout();
    }
    std::string segment(long i) { return container->segmentedControl()->titleForSegmentAtIndex(i).value_or(""); }
    void snapshot(const char* name) {
        ui->layout();
        EXPECT_TRUE(os::testing::matchesReference(ui->snapshot(), std::string("tests/app/pricing/reference/") + name));
    }
    // Setting the index in code does not raise the control's event, so it is sent by hand as a tap
    // would send it. The transition is finished before the labels are read.
    void selectSegment(long s) {
        container->segmentedControl()->setSelectedSegmentIndex(s);
        container->segmentedControl()->sendActionsForControlEvents(os::ControlEventValueChanged);
        ui->finishTransitions();
        ASSERT_TRUE(os::testing::waitForIdle());
        ui->layout();
    }

    os::Ref<ZVCalculatorContainerViewController> container;
    os::Ref<os::Window> window;
    // Made anew by each open(), because the driver works on the window created there.
    std::unique_ptr<os::testing::UIDriver> ui;
};

TEST_F(ZVCalculatorScreensTest, FromTheDrawerTheBuyFormPromptsAndFillsTheLocalRates) {
    open();
    auto form = buy();
    EXPECT_EQ(form->termTextField()->text(), "60");
    EXPECT_EQ(form->interestRateTextField()->text(), "4.5%");
    EXPECT_EQ(form->taxesTextField()->text(), "8.25%");
    EXPECT_FALSE(container->messageLabel()->isHidden());
    EXPECT_EQ(container->messageLabel()->text(), "Enter Vehicle Price to see your estimated finance payments.");
    EXPECT_TRUE(container->monthlyPaymentLabel()->isHidden());
    EXPECT_EQ(segment(0), "Buy");
    // The segment not being shown carries its form's monthly price, with dashes while there is
    // none. The shown segment has only its name, since its price stands in the header.
    EXPECT_EQ(segment(1), "Lease ($--/mo)");
    // Opened without a listing, the container has no vehicle to name, so its listing header stays
    // hidden.
    EXPECT_TRUE(container->inventoryHeaderView()->isHidden());
    EXPECT_TRUE(container->adView()->isHidden());
    snapshot("calculator_buy_empty.png");
}

// The figures are those of the 25000 loan at 4.5% over 60 months with 8% tax: 22000 is financed at
// 410.15 a month and costs 29608.78 in all. The labels show whole dollars, hence $410 and $29,609.
TEST_F(ZVCalculatorScreensTest, TheWorkedLoanShowsInTheHeaderAndTheOtherSegment) {
    open();
    auto form = buy();
    enter(form->vehiclePriceTextField(), "25000");
    EXPECT_EQ(form->vehiclePriceTextField()->text(), "$25,000");
    enter(form->downPaymentTextField(), "2000");
    enter(form->tradeInValueTextField(), "3000");
    // Editing starts from the bare number and ends formatted, read back as a fraction.
    ui->tap(form->interestRateTextField());
    EXPECT_EQ(form->interestRateTextField()->text(), "4.5");
    // Passes when the previous button is enabled, which it must be because price, down payment and
    // trade-in come before this field.
    EXPECT_FALSE(form->previousButton()->isEnabled() == false);
    form->interestRateTextField()->resignFirstResponder();
    enter(form->taxesTextField(), "8");
    EXPECT_EQ(form->taxesTextField()->text(), "8%");
    // The field shows 8% while the record holds 0.08, the form in which the calculation service
    // takes its rates.
    EXPECT_DOUBLE_EQ(form->loan()->salesTaxRate(), 0.08);
    EXPECT_DOUBLE_EQ(form->loan()->interestRate(), 0.045);
    EXPECT_EQ(container->monthlyPaymentLabel()->text(), "$410");
    EXPECT_EQ(container->totalCostLabel()->text(), "Estimated cost for 60 months: $29,609");
    EXPECT_TRUE(container->messageLabel()->isHidden());
    EXPECT_EQ(form->priceStringForTab(), std::optional<std::string>("$410/mo"));
    snapshot("calculator_buy_worked.png");

    selectSegment(1);
    EXPECT_EQ(segment(0), "Buy ($410/mo)");
    EXPECT_EQ(segment(1), "Lease");
    EXPECT_EQ(container->activeViewControllerIndex(), 1);
    // The delegate moves with the selection: the hidden form loses it and the shown form gains it.
    EXPECT_FALSE(form->delegate());
    EXPECT_TRUE(lease()->delegate());
    // The price typed into the buy form is not carried over, so the lease form still asks for one.
    EXPECT_EQ(container->messageLabel()->text(), "Enter Vehicle Price to see your estimated lease payments.");
    snapshot("calculator_lease_empty.png");
}

TEST_F(ZVCalculatorScreensTest, ToolbarMovesBetweenFieldsAndDoneRecalculates) {
    open();
    auto form = buy();
    ui->tap(form->vehiclePriceTextField());
    EXPECT_EQ(form->activeTextField(), form->vehiclePriceTextField());
    // The price is the first field, so there is nothing to go back to.
    EXPECT_FALSE(form->previousButton()->isEnabled());
    EXPECT_TRUE(form->nextButton()->isEnabled());
    EXPECT_EQ(form->vehiclePriceTextField()->inputAccessoryView(), form->keyboardAccessoryView());
    ASSERT_TRUE(ui->type(form->vehiclePriceTextField(), "20000"));
    form->goToNextField();
    EXPECT_EQ(form->activeTextField(), form->downPaymentTextField());
    // Moving on ends the edit of the field being left, so its text is formatted without the
    // keyboard being dismissed.
    EXPECT_EQ(form->vehiclePriceTextField()->text(), "$20,000");
    // Four steps lead from the down payment through trade-in, interest rate and term to taxes, the
    // last field.
    for (int i = 0; i < 4; ++i) form->goToNextField();
    EXPECT_EQ(form->activeTextField(), form->taxesTextField());
    EXPECT_TRUE(form->previousButton()->isEnabled());
    EXPECT_FALSE(form->nextButton()->isEnabled());
    form->goToNextField();  // nothing past the last
    EXPECT_EQ(form->activeTextField(), form->taxesTextField());
    form->goToPreviousField();
    EXPECT_EQ(form->activeTextField(), form->termTextField());
    // Dismissing ends the edit in the taxes field, leaves no field active and shows the payment in
    // the header.
    form->dismissKeyboard();
    EXPECT_FALSE(form->activeTextField());
    EXPECT_FALSE(container->monthlyPaymentLabel()->isHidden());
    EXPECT_NE(container->monthlyPaymentLabel()->text(), "$0");

    // A down payment above the price says so rather than showing a payment of $0.
    enter(form->downPaymentTextField(), "30000");
    // The taxed price is 20000 × 1.0825 = 21650, so 30000 down leaves nothing to finance. The
    // service would give 0 for that, and the header replaces the figure with a message.
    EXPECT_TRUE(container->monthlyPaymentLabel()->isHidden());
    EXPECT_FALSE(container->messageLabel()->isHidden());
    EXPECT_EQ(container->messageLabel()->text(), ZVCalculatorViewController::kPaidUpFrontMessage);
    EXPECT_EQ(form->priceStringForTab(), std::optional<std::string>("$--/mo"));
}

// The fields take what a number pad types, and figures within sane bounds (else the bound, with
// a message); the header's figures fit their labels.
TEST_F(ZVCalculatorScreensTest, FieldsTakeDigitsAndOnePointWithinBounds) {
    open();
    auto form = buy();
    // One edit of one field: the text typed, the text shown once the edit has ended, and the alert
    // expected, if there is one.
    struct Case {
        const char* field;
        const char* typed;
        const char* shown;
        const char* alert;  // nullptr: none
    };
    // Refused characters are dropped one by one and the rest is kept, so "1e3" leaves 13 and not
    // 1000. In "25000.5.5" the second point is dropped, which leaves 25000.55 and shows as
    // $25,001. A text with no digits at all, such as "four", ends as 0%.
    const Case cases[] = {
        {"Vehicle Price", "12x34", "$1,234", nullptr},
        {"Vehicle Price", "1e3", "$13", nullptr},
        {"Vehicle Price", "-500", "$500", nullptr},
        {"Vehicle Price", "25000.5.5", "$25,001", nullptr},
        {"Vehicle Price", "100000000000000000000", "$9,999,999", "Please enter an amount of $9,999,999 or less."},
        {"Down Payment", "99999999", "$9,999,999", "Please enter an amount of $9,999,999 or less."},
        {"Interest Rate", "four", "0%", nullptr},
        {"Interest Rate", "1e3", "13%", nullptr},
        {"Interest Rate", "31", "30%", "Please enter an interest rate of 30% or less."},
        {"Interest Rate", "4.25", "4.25%", nullptr},
        {"Taxes", "250", "20%", "Please enter a tax rate of 20% or less."},
        {"Term (Months)", "600", "96", "Please enter a term of 1 to 96 months."},
        {"Term (Months)", "0", "1", "Please enter a term of 1 to 96 months."},
        {"Term (Months)", "72", "72", nullptr},
    };
    // The rows share one form, so each value stays in its field for the rows after it.
    for (const Case& c : cases) {
        auto field = std::dynamic_pointer_cast<os::TextField>(ui->findByLabel(c.field));
        ASSERT_TRUE(field) << c.field;
        ui->tap(field);
        field->setText("");
        // The result is not checked, because several rows contain characters that the field turns
        // away.
        ui->type(field, c.typed);
        field->resignFirstResponder();
        ui->layout();
        EXPECT_EQ(field->text(), c.shown) << c.field << " " << c.typed;
        auto alerts = ui->alerts();
        if (c.alert) {
            // Exactly one alert is expected, so it has to be closed before the next row runs, or
            // the count there would be off.
            ASSERT_EQ(alerts.size(), 1u) << c.field << " " << c.typed;
            EXPECT_EQ(alerts[0].message, c.alert);
            ui->pressAlertButton("OK");
        } else {
            EXPECT_TRUE(alerts.empty()) << c.field << " " << c.typed;
        }
    }
    // The largest figures still fit: price and down payment at their bounds, one month at 30%.
    enter(form->downPaymentTextField(), "0");
    // The table above left the tax at 20%, so 9,999,999 becomes 11,999,998.80. One month at 30% a
    // year adds 2.5%, which makes the payment about $12,299,999.
    enter(form->vehiclePriceTextField(), "9999999");
    enter(form->interestRateTextField(), "30");
    enter(form->termTextField(), "1");
    EXPECT_FALSE(container->monthlyPaymentLabel()->isHidden());
    for (const auto& label : {container->monthlyPaymentLabel(), container->totalCostLabel()}) {
        // Measured with a width far beyond the label's own, so the result is the width the text
        // needs on one line.
        os::Size needed = label->sizeThatFits({1e6, label->frame().size.height});
        // A label that shrinks its font passes without being measured against its frame; otherwise
        // the full text has to fit.
        EXPECT_TRUE(label->adjustsFontSizeToFitWidth() || needed.width <= label->frame().size.width) << label->text();
    }
    snapshot("calculator_buy_largest.png");
}

TEST_F(ZVCalculatorScreensTest, InfoButtonsShowTheirCloseAlerts) {
    open();
    ASSERT_TRUE(ui->tapLabel("Interest Rate info"));
    auto alerts = ui->alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Interest Rate");
    EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"Close"});
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(alerts[0].message.rfind("The cost of the credit", 0), 0u);
    snapshot("calculator_info.png");
    ASSERT_TRUE(ui->pressAlertButton("Close"));
    EXPECT_TRUE(ui->alerts().empty());
}

TEST_F(ZVCalculatorScreensTest, EachRowsInfoButtonShowsItsOwnAlert) {
    open();
    // The caption plus " info" is the label by which the button is found. The alert's title is
    // listed separately because it can be shorter, as "Term" is for "Term (Months)". Only the
    // start of the message is compared, enough to tell the loan wording from the lease wording of
    // the same field.
    struct Row {
        long segment;
        const char* caption;
        const char* title;
        const char* messageStart;
    } rows[] = {
        {0, "Vehicle Price", "Vehicle Price", "The agreed-upon purchase price"},
        {0, "Down Payment", "Down Payment", "The amount of cash that you will pay"},
        {0, "Trade-In Value", "Trade-In Value", "The agreed-upon value of your currently owned"},
        {0, "Interest Rate", "Interest Rate", "The cost of the credit"},
        {0, "Term (Months)", "Term", "The length of your loan term"},
        {0, "Taxes", "Taxes", "The sales tax applied"},
        {1, "Vehicle Price", "Vehicle Price", "The agreed-upon purchase price"},
        {1, "Down Payment", "Down Payment", "The amount of cash paid up front"},
        {1, "Trade-In Value", "Trade-In Value", "The agreed-upon value of your currently owned"},
        {1, "Residual Value", "Residual Value", "The projected value"},
        {1, "Money Factor", "Money Factor", "The money factor"},
        {1, "Term (Months)", "Term", "The number of months"},
        {1, "Taxes", "Taxes", "For vehicle leases"},
    };
    // Starts at 0 because open() shows the buy form.
    long shown = 0;
    for (const auto& row : rows) {
        // Switches only when the segment changes, so the rows have to stay grouped by segment to
        // avoid needless transitions.
        if (row.segment != shown) selectSegment(shown = row.segment);
        ASSERT_TRUE(ui->tapLabel(std::string(row.caption) + " info")) << row.segment << " " << row.caption;
        auto alerts = ui->alerts();
        ASSERT_EQ(alerts.size(), 1u) << row.caption;
        EXPECT_EQ(alerts[0].title, row.title);
        EXPECT_EQ(alerts[0].message.rfind(row.messageStart, 0), 0u) << row.segment << " " << row.caption;
        // Closed within the loop so that the next row again finds exactly one alert.
        ASSERT_TRUE(ui->pressAlertButton("Close"));
    }
}

// Uses the worked lease of the service tests: 30000 with 1000 down, a residual of 55%, a factor of
// 0.00125, 36 months and 8% tax. It comes to 436.425 a month and 16711.30 in all, shown as $436
// and $16,711.
TEST_F(ZVCalculatorScreensTest, TheLeaseSliderAndFormulas) {
    open();
    selectSegment(1);
    auto form = lease();
    EXPECT_EQ(form->termTextField()->text(), "36");
    // The exact quotient is 0.001875, and the field shows it as 0.00187, not 0.00188.
    EXPECT_EQ(form->moneyFactorTextField()->text(), "0.00187");  // 4.5 / 2400 with five decimals
    EXPECT_EQ(form->taxesTextField()->text(), "8.25%");
    enter(form->vehiclePriceTextField(), "30000");
    enter(form->downPaymentTextField(), "1000");
    enter(form->moneyFactorTextField(), "0.00125");
    enter(form->taxesTextField(), "8");
    form->residualValueSlider()->setValue(0.55f);
    // Setting the slider in code raises no event, so it is sent by hand; the labels and the record
    // follow from the event.
    form->residualValueSlider()->sendActionsForControlEvents(os::ControlEventValueChanged);
    EXPECT_EQ(form->residualValuePercentLabel()->text(), "55%");
    EXPECT_EQ(form->residualValueLabel()->text(), "$16,500");
    EXPECT_EQ(container->monthlyPaymentLabel()->text(), "$436");
    EXPECT_EQ(container->totalCostLabel()->text(), "Estimated cost for 36 months: $16,711");
    snapshot("calculator_lease_worked.png");
    form->residualValueSlider()->setValue(0.6f);
    form->residualValueSlider()->sendActionsForControlEvents(os::ControlEventValueChanged);
    EXPECT_EQ(form->residualValuePercentLabel()->text(), "60%");
    // The slider holds a float, and 0.6f widened to double is about 0.60000002, too far from 0.6
    // to pass here. The form therefore has to clean the value up before storing it.
    EXPECT_DOUBLE_EQ(form->lease()->residualValuePercentage(), 0.6);
    EXPECT_EQ(form->residualValueLabel()->text(), "$18,000");
    selectSegment(0);
    // The tab price follows the last slider position. With a residual of 18000 it is 11000 / 36 +
    // 47000 × 0.00125 = 364.31, and with tax 393.45 a month.
    EXPECT_EQ(segment(1), "Lease (" + form->priceStringForTab().value_or("?") + ")");
    // A term cannot be negative: the minus sign is not taken.
    selectSegment(1);
    // Read after returning to the lease form, since the header belongs to whichever form is shown.
    std::string before = container->monthlyPaymentLabel()->text();
    ui->tap(form->termTextField());
    EXPECT_FALSE(ui->type(form->termTextField(), "-"));
    // Ending the edit would normally recalculate, so an unchanged payment shows that the refused
    // key left the term as it was.
    form->termTextField()->resignFirstResponder();
    EXPECT_EQ(container->monthlyPaymentLabel()->text(), before);
}

TEST_F(ZVCalculatorScreensTest, ALateRateFillsOnlyAnEmptyFieldAndRecalculates) {
    // The path is held before open(), because opening the screen is what asks for the rates.
    server.backend().hold(kRatesPath);
    open(nullptr, nullptr, nullptr, false);
    auto form = buy();
    enter(form->vehiclePriceTextField(), "25000");
    enter(form->interestRateTextField(), "6");  // the shopper's own rate
    EXPECT_EQ(form->taxesTextField()->text(), "");
    // With no tax yet, 25000 at 6% over 60 months is about $483. Once the 8.25% arrives, 27062.50
    // is financed and the payment is about $523, so the text has to change.
    std::string before = container->monthlyPaymentLabel()->text();
    server.backend().release(kRatesPath);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(form->interestRateTextField()->text(), "6%");
    EXPECT_EQ(form->taxesTextField()->text(), "8.25%");
    EXPECT_DOUBLE_EQ(form->loan()->salesTaxRate(), 0.0825);
    EXPECT_NE(container->monthlyPaymentLabel()->text(), before);  // recalculated with the tax
}

TEST_F(ZVCalculatorScreensTest, FailedRatesLeaveTheFieldsAlone) {
    // The failure is scripted before open() so that it meets the first request for the rates.
    server.backend().script("GET", kRatesPath, {.status = 500});
    open();
    // The fields stay blank rather than showing 0%, which would look like a real rate.
    EXPECT_EQ(buy()->interestRateTextField()->text(), "");
    EXPECT_EQ(buy()->taxesTextField()->text(), "");
    EXPECT_EQ(container->messageLabel()->text(), "Enter Vehicle Price to see your estimated finance payments.");
}

TEST_F(ZVCalculatorScreensTest, AListingsCalculationIsSavedOnLeavingAndFoundAgainAfterARelaunch) {
    auto listing = ZVVehicleInventory::vehicleInventory();
    listing->inventoryId = "L-42";
    listing->year = "2024";
    listing->make = "Arvel";
    listing->submodel = "Sedan";
    auto loan = ZVLoan::loanWithVehiclePriceInterestRateSalesTaxRate(25000, 0.045, 0.08);
    auto lease = ZVLease::leaseWithVehiclePriceMoneyFactorSalesTaxRate(25000, 0.001875, 0.08);
    // An earlier entry for the listing, and another listing's, which stays.
    ZVSavedCalculations::saveForInventoryId("L-42", ZVLoan::loan(), ZVLease::lease());
    // The price of 9 marks this entry, so the last check can tell that it was neither replaced nor
    // mixed up with the other one.
    ZVSavedCalculations::saveForInventoryId("L-7", ZVLoan::loanWithVehiclePriceInterestRateSalesTaxRate(9, 0, 0), ZVLease::lease());
    open(listing, loan, lease);
    EXPECT_FALSE(container->inventoryHeaderView()->isHidden());
    EXPECT_EQ(container->inventoryHeaderView()->frame().size.height, 37);
    // The heading joins the listing's year, make and submodel with spaces.
    EXPECT_EQ(container->makeModelYearLabel()->text(), "2024 Arvel Sedan");
    // The loan passed in is used at once, without any typing: 25000 × 1.08 = 27000 with nothing
    // down, at 4.5% over 60 months, is 503.36.
    EXPECT_EQ(container->monthlyPaymentLabel()->text(), "$503");
    snapshot("calculator_listing.png");
    enter(buy()->downPaymentTextField(), "2000");
    // Passing false for appearing runs the container through its disappearance, as leaving the
    // screen does. The save happens there, so the down payment just typed has to be part of it.
    container->beginAppearanceTransition(false, false);
    container->endAppearanceTransition();

    os::UserDefaults::resetStandardUserDefaults();  // as a relaunch reads the file again
    auto entry = ZVSavedCalculations::entryForInventoryId("L-42");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->loan->vehiclePrice(), 25000);
    // The entry saved earlier for this listing held a blank loan, so 25000 and 2000 prove that it
    // was replaced.
    EXPECT_EQ(entry->loan->downPayment(), 2000);
    EXPECT_EQ(entry->lease->vehiclePrice(), 25000);
    auto other = ZVSavedCalculations::entryForInventoryId("L-7");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->loan->vehiclePrice(), 9);
}

TEST(ZVSavedCalculationsTest, DamagedEntriesReadAsAbsent) {
    auto good = ZVLoan::loan()->archivedData();
    auto goodLease = ZVLease::lease()->archivedData();
    // One sound entry is followed by variants that each break one thing: the two archives
    // exchanged, text in place of data, an archive cut to five bytes, and a value that is no
    // dictionary. Both archives are valid in themselves, so "swapped" fails only because each sits
    // under the other's key.
    os::Value saved(os::Dictionary{
        {"ok", os::Value(os::Dictionary{{"Loan", os::Value(*good)}, {"Lease", os::Value(*goodLease)}})},
        {"swapped", os::Value(os::Dictionary{{"Loan", os::Value(*goodLease)}, {"Lease", os::Value(*good)}})},
        {"text", os::Value(os::Dictionary{{"Loan", os::Value("x")}, {"Lease", os::Value(*goodLease)}})},
        {"cut", os::Value(os::Dictionary{{"Loan", os::Value(os::Data(good->begin(), good->begin() + 5))},
                                         {"Lease", os::Value(*goodLease)}})},
        {"flat", os::Value(1)},
    });
    EXPECT_TRUE(ZVSavedCalculations::entryInDictionary(saved, "ok"));
    // "missing" is not in the dictionary at all and must read the same way as a damaged entry.
    for (const char* id : {"swapped", "text", "cut", "flat", "missing"})
        EXPECT_FALSE(ZVSavedCalculations::entryInDictionary(saved, id)) << id;
    // The whole saved value may also be of the wrong type, and that too must read as no entry.
    EXPECT_FALSE(ZVSavedCalculations::entryInDictionary(os::Value("x"), "ok"));

    // A damaged archive is named: which record of which listing, under which defaults key.
    os::testing::LogCapture log;
    // Read once more now that the log is being captured, so that this read's message can be found
    // among the lines.
    EXPECT_FALSE(ZVSavedCalculations::entryInDictionary(saved, "cut"));
    bool named = false;
    // Looks for the message anywhere within a line, so a prefix added by the logger or other lines
    // around it do not matter.
    for (const auto& line : log.lines())
        named = named || line.find("saved loan of listing cut in the user defaults (SavedCalculations) is damaged") !=
                             std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
