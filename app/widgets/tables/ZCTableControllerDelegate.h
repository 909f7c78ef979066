/*
 * Lets an implementer suggest a size for popover display; the default gives none.
 */
#pragma once
#include <optional>

#include "os/gfx/Geometry.h"

class ZCTableControllerDelegate {
public:
    virtual ~ZCTableControllerDelegate() = default;
    // Optional: nullopt when not answered.
    virtual std::optional<os::Size> contentSizeForViewInPopover() { return std::nullopt; }
};
