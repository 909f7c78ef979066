/*
 * Builds a table row whose content view is filled by one forecast view, and passes rating and
 * style through to it; before forecastCell() has put that view in, the setter does nothing.
 */
#include "app/pricing/screens/summary/ZVForecastCell.h"

os::Ref<ZVForecastCell> ZVForecastCell::forecastCell(const os::Rect& frame) {
    auto cell = os::make<ZVForecastCell>(frame);
    cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    cell->forecastView_ = ZVForecastView::forecastView(os::Rect(0, 0, frame.size.width, frame.size.height));
    cell->forecastView_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    cell->contentView()->addSubview(cell->forecastView_);
    return cell;
}

void ZVForecastCell::setForecastForStyle(std::int64_t rating, const os::Ref<ZVStyle>& style) {
    if (forecastView_) forecastView_->setForecastForStyle(rating, style);
}
