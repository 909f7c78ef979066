#pragma once
// The dealer's pin on the dealer page's map: a position and a title, nothing more.
#include <optional>
#include <string>

#include "os/ui/Annotation.h"

class ZVDealerMapAnnotation : public os::Annotation {
public:
    ZVDealerMapAnnotation(os::Coordinate coordinate, std::optional<std::string> title)
        : coordinate_(coordinate), title_(std::move(title)) {}

    os::Coordinate coordinate() const override { return coordinate_; }
    void setCoordinate(os::Coordinate c) { coordinate_ = c; }
    std::optional<std::string> title() const override { return title_; }
    void setTitle(std::optional<std::string> t) { title_ = std::move(t); }
    std::string className() const override { return "ZVDealerMapAnnotation"; }

private:
    os::Coordinate coordinate_;
    std::optional<std::string> title_;
};
