#pragma once
// One facet drawn in one of three states: selected, available, not available. ZHFacetTile adds an
// unused badge; ZHClusterTile is the make tile of the make drawer.
#include <string>

#include "app/finder/model/ZHFacet.h"
#include "app/widgets/carousel/ZCCarouselViewTile.h"

class ZCBadgeView;
namespace os {
class Label;
}

class ZHBaseFacetTile : public ZCCarouselViewTile {
public:
    using ZCCarouselViewTile::ZCCarouselViewTile;

    virtual void configureWithFacetAvailableFacetsSelectedFacets(const ZHFacet& facet, const ZHFacetList& available,
                                                                 const ZHFacetList& selected);
    // The picture key of a body type: lower case, every run of non-word characters removed.
    static std::string imageKey(const std::string& name);
    // Highlights the labels and pictures among the subviews.
    void setSubviewsHighlighted(bool on);

    std::string className() const override { return "ZHBaseFacetTile"; }
};

class ZHFacetTile : public ZHBaseFacetTile {
public:
    using ZHBaseFacetTile::ZHBaseFacetTile;
    os::Ref<ZCBadgeView> badgeView;
    // The body-type tiles name their picture below it.
    os::Ref<os::Label> captionLabel;
    void configureWithFacetAvailableFacetsSelectedFacets(const ZHFacet& facet, const ZHFacetList& available,
                                                         const ZHFacetList& selected) override;
    std::string className() const override { return "ZHFacetTile"; }
};

class ZHClusterTile : public ZHBaseFacetTile {
public:
    static constexpr const char* kNibName = "ZHClusterTile";
    using ZHBaseFacetTile::ZHBaseFacetTile;
    std::string className() const override { return "ZHClusterTile"; }
};

// The nibs "ZHFacetTile" (body type and feature tiles) and "ZHClusterTile" (make tiles).
void zhRegisterFacetTileNibs();
