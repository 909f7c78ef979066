/*
 * Outlines the card's price, mpg and inventory boxes once the nib has loaded, and fades in new
 * text for the nearby inventory count.
 */
#include "app/research/grid/ZHOverviewCardView.h"

#include "os/ui/Layer.h"
#include "os/ui/ViewAnimation.h"

void ZHOverviewCardView::awakeFromNib() {
    for (const auto& container : {priceContainer, mpgContainer, inventoryContainer}) {
        if (!container) continue;
        container->layer()->setBorderWidth(1);
        container->layer()->setBorderColor(os::Color::fromRGB255(204, 204, 204));
    }
}

std::string ZHOverviewCardView::countText(std::optional<long> count) {
    // A missing, zero or negative count gives the none-nearby text; 3 gives "3 Nearby".
    if (count && *count > 0) return std::to_string(*count) + " Nearby";
    return kNoneNearbyText;
}

void ZHOverviewCardView::updateInventoryMapCount(std::optional<long> count) {
    auto label = inventoryVal;
    if (!label) return;
    std::string text = countText(count);
    // The block captures copies of label and text, so it doesn't depend on this function's locals.
    os::ViewAnimation::transitionWithView(
        label, 0.2, os::ViewAnimationOptionTransitionCrossDissolve | os::ViewAnimationOptionAllowUserInteraction,
        [label, text] { label->setText(text); });
}
