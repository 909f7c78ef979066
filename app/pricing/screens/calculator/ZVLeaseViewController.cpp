/*
 * Runs the lease form, which keeps a lease record and the controls on screen in step. syncUI
 * carries the record's figures to the controls; calculateResult goes the other way, reading them
 * into the record, asking the calculation service for payment and total, and passing both to the
 * base for the header and tab. syncUI ends in calculateResult, so both paths finish with a fresh
 * result. One static table drives the building, showing and reading of the text rows, while the
 * residual value has its own label and slider. The scene's view builder must fill the outlets
 * before viewDidLoad collects them.
 */
#include "app/pricing/screens/calculator/ZVLeaseViewController.h"

#include "app/core/ZCInjected.h"
#include "app/pricing/calculator/ZVCalculationService.h"
#include "os/device/Device.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/Slider.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableViewCell.h"

const os::Ref<ZVLease>& ZVLeaseViewController::lease() { return zcinject::orMake(lease_, &ZVLease::lease); }

void ZVLeaseViewController::setLease(os::Ref<ZVLease> lease) {
    lease_ = std::move(lease);
    // Before the view loads there are no fields to fill, so only the tab text is worked out,
    // straight from the record. Once it is loaded, syncUI sets that text as part of the full
    // refresh.
    if (isViewLoaded()) syncUI();
    else
        setPriceStringForTab(paymentTextForTab(ZVCalculationService::sharedInstance()->getMonthlyPaymentForLease(lease_)));
}

std::span<const ZVLeaseViewController::Field> ZVLeaseViewController::fields() {
    using F = ZVLeaseViewController;
    using L = ZVLease;
    // The order of the entries is the order of the rows and also of Previous and Next. A
    // placeholder selects its field's format, and a caption must match an entry in the base's
    // bounds for the figure to be limited. The table is static, so the returned span stays valid
    // after the call.
    static const Field table[] = {
        {"Vehicle Price", "$0", os::KeyboardType::NumberPad, &F::vehiclePrice_, &L::vehiclePrice, &L::setVehiclePrice,
         "Vehicle Price", kVehiclePriceInfo},
        {"Down Payment", "$0", os::KeyboardType::NumberPad, &F::downPayment_, &L::downPayment, &L::setDownPayment,
         "Down Payment",
         "The amount of cash paid up front for the new vehicle you are leasing, which reduces the capitalized cost "
         "(amount you finance) or is applied to other amounts due at lease signing. Typically, one benefit of "
         "leasing is that your down payment can be much lower than if you finance."},
        {"Trade-In Value", "$0", os::KeyboardType::NumberPad, &F::tradeInValue_, &L::tradeInValue, &L::setTradeInValue,
         "Trade-In Value", kTradeInValueInfo},
        {"Money Factor", "-", os::KeyboardType::DecimalPad, &F::moneyFactor_, &L::moneyFactor, &L::setMoneyFactor,
         "Money Factor",
         "The money factor, also called the lease factor or lease fee, is how the industry states the interest "
         "rate of a lease: the lease's APR divided by 2,400. Zemvale pre-populates this field with the gold-tier "
         "rate for your geographical region and lease term."},
        {"Term (Months)", "Months", os::KeyboardType::NumberPad, &F::term_, &L::lengthOfTerm, &L::setLengthOfTerm,
         "Term",
         "The number of months that define the length of the lease, or when you will need to turn the vehicle "
         "back in."},
        {"Taxes", "0%", os::KeyboardType::DecimalPad, &F::taxes_, &L::salesTaxRate, &L::setSalesTaxRate, "Taxes",
         "For vehicle leases, some states compute sales tax based on the vehicle sale price while other states "
         "assess sales tax only on the monthly payment. The Zemvale lease calculator assumes that sales tax is "
         "payable only on the monthly payment. It's always a good idea to consult your local dealer for the "
         "method used in your state . Note that the sales tax levied on your vehicle will be based on the state "
         "and locality in which the vehicle is registered, not necessarily where it is purchased."},
    };
    return table;
}

void ZVLeaseViewController::viewDidLoad() {
    ZVCalculatorViewController::viewDidLoad();
    wholePercentFormatter_ = std::make_shared<os::NumberFormatter>();
    wholePercentFormatter_->setNumberStyle(os::NumberFormatter::Style::Percent);
    wholePercentFormatter_->setMaximumFractionDigits(0);
    // fieldsOf resolves the outlets, so the rows must exist by now. The base's viewDidLoad has
    // already made the toolbar that setTextFields attaches.
    setTextFields(fieldsOf(fields()));
    // An answer that arrives later triggers its own recalculation, so syncUI need not wait for
    // either rate.
    setMoneyFactorForCurrentLocationWithTextField(moneyFactorTextField());
    setSalesTaxForCurrentLocationWithTextField(taxesTextField());
    syncUI();
}

void ZVLeaseViewController::viewWillAppear(bool animated) {
    ZVCalculatorViewController::viewWillAppear(animated);
    // Picks up figures changed directly in the record while the form was off screen; setLease
    // refreshes the form only when it is handed a record.
    syncUI();
}

void ZVLeaseViewController::syncUI() {
    const auto& l = lease();
    // Fields whose figure is zero keep their text, and the closing calculateResult copies that
    // text into the record. The record therefore ends up with what the fields show, rounding
    // included: a price of 25000.4 shows as "$25,000" and is read back as 25000.
    showRecordInFields(*l, fields());
    // Without a residual in the record, label and slider stay as they are and calculateResult
    // takes the percentage from the label.
    if (l->residualValuePercentage() > 0) {
        if (auto label = residualValuePercentLabel())
            label->setText(percentFormatter()->stringFromNumber(l->residualValuePercentage()));
        if (auto slider = residualValueSlider()) slider->setValue(static_cast<float>(l->residualValuePercentage()));
    }
    calculateResult();
}

// The label must be updated before the calculation, because calculateResult reads the label and
// not the slider. A slider at 0.573 shows "57%" and is calculated as 0.57, so the payment belongs
// to the percentage on screen.
void ZVLeaseViewController::residualValueChanged() {
    auto slider = residualValueSlider();
    auto label = residualValuePercentLabel();
    if (slider && label && wholePercentFormatter_) label->setText(wholePercentFormatter_->stringFromNumber(slider->value()));
    calculateResult();
}

void ZVLeaseViewController::calculateResult() {
    const auto& l = lease();
    // The record is filled first because the service calls below take the record, not the fields.
    readFieldsIntoRecord(*l, fields());
    auto percentLabel = residualValuePercentLabel();
    // Gives a fraction, "55%" as 0.55. A missing label or text that cannot be parsed counts as 0.
    l->setResidualValuePercentage(percentLabel ? percentFormatter()->numberFromString(percentLabel->text()).value_or(0) : 0);
    // The residual amount is a share of the vehicle price: 30000 * 0.55 shows as "$16,500".
    if (auto label = residualValueLabel())
        label->setText(currencyFormatter()->stringFromNumber(l->vehiclePrice() * l->residualValuePercentage()));
    // Without a positive term there is no payment to work out. The record and the residual amount
    // are already updated by now, while the header and tab keep their previous texts.
    if (!(l->lengthOfTerm() > 0)) return;
    auto service = ZVCalculationService::sharedInstance();
    const double payment = service->getMonthlyPaymentForLease(l);
    const double total = service->getTotalCostForLease(l);
    showPaymentForVehiclePrice(l->vehiclePrice(), payment, l->lengthOfTerm(), total, kNoPriceMessage);
}

void ZVLeaseViewController::registerScene() {
    os::SceneDefinition scene;
    scene.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVLeaseViewController>(); };
    scene.view = [](os::ViewController& c) {
        auto& form = static_cast<ZVLeaseViewController&>(c);
        auto self = form.self<ZVLeaseViewController>();
        os::Weak<ZVLeaseViewController> weak = self;
        auto table = os::make<os::TableView>(os::Device::currentDevice()->screenBounds(), os::TableViewStyle::Plain);
        form.setTableView(table);
        os::StaticTableSection section;
        // kFieldsAboveResidual splits the table around the residual row; the remaining entries are
        // added after it, so the rows keep the table's order.
        form.addFieldRows(section, fields().first(kFieldsAboveResidual));

        // Residual value: caption, percent and amount, slider below.
        auto residual = fieldRow("Residual Value", "", os::KeyboardType::Default);
        // Only the caption and info button of a standard row are used here. The residual is set
        // with the slider, so it has no text field for the toolbar to stop at.
        residual.field->removeFromSuperview();
        auto content = residual.cell->contentView();
        auto percent = os::make<os::Label>(os::Rect(155, 0, 50, 44));
        percent->setFont(os::Font::boldSystemFont(15));
        // A working start value, not just decoration: calculateResult reads it as 0.5 until the
        // record or the slider supplies another.
        percent->setText("50%");
        percent->setAccessibilityLabel("Residual Value Percent");
        content->addSubview(percent);
        auto amount = os::make<os::Label>(os::Rect(205, 0, 320 - 205 - 48, 44));
        amount->setFont(os::Font::systemFont(15));
        amount->setTextAlignment(os::TextAlignment::Right);
        amount->setTextColor(os::Color::withWhite(0.4));
        amount->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        amount->setAccessibilityLabel("Residual Value Amount");
        content->addSubview(amount);
        auto slider = os::make<os::Slider>(os::Rect(15, 44, 320 - 30, 30));
        // The slider runs in fractions of the price, as the record does, so syncUI passes the
        // percentage on without conversion.
        slider->setMinimumValue(kMinimumResidual);
        slider->setMaximumValue(kMaximumResidual);
        slider->setValue(kInitialResidual);
        slider->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        slider->setAccessibilityLabel("Residual Value Slider");
        slider->addTarget(&form, [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) s->residualValueChanged();
        }, os::ControlEventValueChanged);
        content->addSubview(slider);
        form.residualPercent_ = percent;
        form.residualValue_ = amount;
        form.residualSlider_ = slider;
        form.connectInfoAlert(residual.info, "Residual Value",
                              "The projected value of a vehicle at the end of the lease, as defined for by each "
                              "manufacturer. The higher the residual value, the lower the monthly payment. Zemvale has "
                              "pre-populated this field with an estimated value for an average manufacturer lease. "
                              "Please check with your dealership for the actual residual value applicable to your "
                              "lease term.");
        section.cells.push_back(residual.cell);
        // Room for the caption line of 44 and the slider below it, which ends at 44 + 30 = 74.
        section.heights.push_back(84);
        form.addFieldRows(section, fields().subspan(kFieldsAboveResidual));
        // The braces copy the section, so rows added to it after this call would not reach the
        // table.
        table->setStaticSections({section});
    };
    os::Storyboard::registerScene(kStoryboard, kSceneIdentifier, std::move(scene));
}
