#pragma once
// A tile for a recent finder search: the search's title and its photo.
#include "app/research/grid/ZHResultTile.h"

class ZHRecentFinderResultTile : public ZHResultTile {
public:
    using ZHResultTile::ZHResultTile;

    // A ZHFinderResult: its title in the title label, the picture of the file at its photoSrc in
    // the image view.
    void setUserObject(os::Ref<os::Object> object) override;

    std::string className() const override { return "ZHRecentFinderResultTile"; }
};
