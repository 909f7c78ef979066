#pragma once
// What the carousel asks of a reusable tile view. Only prepareForReuse is required; the others
// answer as a tile that does not implement them would.
#include <optional>
#include <string>

#include "os/gfx/Geometry.h"

class ZCCarouselTile {
public:
    virtual ~ZCCarouselTile() = default;
    virtual void prepareForReuse() = 0;
    // A point in the tile's coordinates whose tap the carousel ignores.
    virtual bool ignoreTapAtLocation(os::Point location) { (void)location; return false; }
    // The reuse identifier; nullopt for none.
    virtual std::optional<std::string> identifier() const { return std::nullopt; }
    virtual void setIdentifier(std::optional<std::string> identifier) { (void)identifier; }
};
