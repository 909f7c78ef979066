#pragma once
// Something placed on a map: a coordinate with an optional title and subtitle. PointAnnotation
// holds its values; UserLocation is the map's own annotation for the device's position.
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/device/Coordinate.h"

namespace os {

class Annotation : public Object {
public:
    virtual Coordinate coordinate() const = 0;
    virtual std::optional<std::string> title() const { return std::nullopt; }
    virtual std::optional<std::string> subtitle() const { return std::nullopt; }
    std::string className() const override { return "Annotation"; }
};

class PointAnnotation : public Annotation {
public:
    PointAnnotation() = default;
    explicit PointAnnotation(Coordinate c, std::optional<std::string> title = std::nullopt,
                             std::optional<std::string> subtitle = std::nullopt)
        : coordinate_(c), title_(std::move(title)), subtitle_(std::move(subtitle)) {}

    Coordinate coordinate() const override { return coordinate_; }
    void setCoordinate(Coordinate c) { coordinate_ = c; }
    std::optional<std::string> title() const override { return title_; }
    void setTitle(std::optional<std::string> t) { title_ = std::move(t); }
    std::optional<std::string> subtitle() const override { return subtitle_; }
    void setSubtitle(std::optional<std::string> s) { subtitle_ = std::move(s); }
    std::string className() const override { return "PointAnnotation"; }

private:
    Coordinate coordinate_;
    std::optional<std::string> title_;
    std::optional<std::string> subtitle_;
};

// The device's position on a map; titled "Current Location". Not updating until it has a fix.
class UserLocation : public Annotation {
public:
    Coordinate coordinate() const override { return coordinate_; }
    std::optional<std::string> title() const override { return title_; }
    void setTitle(std::optional<std::string> t) { title_ = std::move(t); }
    bool hasFix() const { return hasFix_; }
    bool isUpdating() const { return updating_; }
    std::string className() const override { return "UserLocation"; }

private:
    friend class MapView;
    Coordinate coordinate_;
    std::optional<std::string> title_ = std::string("Current Location");
    bool hasFix_ = false;
    bool updating_ = false;
};

}  // namespace os
