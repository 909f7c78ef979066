/*
 * Shows one price in a centred label, or "N/A" when there is no whole amount to show. The label is
 * made by priceView() or supplied through setValue(); without one, setting and clearing do
 * nothing.
 */
#include "app/pricing/screens/summary/ZVPriceView.h"

#include <cmath>

#include "app/core/NumberFormatterPrice.h"
#include "os/ui/Label.h"

os::Ref<ZVPriceView> ZVPriceView::priceView(const os::Rect& frame) {
    auto view = os::make<ZVPriceView>(frame);
    // A reference to the view's own member, so the assignment below stores the label in the view.
    auto& value_ = view->value_;
    value_ = os::make<os::Label>(view->bounds());
    value_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    value_->setTextAlignment(os::TextAlignment::Center);
    value_->setFont(os::Font::boldSystemFont(17));
    value_->setAdjustsFontSizeToFitWidth(true);
    view->addSubview(value_);
    return view;
}

void ZVPriceView::setPrice(std::optional<double> price) {
    if (!value_) return;
    // The integer value decides: 0.5 counts as no price.
    if (!price || !std::isfinite(*price) || std::trunc(*price) <= 0) {
        value_->setText("N/A");
        return;
    }
    value_->setText(formatPrice(price).value_or("N/A"));
}

// Leaves the slot blank, unlike setPrice() with no value, which writes "N/A".
void ZVPriceView::clear() {
    if (value_) value_->setText("");
}
