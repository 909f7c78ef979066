#pragma once
// What a vehicle takes from the tablet finder's style record (which implements this).

#include <cstdint>
#include <optional>
#include <string>

#include "os/base/Value.h"

class ZVFinderStyle {
public:
    virtual ~ZVFinderStyle() = default;
    virtual std::optional<std::string> finderMakeName() const = 0;
    virtual std::optional<std::string> finderModelName() const = 0;
    virtual std::optional<std::int64_t> finderYear() const = 0;
    virtual std::optional<std::string> finderSubModelName() const = 0;
    virtual std::optional<std::int64_t> finderSubmodelId() const = 0;
    virtual std::optional<std::string> finderModelLinkCode() const = 0;
    virtual std::int32_t finderPublicationState() const = 0;
    // What the photo request of a tablet style reads, and where its answer goes.
    virtual std::optional<std::string> finderMakeNiceName() const { return std::nullopt; }
    virtual std::optional<std::string> finderModelNiceName() const { return std::nullopt; }
    // Replaces the style's photo assets with those of a media JSON array (none for nullptr).
    virtual void updatePhotoAssetsWithArray(const os::Value*) {}
};
