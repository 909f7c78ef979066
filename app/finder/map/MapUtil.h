#pragma once
// Map helpers: a dealer's pin content, the smallest region around annotations and random pins
// for trying maps out.
#include <vector>

#include "app/finder/map/Annotation.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "os/ui/CoordinateRegion.h"
#include "os/ui/MapView.h"

class MapUtil {
public:
    // A dealer's pin: the `pinImage` icon from the bundle, the dealer balloon, the dealer's
    // position, name, review count and rating, and the dealer itself (without a dealer, the icon
    // and balloon only).
    static os::Ref<Content> dealerPinContent(const os::Ref<ZVDealer>& dealer, const std::string& pinImage);
    // Centre in the middle of each range, span the range itself, no margin (one pin: span 0).
    // No annotations: the region of the untouched bounds (360/-360).
    static os::CoordinateRegion regionForAnnotations(const std::vector<os::Ref<os::Annotation>>& annotations);
    // n pins at random points of the map's bounds, each with the ghost content and the map.
    static std::vector<os::Ref<Annotation>> createAnnotationsForVisibleMap(const os::Ref<os::MapView>& map, unsigned long n);
    // n such pins in the region's lower 80 % of latitudes and a band shifted a tenth east, no map.
    static std::vector<os::Ref<Annotation>> createAnnotationsForRegion(const os::CoordinateRegion& region, unsigned long n);
};
