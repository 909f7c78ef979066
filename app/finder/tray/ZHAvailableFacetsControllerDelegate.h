#pragma once
#include "app/finder/model/ZHFacet.h"

class ZHAvailableFacetsController;

class ZHAvailableFacetsControllerDelegate {
public:
    virtual ~ZHAvailableFacetsControllerDelegate() = default;
    // One facet added, one removed, or one replaced by another.
    virtual void availableFacetsControllerFacetAddedRemoved(ZHAvailableFacetsController& drawer,
                                                           const os::Ref<ZHFacet>& added,
                                                           const os::Ref<ZHFacet>& removed) = 0;
    virtual void availableFacetsControllerAllFacetsChanged(ZHAvailableFacetsController& drawer,
                                                          const ZHFacetList& facets) = 0;
    // A make was opened to see its models.
    virtual void availableFacetsControllerFacedBrowsed(ZHAvailableFacetsController& drawer,
                                                      const os::Ref<ZHFacet>& facet) {
        (void)drawer;
        (void)facet;
    }
    // False when the receiver does not take a cleared selection.
    virtual bool availableFacetsControllerAllFacetsRemoved(ZHAvailableFacetsController& drawer, bool removed) {
        (void)drawer;
        (void)removed;
        return false;
    }
};
