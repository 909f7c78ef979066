#pragma once
// The finder's phone result list as the search screens see it: it is handed the facets to list
// before it is shown (the result list itself lives with the finder).
#include "app/finder/model/ZHFacet.h"

class ZVSelectedFacetsHolder {
public:
    virtual ~ZVSelectedFacetsHolder() = default;
    virtual void setSelectedFacets(const ZHFacetList& facets) = 0;
};
