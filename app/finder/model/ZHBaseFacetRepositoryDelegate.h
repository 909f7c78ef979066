#pragma once
#include "os/base/Object.h"

class ZHBaseFacetRepository;

class ZHBaseFacetRepositoryDelegate {
public:
    virtual ~ZHBaseFacetRepositoryDelegate() = default;
    // Fresh base facets arrived; on the main queue.
    virtual void baseFacetsRepositoryBaseFacetsUpdated(ZHBaseFacetRepository& repository) = 0;
};
