#pragma once
// The finance (buy) calculator form.

#include "app/pricing/calculator/ZVLoan.h"
#include "app/pricing/screens/calculator/ZVCalculatorViewController.h"

class ZVBuyViewController : public ZVCalculatorViewController {
public:
    static constexpr const char* kSceneIdentifier = "BuyViewController";
    static constexpr const char* kNoPriceMessage = "Enter Vehicle Price to see your estimated finance payments.";

    // Made with init on first read when none was set.
    const os::Ref<ZVLoan>& loan();
    void setLoan(os::Ref<ZVLoan> loan);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void syncUI();
    void calculateResult() override;

    // Outlets.
    os::Ref<os::TextField> vehiclePriceTextField() const { return vehiclePrice_.lock(); }
    os::Ref<os::TextField> downPaymentTextField() const { return downPayment_.lock(); }
    os::Ref<os::TextField> tradeInValueTextField() const { return tradeInValue_.lock(); }
    os::Ref<os::TextField> interestRateTextField() const { return interestRate_.lock(); }
    os::Ref<os::TextField> termTextField() const { return term_.lock(); }
    os::Ref<os::TextField> taxesTextField() const { return taxes_.lock(); }

    // The scene "BuyViewController" of "iPhone_Flexible".
    static void registerScene();

    std::string className() const override { return "ZVBuyViewController"; }

private:
    using Field = ZVCalculatorField<ZVBuyViewController, ZVLoan>;
    // The form's fields, in the order of its rows.
    static std::span<const Field> fields();

    os::Ref<ZVLoan> loan_;
    os::Weak<os::TextField> vehiclePrice_, downPayment_, tradeInValue_, interestRate_, term_, taxes_;
};
