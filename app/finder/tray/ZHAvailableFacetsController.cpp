#include "app/finder/tray/ZHAvailableFacetsController.h"

void ZHAvailableFacetsController::setFinderResult(const os::Ref<ZHFinderResult>& result) {
    finderResult_ = result;
    if (!result) return;
    const auto& available = result->availableFacetsByType();
    ZHFacetList own;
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
