/*
 * Runs the finance form from one static table that ties each row's text field to a getter and a
 * setter of the loan. The loan is the state behind the form: syncUI writes it into the fields,
 * then calculateResult reads the fields back into it and passes the payment and total on for
 * display. The same table builds the rows in registerScene, so screen and loan stay matched.
 */
#include "app/pricing/screens/calculator/ZVBuyViewController.h"

#include "app/core/ZCInjected.h"
#include "app/pricing/calculator/ZVCalculationService.h"
#include "os/device/Device.h"
#include "os/ui/Storyboard.h"

const os::Ref<ZVLoan>& ZVBuyViewController::loan() { return zcinject::orMake(loan_, &ZVLoan::loan); }

void ZVBuyViewController::setLoan(os::Ref<ZVLoan> loan) {
    loan_ = std::move(loan);
    // Without a loaded view there are no fields to fill, so just the tab's price text is worked
    // out. The container can then show a payment on the Buy segment before this form has been
    // opened.
    if (isViewLoaded()) syncUI();
    else setPriceStringForTab(paymentTextForTab(ZVCalculationService::sharedInstance()->getMonthlyPaymentForLoan(loan_)));
}

std::span<const ZVBuyViewController::Field> ZVBuyViewController::fields() {
    using F = ZVBuyViewController;
    using L = ZVLoan;
    // Entry order is row order. The table is static, so the returned span stays valid after the
    // call.
    static const Field table[] = {
        {"Vehicle Price", "$0", os::KeyboardType::NumberPad, &F::vehiclePrice_, &L::vehiclePrice, &L::setVehiclePrice,
         "Vehicle Price", kVehiclePriceInfo},
        {"Down Payment", "$0", os::KeyboardType::NumberPad, &F::downPayment_, &L::downPayment, &L::setDownPayment,
         "Down Payment",
         "The amount of cash that you will pay up front for the new vehicle you are acquiring, which is taken off "
         "of the agreed-upon purchase price and sometimes used to lower your finance rate."},
        {"Trade-In Value", "$0", os::KeyboardType::NumberPad, &F::tradeInValue_, &L::tradeInValue, &L::setTradeInValue,
         "Trade-In Value", kTradeInValueInfo},
        {"Interest Rate", "0%", os::KeyboardType::DecimalPad, &F::interestRate_, &L::interestRate, &L::setInterestRate,
         "Interest Rate",
         "The cost of the credit you will use to purchase the new vehicle. Zemvale pre-populates this field with "
         "the gold-tier finance rate for your geographical region and selected loan term. This interest rate is "
         "the prevailing rate being charged by banks and other direct automotive lenders to consumers who fall "
         "into the second-highest credit tier. You can edit this rate if you know your credit tier to be higher "
         "or lower."},
        {"Term (Months)", "Months", os::KeyboardType::NumberPad, &F::term_, &L::lengthOfTerm, &L::setLengthOfTerm,
         "Term",
         "The length of your loan term, expressed in months that typically range from 24 (2 years) to 60 (5 "
         "years). The lower the term, you will pay more principal of your loan and likely have a lower interest "
         "rate, but generally higher overall payments. The higher the term, you will have more interest to pay "
         "as well as a higher interest rate, though lower payments that span a longer time."},
        {"Taxes", "0%", os::KeyboardType::DecimalPad, &F::taxes_, &L::salesTaxRate, &L::setSalesTaxRate, "Taxes",
         "The sales tax applied on the vehicle purchase price. Zemvale pre-populates this field based on your "
         "geographic location and zip code. Note that the sales tax levied on your vehicle will be based on the "
         "state and locality in which the vehicle is registered, not necessarily where it is purchased."},
    };
    return table;
}

void ZVBuyViewController::viewDidLoad() {
    ZVCalculatorViewController::viewDidLoad();
    setTextFields(fieldsOf(fields()));
    setInterestRateForCurrentLocationWithTextField(interestRateTextField());
    setSalesTaxForCurrentLocationWithTextField(taxesTextField());
    syncUI();
}

void ZVBuyViewController::viewWillAppear(bool animated) {
    ZVCalculatorViewController::viewWillAppear(animated);
    // Fills the fields again on each appearance, so changes made to the loan while the form was
    // off screen show up.
    syncUI();
}

void ZVBuyViewController::syncUI() {
    // The loan goes into the fields first because calculateResult copies the fields back into the
    // loan. In the other order, old field text would overwrite a newly set loan.
    showRecordInFields(*loan(), fields());
    calculateResult();
}

void ZVBuyViewController::calculateResult() {
    const auto& l = loan();
    readFieldsIntoRecord(*l, fields());
    // With a term of 0 the loan has already taken the edits, but no new result is sent on.
    if (l->lengthOfTerm() == 0) return;
    auto service = ZVCalculationService::sharedInstance();
    const double payment = service->getMonthlyPaymentForLoan(l);
    const double total = service->getTotalCostForLoan(l);
    showPaymentForVehiclePrice(l->vehiclePrice(), payment, l->lengthOfTerm(), total, kNoPriceMessage);
}

void ZVBuyViewController::registerScene() {
    os::SceneDefinition scene;
    scene.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVBuyViewController>(); };
    scene.view = [](os::ViewController& c) {
        // The cast holds because this scene's controller factory above makes exactly this class.
        auto& form = static_cast<ZVBuyViewController&>(c);
        auto table = os::make<os::TableView>(os::Device::currentDevice()->screenBounds(), os::TableViewStyle::Plain);
        form.setTableView(table);
        os::StaticTableSection section;
        // Sets up the rows from the table that syncUI and calculateResult also use, so a new entry
        // there needs no change here.
        form.addFieldRows(section, fields());
        table->setStaticSections({section});
    };
    os::Storyboard::registerScene(kStoryboard, kSceneIdentifier, std::move(scene));
}
