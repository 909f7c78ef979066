/*
 * Checks the payment arithmetic for loans and leases, the archiving of their records, and the
 * readers that turn calculator replies into result objects. Two calculators are covered: a shared
 * service that works on loan and lease records with rates as fractions, and a second one that
 * takes plain arguments with the APR in percent. The shared service also writes its default term
 * and residual back into the record it is given, so the tables check the record after the call as
 * well as the result. The readers are fed small JSON replies with numbers, numeric strings and
 * nulls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/pricing/calculator/ZVAffordabilityAssembler.h"
#include "app/pricing/calculator/ZVCalculationService.h"
#include "app/pricing/calculator/ZVCalculatorService.h"
#include "app/pricing/calculator/ZVLoanResultAssembler.h"
#include "os/json/JSONReader.h"

namespace {

// Rates are fractions, so 0.045 means 4.5% a year, and the term is in months.
os::Ref<ZVLoan> loan(double price, double down, double trade, double rate, double term, double tax) {
    auto l = ZVLoan::loan();
    l->setVehiclePrice(price);
    l->setDownPayment(down);
    l->setTradeInValue(trade);
    l->setInterestRate(rate);
    l->setLengthOfTerm(term);
    l->setSalesTaxRate(tax);
    return l;
}

// The residual is a fraction of the vehicle price, not of the price less the down payment: 0.55 of
// 30000 is 16500.
os::Ref<ZVLease> lease(double price, double down, double trade, double residual, double factor, double term, double tax) {
    auto l = ZVLease::lease();
    l->setVehiclePrice(price);
    l->setDownPayment(down);
    l->setTradeInValue(trade);
    l->setResidualValuePercentage(residual);
    l->setMoneyFactor(factor);
    l->setLengthOfTerm(term);
    l->setSalesTaxRate(tax);
    return l;
}

// Unwraps the parse result without a check, so it suits only literals that are valid JSON.
os::Value json(const char* text) { return os::JSONReader::read(std::string_view(text)).value(); }

auto service() { return ZVCalculationService::sharedInstance(); }

// The worked loan taxes the price first and then takes off the credits: 25000 × 1.08 = 27000, less
// 5000 leaves 22000 to finance. At 0.045 / 12 a month over 60 months that is 410.146, and the
// total adds the 5000 back: 60 × 410.146 + 5000 = 29608.78.
TEST(ZVCalculationServiceTest, LoanPaymentsAndTotals) {
    struct Case {
        const char* name;
        os::Ref<ZVLoan> loan;
        double payment, total, termAfter;
    } cases[] = {
        {"worked example", loan(25000, 2000, 3000, 0.045, 60, 0.08), 410.14638, 29608.7830, 60},
        {"rate 0 is straight line", loan(25000, 2000, 3000, 0, 60, 0.08), 22000.0 / 60, 27000, 60},
        {"term 0 becomes 60", loan(25000, 2000, 3000, 0, 0, 0.08), 22000.0 / 60, 27000, 60},
        {"no price pays nothing", loan(0, 500, 700, 0.05, 0, 0), 0, 1200, 60},
        {"negative term is kept and pays 0", loan(25000, 0, 0, 0.05, -12, 0), 0, 0, -12},
        {"credits above the taxed price pay 0, not a credit", loan(10000, 9000, 3000, 0.05, 60, 0.08), 0, 12000, 60},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(service()->getMonthlyPaymentForLoan(c.loan), c.payment, 1e-4);
        EXPECT_NEAR(service()->getTotalCostForLoan(c.loan), c.total, 1e-2);
        // Only a term of 0 is replaced in the record; a term of -12 must come back unchanged.
        EXPECT_EQ(c.loan->lengthOfTerm(), c.termAfter);
    }
    // A null record counts as nothing to pay rather than as an error.
    EXPECT_EQ(service()->getMonthlyPaymentForLoan(nullptr), 0);
    EXPECT_EQ(service()->getTotalCostForLease(nullptr), 0);
}

// The worked lease has 30000 - 1000 = 29000 to cover and a residual of 16500. Depreciation is
// 12500 / 36 = 347.22, the finance charge is (29000 + 16500) × 0.00125 = 56.875, and 8% tax on
// their sum gives 436.425. The total is 1000 + 36 × 436.425 = 16711.30.
TEST(ZVCalculationServiceTest, LeasePaymentsAndDefaults) {
    struct Case {
        const char* name;
        os::Ref<ZVLease> lease;
        double payment, total, termAfter, residualAfter;
    } cases[] = {
        {"worked example", lease(30000, 1000, 0, 0.55, 0.00125, 36, 0.08), 436.425, 16711.30, 36, 0.55},
        {"residual 0 is taken as 0.5", lease(30000, 1000, 0, 0, 0.00125, 36, 0.08), 479.40, 1000 + 36 * 479.40, 36, 0.5},
        {"term 0 becomes 36", lease(30000, 1000, 0, 0.55, 0.00125, 0, 0.08), 436.425, 16711.30, 36, 0.55},
        {"negative term pays 0", lease(30000, 0, 0, 0.55, 0.00125, -1, 0.08), 0, 0, -1, 0.55},
        {"a residual above the price still computes",
         lease(30000, 0, 0, 1.2, 0.005, 36, 0), (30000 - 36000) / 36.0 + 66000 * 0.005, 36 * ((30000 - 36000) / 36.0 + 330.0), 36, 1.2},
        {"below zero pays 0", lease(30000, 0, 0, 1.5, 0, 36, 0), 0, 0, 36, 1.5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(service()->getMonthlyPaymentForLease(c.lease), c.payment, 1e-6);
        EXPECT_NEAR(service()->getTotalCostForLease(c.lease), c.total, 1e-4);
        EXPECT_EQ(c.lease->lengthOfTerm(), c.termAfter);
        // A residual of 0 is overwritten with 0.5 in the record itself, while 1.2 and 1.5 are left
        // as given.
        EXPECT_EQ(c.lease->residualValuePercentage(), c.residualAfter);
    }
}

TEST(ZVCalculationServiceTest, InitialisersSetTheirTerms) {
    auto l = ZVLoan::loanWithVehiclePriceInterestRateSalesTaxRate(20000, 0.045, 0.08);
    EXPECT_EQ(l->lengthOfTerm(), 60);
    EXPECT_EQ(l->downPayment(), 0);
    auto s = ZVLease::leaseWithVehiclePriceMoneyFactorSalesTaxRate(20000, 0.0025, 0.08);
    EXPECT_EQ(s->lengthOfTerm(), 36);
    // The initialiser fills in the term but leaves the residual at 0; the 0.5 appears only once a
    // payment is calculated.
    EXPECT_EQ(s->residualValuePercentage(), 0);
    EXPECT_NE(l->description().find("price:20000.000 interest:0.045 salesTax:0.080"), std::string::npos);
}

TEST(ZVCalculationServiceTest, RecordsRoundTripThroughKeyedArchives) {
    // The values differ from field to field, so two fields stored under each other's keys would
    // show up. They are compared exactly, since archiving must not round them.
    auto l = loan(25000.25, 2000.5, 3000.75, 0.045, 0, 0.0825);
    auto data = l->archivedData();
    ASSERT_TRUE(data);
    auto back = ZVLoan::unarchive(*data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->vehiclePrice(), 25000.25);
    EXPECT_EQ(back->downPayment(), 2000.5);
    EXPECT_EQ(back->tradeInValue(), 3000.75);
    EXPECT_EQ(back->interestRate(), 0.045);
    EXPECT_EQ(back->lengthOfTerm(), 0);  // a stored 0 is not replaced by the default
    EXPECT_EQ(back->salesTaxRate(), 0.0825);

    auto s = lease(30000, 1000, 250, 0.55, 0.00125, 39, 0.08);
    auto leaseData = s->archivedData();
    ASSERT_TRUE(leaseData);
    auto leaseBack = ZVLease::unarchive(*leaseData);
    ASSERT_TRUE(leaseBack);
    EXPECT_EQ(leaseBack->vehiclePrice(), 30000);
    EXPECT_EQ(leaseBack->downPayment(), 1000);
    EXPECT_EQ(leaseBack->tradeInValue(), 250);
    EXPECT_EQ(leaseBack->residualValuePercentage(), 0.55);
    EXPECT_EQ(leaseBack->moneyFactor(), 0.00125);
    EXPECT_EQ(leaseBack->lengthOfTerm(), 39);
    EXPECT_EQ(leaseBack->salesTaxRate(), 0.08);

    // Damaged archives and archives of the other record read as absent.
    EXPECT_FALSE(ZVLease::unarchive(*data));
    EXPECT_FALSE(ZVLoan::unarchive(os::Data{'x', 'y'}));
    // Half of a valid archive starts correctly but ends early, which is a different failure from
    // bytes that were never an archive.
    os::Data cut(data->begin(), data->begin() + static_cast<long>(data->size() / 2));
    EXPECT_FALSE(ZVLoan::unarchive(cut));
}

// The APR is 6 for 6% here, and payments are rounded up to the cent: 20000 / 60 = 333.333 becomes
// 333.34. The total is the rounded payment times the term, not a rounding of the exact total.
TEST(ZVCalculatorServiceTest, FinanceResultsInSinglePrecision) {
    ZVCalculatorService calculator;
    auto r = calculator.calculateFinanceForPrincipleWithTermMonthsAndAPR(20000, 60, 6);
    EXPECT_FLOAT_EQ(static_cast<float>(*r->monthlyPayment().number()), 386.66f);
    EXPECT_FLOAT_EQ(static_cast<float>(*r->totalPayment().number()), 60 * 386.66f);
    EXPECT_EQ(r->termMonths().integer(), std::optional<std::int64_t>(60));
    auto flat = calculator.calculateFinanceForPrincipleWithTermMonthsAndAPR(20000, 60, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(*flat->monthlyPayment().number()), 333.34f);
    // Either input being 0 gives integer zeros, while the term is still echoed back as it was
    // passed.
    for (auto [principal, term] : {std::pair{0, 60}, std::pair{20000, 0}}) {
        auto zero = calculator.calculateFinanceForPrincipleWithTermMonthsAndAPR(principal, term, 6);
        EXPECT_TRUE(zero->monthlyPayment().isInteger());
        EXPECT_EQ(zero->totalPayment().integer(), std::optional<std::int64_t>(0));
        EXPECT_EQ(zero->termMonths().integer(), std::optional<std::int64_t>(term));
    }
}

TEST(ZVCalculatorServiceTest, ResultReaders) {
    // The loan reader rounds up to whole units, accepts numbers written as strings and reads null
    // as 0, so 20000.2 becomes 20001 and "386.1" becomes 387.
    auto quote = ZVLoanResultAssembler::sharedInstance()->loanResultFromReply(
        json(R"({"loanAmount":20000.2,"monthlyPayment":"386.1","securityDeposit":null})"));
    EXPECT_EQ(quote->totalLoanAmount.number(), 20001);
    EXPECT_EQ(quote->monthlyPayment.number(), 387);
    EXPECT_EQ(quote->securityDeposit.number(), 0);
    auto afford = ZVAffordabilityAssembler::sharedInstance()->affordabilityFromReply(
        json(R"({"affordableMinimumPrice":1,"affordablePrice":"2"})"));
    // The affordability reader keeps values as they arrive: "2" stays a string, and a key absent
    // from the reply reads as null rather than 0.
    EXPECT_EQ(afford->affordableMinimumPrice.number(), 1);
    EXPECT_EQ(afford->affordablePrice.stringValue(), "2");
    EXPECT_TRUE(afford->affordableMaximumPrice.isNull());
    // Even a null reply yields a result object, with its price null, so the result can be
    // dereferenced here.
    EXPECT_TRUE(ZVAffordabilityAssembler::sharedInstance()->affordabilityFromReply(os::Value())->affordablePrice.isNull());
}

}  // namespace
