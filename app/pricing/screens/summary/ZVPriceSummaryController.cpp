/*
 * Fills up to three price slots from the price of a style and controls the container and spinner
 * around them. The views are held weakly and set through setOutlets(), so a slot that is absent or
 * gone is skipped. Storing a style draws nothing by itself: update() has to follow it.
 */
#include "app/pricing/ZVPrice.h"
#include "app/pricing/screens/summary/ZVPriceSummaryController.h"

#include "app/pricing/screens/summary/ZVPriceView.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "os/ui/ActivityIndicatorView.h"

void ZVPriceSummaryController::setOutlets(const os::Ref<ZVPriceView>& left, const os::Ref<ZVPriceView>& center,
                                          const os::Ref<ZVPriceView>& right, const os::Ref<os::View>& container,
                                          const os::Ref<os::ActivityIndicatorView>& indicator) {
    leftPrice_ = left;
    centerPrice_ = center;
    rightPrice_ = right;
    container_ = container;
    centerActivityIndicator_ = indicator;
}

void ZVPriceSummaryController::update() {
    if (!style_) return;
    auto price = style_->price();
    // Passes an empty value on as well, so that the slot shows its "N/A" text.
    auto set = [&](const os::Ref<ZVPriceView>& view, std::optional<double> value) {
        if (view) view->setPrice(value);
    };
    // Reads one field through a member pointer; a style without a price gives an empty value
    // instead of a null access.
    auto value = [&](auto getter) -> std::optional<double> { return price ? (price.get()->*getter)() : std::nullopt; };
    if (style_->isNew()) {
        set(leftPrice(), value(&ZVPrice::invoice));
        set(centerPrice(), value(&ZVPrice::grp));
        set(rightPrice(), value(&ZVPrice::msrp));
    } else if (style_->isUsed()) {
        set(leftPrice(), value(&ZVPrice::tradeIn));
        set(centerPrice(), value(&ZVPrice::usedGRPPrivate));
        set(rightPrice(), value(&ZVPrice::usedGRPRetail));
    } else if (style_->isCPO()) {
        set(centerPrice(), value(&ZVPrice::cpo));
    }
}

void ZVPriceSummaryController::show() { setHidden(false); }
void ZVPriceSummaryController::hide() { setHidden(true); }

void ZVPriceSummaryController::setHidden(bool hidden) {
    if (auto c = container()) c->setHidden(hidden);
}

void ZVPriceSummaryController::startActivityAnimation() {
    if (auto indicator = centerActivityIndicator()) {
        indicator->startAnimating();
        indicator->setHidden(false);
    }
}

void ZVPriceSummaryController::stopActivityAnimation() {
    if (auto indicator = centerActivityIndicator()) {
        indicator->stopAnimating();
        indicator->setHidden(true);
    }
}
