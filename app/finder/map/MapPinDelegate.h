#pragma once
// What every dealer map's delegate does alike: pins that draw themselves (or a plain pin), selection
// passed on to views that take it, the dealer a pin carries, the region that holds the pins, and
// directions from a pin's callout.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Log.h"
#include "os/ui/MapView.h"

class Annotation;
class ZCTrackedStyle;
class ZVDealer;

class MapPinDelegate {
public:
    // The annotation's own view, a reused plain pin, or none for the shopper's position.
    static os::Ref<os::AnnotationView> viewForAnnotation(os::MapView& map, const os::Ref<os::Annotation>& annotation);
    // Passes a selection to a view that takes it; another view is logged at `other` (none: not logged).
    static void didSelect(os::MapView& map, os::AnnotationView& view, std::optional<os::LogLevel> other = std::nullopt);
    static void didDeselect(os::MapView& map, os::AnnotationView& view);
    // The dealer in the content of a view's pin, if any.
    static os::Ref<ZVDealer> dealerOf(const os::AnnotationView& view);
    // Adds the pins after moving the map onto the region that holds them all, widened by `margin`
    // degrees each way (a region the map refuses is logged and the pins are added all the same).
    static void addPinsFitting(os::MapView& map, const std::vector<os::Ref<Annotation>>& annotations, double margin);
    // Directions to the dealer of a tapped callout, tracked as a "get_directions" link of `pageName`.
    static void openDirections(const os::AnnotationView& view, const std::string& pageName,
                               const std::shared_ptr<const ZCTrackedStyle>& style);
};
