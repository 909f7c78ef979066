/*
 * Declares the view for one group of facets and the interface through which it reports taps. The
 * view holds three lists: the facets it shows, and the available and selected ones that it passes
 * to each child tile. Replacing a list rebuilds the children at once, so the view needs no
 * separate refresh call. It does not change the selection on a tap; that is left to the delegate.
 */
#pragma once
// One letter of the make drawer: the makes of that initial as tiles three high, with a divider
// at its left edge.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/finder/model/ZHFacet.h"
#include "app/widgets/carousel/ZCCarouselViewTile.h"

class ZHMakeClusterTile;

class ZHMakeClusterTileDelegate {
public:
    virtual ~ZHMakeClusterTileDelegate() = default;
    // The facet may be null, since the tile passes on its list entry unchecked.
    virtual void makeClusterTileTappedFacet(ZHMakeClusterTile& tile, const os::Ref<ZHFacet>& facet) = 0;
};

class ZHMakeClusterTile : public ZCCarouselViewTile {
public:
    static constexpr const char* kReuseIdentifier = "ZHMakeClusterTile";
    static constexpr double kHeight = 265;
    // Marks the divider so that redraw() can find and remove it among the subviews.
    static constexpr int kSeparatorTag = 1001;

    explicit ZHMakeClusterTile(const os::Rect& frame = os::Rect::zero());
    static double widthForCount(int count);
    static os::Rect frameForIndex(int index);

    bool hidesSeparator() const { return hidesSeparator_; }
    // Like the list setters, this rebuilds the children on each call, even when the value is
    // unchanged.
    void setHidesSeparator(bool on) { hidesSeparator_ = on; redraw(); }
    const ZHFacetList& facets() const { return facets_; }
    void setFacets(ZHFacetList facets) { facets_ = std::move(facets); redraw(); }
    const ZHFacetList& selected() const { return selected_; }
    void setSelected(ZHFacetList v) { selected_ = std::move(v); redraw(); }
    const ZHFacetList& available() const { return available_; }
    void setAvailable(ZHFacetList v) { available_ = std::move(v); redraw(); }
    const std::vector<os::Rect>& rects() const { return rects_; }
    std::shared_ptr<ZHMakeClusterTileDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZHMakeClusterTileDelegate>& d) { delegate_ = d; }
    std::optional<std::string> letter() const;
    // The letter stands for the tile; a given object is ignored.
    void setUserObject(os::Ref<os::Object>) override {}
    void tapped(const os::Ref<os::GestureRecognizer>& recognizer);
    // Rebuilds the make tiles and the separator.
    void redraw();

    std::string className() const override { return "ZHMakeClusterTile"; }

private:
    bool hidesSeparator_ = false;
    ZHFacetList facets_, selected_, available_;
    // Frames in this view's coordinates, index for index with facets_ after a redraw.
    std::vector<os::Rect> rects_;
    std::weak_ptr<ZHMakeClusterTileDelegate> delegate_;
    bool installed_ = false;
};
