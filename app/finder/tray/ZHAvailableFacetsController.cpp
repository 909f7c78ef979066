/*
 * Splits a finder result into the facets a drawer offers, answers whether a facet is selected, and
 * can strip a gradient from the background.
 */
#include "app/finder/tray/ZHAvailableFacetsController.h"

#include "os/ui/GradientLayer.h"
#include "os/ui/Layer.h"
#include "os/ui/View.h"

void ZHAvailableFacetsController::setFinderResult(const os::Ref<ZHFinderResult>& result) {
    finderResult_ = result;
    // A null result is stored, so isSelected() turns false, but the facet lists stay as they were.
    if (!result) return;
    const auto& available = result->availableFacetsByType();
    ZHFacetList own;
    // The type indexes the table, so one out of range yields an empty list.
    if (available && facetType() >= 0 && facetType() < ZHFacet::kTypeCount) own = (*available)[facetType()];
    setSubSet(own);
    if (facetType() == ZHFacetTypeMake) detailsSet_ = available ? (*available)[ZHFacetTypeModel] : ZHFacetList{};
}

bool ZHAvailableFacetsController::isSelected(const ZHFacet& facet) const {
    return finderResult_ && ZHFacetListContains(finderResult_->selectedFacets(), facet);
}

unsigned ZHAvailableFacetsController::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait | os::InterfaceOrientationMaskPortraitUpsideDown |
           os::InterfaceOrientationMaskLandscapeLeft | os::InterfaceOrientationMaskLandscapeRight;
}

void ZHAvailableFacetsController::enableBackgroundView() {
    auto background = backgroundView();
    if (!background) return;
    // Only a gradient at the very back is removed; other layers stay.
    const auto& layers = background->layer()->sublayers();
    if (!layers.empty() && os::cast<os::GradientLayer>(layers.front())) layers.front()->removeFromSuperlayer();
}
