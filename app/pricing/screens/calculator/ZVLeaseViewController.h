/*
 * Declares a form controller that pairs one lease with the widgets that edit it. The lease and the
 * percent formatter are owned here, while the widgets are held weakly, so each widget accessor
 * returns null once nothing else keeps that widget alive. The text fields come from a static table
 * that is split around the slider's row.
 */
#pragma once
// The lease calculator form, with the residual value on a slider.

#include "app/pricing/calculator/ZVLease.h"
#include "app/pricing/screens/calculator/ZVCalculatorViewController.h"

namespace os {
class Label;
class Slider;
}  // namespace os

class ZVLeaseViewController : public ZVCalculatorViewController {
public:
    static constexpr const char* kSceneIdentifier = "LeaseViewController";
    static constexpr const char* kNoPriceMessage = "Enter Vehicle Price to see your estimated lease payments.";
    // The starting value is the midpoint of the bounds, (0.1 + 0.9) / 2 = 0.5, and has to stay
    // between them if either one changes.
    static constexpr float kMinimumResidual = 0.1f, kMaximumResidual = 0.9f, kInitialResidual = 0.5f;

    const os::Ref<ZVLease>& lease();
    void setLease(os::Ref<ZVLease> lease);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void syncUI();
    void calculateResult() override;
    void residualValueChanged();

    os::Ref<os::TextField> vehiclePriceTextField() const { return vehiclePrice_.lock(); }
    os::Ref<os::TextField> downPaymentTextField() const { return downPayment_.lock(); }
    os::Ref<os::TextField> tradeInValueTextField() const { return tradeInValue_.lock(); }
    os::Ref<os::Label> residualValuePercentLabel() const { return residualPercent_.lock(); }
    os::Ref<os::Label> residualValueLabel() const { return residualValue_.lock(); }
    os::Ref<os::Slider> residualValueSlider() const { return residualSlider_.lock(); }
    os::Ref<os::TextField> moneyFactorTextField() const { return moneyFactor_.lock(); }
    os::Ref<os::TextField> termTextField() const { return term_.lock(); }
    os::Ref<os::TextField> taxesTextField() const { return taxes_.lock(); }

    static void registerScene();

    std::string className() const override { return "ZVLeaseViewController"; }

private:
    using Field = ZVCalculatorField<ZVLeaseViewController, ZVLease>;
    // The form's text fields, in the order of their rows; the residual value's row follows the
    // first kFieldsAboveResidual.
    static std::span<const Field> fields();
    // Splits fields() by index: entries 0 to 2 go above the slider and entry 3 is the first below
    // it, so moving a field across the slider means changing this count too.
    static constexpr std::size_t kFieldsAboveResidual = 3;

    os::Ref<ZVLease> lease_;
    os::Weak<os::TextField> vehiclePrice_, downPayment_, tradeInValue_, moneyFactor_, term_, taxes_;
    os::Weak<os::Label> residualPercent_, residualValue_;
    os::Weak<os::Slider> residualSlider_;
    std::shared_ptr<os::NumberFormatter> wholePercentFormatter_;
};
