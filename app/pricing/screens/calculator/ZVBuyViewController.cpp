#include "app/pricing/screens/calculator/ZVBuyViewController.h"

#include "app/pricing/calculator/ZVCalculationService.h"
#include "os/device/Device.h"
#include "os/ui/Button.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableViewCell.h"

const os::Ref<ZVLoan>& ZVBuyViewController::loan() {
    if (!loan_) loan_ = ZVLoan::loan();
    return loan_;
}

void ZVBuyViewController::setLoan(os::Ref<ZVLoan> loan) {
    loan_ = std::move(loan);
    if (isViewLoaded()) syncUI();
    else setPriceStringForTab(paymentTextForTab(ZVCalculationService::sharedInstance()->getMonthlyPaymentForLoan(loan_)));
}

void ZVBuyViewController::viewDidLoad() {
    ZVCalculatorViewController::viewDidLoad();
    setTextFields({vehiclePriceTextField(), downPaymentTextField(), tradeInValueTextField(), interestRateTextField(),
                   termTextField(), taxesTextField()});
    setInterestRateForCurrentLocationWithTextField(interestRateTextField());
    setSalesTaxForCurrentLocationWithTextField(taxesTextField());
    syncUI();
}

void ZVBuyViewController::viewWillAppear(bool animated) {
    ZVCalculatorViewController::viewWillAppear(animated);
    syncUI();
}

void ZVBuyViewController::syncUI() {
    const auto& l = loan();
    showValueInTextField(vehiclePriceTextField(), l->vehiclePrice(), *currencyFormatter());
    showValueInTextField(downPaymentTextField(), l->downPayment(), *currencyFormatter());
    showValueInTextField(tradeInValueTextField(), l->tradeInValue(), *currencyFormatter());
    showValueInTextField(interestRateTextField(), l->interestRate(), *percentFormatter());
    showValueInTextField(termTextField(), l->lengthOfTerm(), *numberFormatter());
    showValueInTextField(taxesTextField(), l->salesTaxRate(), *percentFormatter());
    calculateResult();
}

void ZVBuyViewController::calculateResult() {
    const auto& l = loan();
    l->setVehiclePrice(valueOfTextField(vehiclePriceTextField()));
    l->setTradeInValue(valueOfTextField(tradeInValueTextField()));
    l->setDownPayment(valueOfTextField(downPaymentTextField()));
    l->setLengthOfTerm(valueOfTextField(termTextField()));
    l->setSalesTaxRate(valueOfTextField(taxesTextField()));
    l->setInterestRate(valueOfTextField(interestRateTextField()));
    if (l->lengthOfTerm() == 0) return;
    auto service = ZVCalculationService::sharedInstance();
    const double payment = service->getMonthlyPaymentForLoan(l);
    const double total = service->getTotalCostForLoan(l);
    showPaymentForVehiclePrice(l->vehiclePrice(), payment, l->lengthOfTerm(), total, kNoPriceMessage);
}

void ZVBuyViewController::showVehiclePriceInfo() {
    showInfo("Vehicle Price",
             "The agreed-upon purchase price for the vehicle, before any customer cash rebates are applied.");
}

void ZVBuyViewController::showDownPaymentInfo() {
    showInfo("Down Payment",
             "The amount of cash that you will pay up front for the new vehicle you are acquiring, which is taken off "
             "of the agreed-upon purchase price and sometimes used to lower your finance rate.");
}

void ZVBuyViewController::showTradeInValueInfo() {
    showInfo("Trade-In Value",
             "The agreed-upon value of your currently owned vehicle applied as a credit towards the purchase or lease "
             "of the new vehicle you are acquiring.");
}

void ZVBuyViewController::showInterestRateInfo() {
    showInfo("Interest Rate",
             "The cost of the credit you will use to purchase the new vehicle. Zemvale pre-populates this field with "
             "the gold-tier finance rate for your geographical region and selected loan term. This interest rate is "
             "the prevailing rate being charged by banks and other direct automotive lenders to consumers who fall "
             "into the second-highest credit tier. You can edit this rate if you know your credit tier to be higher "
             "or lower.");
}

void ZVBuyViewController::showTermInfo() {
    showInfo("Term",
             "The length of your loan term, expressed in months that typically range from 24 (2 years) to 60 (5 "
             "years). The lower the term, you will pay more principal of your loan and likely have a lower interest "
             "rate, but generally higher overall payments. The higher the term, you will have more interest to pay "
             "as well as a higher interest rate, though lower payments that span a longer time.");
}

void ZVBuyViewController::showTaxesInfo() {
    showInfo("Taxes",
             "The sales tax applied on the vehicle purchase price. Zemvale pre-populates this field based on your "
             "geographic location and zip code. Note that the sales tax levied on your vehicle will be based on the "
             "state and locality in which the vehicle is registered, not necessarily where it is purchased.");
}

void ZVBuyViewController::registerScene() {
    os::SceneDefinition scene;
    scene.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVBuyViewController>(); };
    scene.view = [](os::ViewController& c) {
        auto& form = static_cast<ZVBuyViewController&>(c);
        auto table = os::make<os::TableView>(os::Device::currentDevice()->screenBounds(), os::TableViewStyle::Plain);
        form.setTableView(table);
        struct Spec {
            const char* caption;
            const char* placeholder;
            os::KeyboardType keyboard;
            os::Weak<os::TextField> ZVBuyViewController::*outlet;
            void (ZVBuyViewController::*info)();
        };
        const Spec specs[] = {
            {"Vehicle Price", "$0", os::KeyboardType::NumberPad, &ZVBuyViewController::vehiclePrice_,
             &ZVBuyViewController::showVehiclePriceInfo},
            {"Down Payment", "$0", os::KeyboardType::NumberPad, &ZVBuyViewController::downPayment_,
             &ZVBuyViewController::showDownPaymentInfo},
            {"Trade-In Value", "$0", os::KeyboardType::NumberPad, &ZVBuyViewController::tradeInValue_,
             &ZVBuyViewController::showTradeInValueInfo},
            {"Interest Rate", "0%", os::KeyboardType::DecimalPad, &ZVBuyViewController::interestRate_,
             &ZVBuyViewController::showInterestRateInfo},
            {"Term (Months)", "Months", os::KeyboardType::NumberPad, &ZVBuyViewController::term_,
             &ZVBuyViewController::showTermInfo},
            {"Taxes", "0%", os::KeyboardType::DecimalPad, &ZVBuyViewController::taxes_,
             &ZVBuyViewController::showTaxesInfo},
        };
        os::StaticTableSection section;
        for (const auto& spec : specs) {
            auto row = form.addFieldRow(section, spec.caption, spec.placeholder, spec.keyboard);
            form.*spec.outlet = row.field;
            form.connectInfoButton(row.info, spec.info);
        }
        table->setStaticSections({section});
    };
    os::Storyboard::registerScene(kStoryboard, kSceneIdentifier, std::move(scene));
}
