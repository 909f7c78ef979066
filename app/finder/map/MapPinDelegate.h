#pragma once
// What every dealer map's delegate does alike: pins that draw themselves (or a plain pin), selection
// passed on to views that take it, and the dealer a pin carries.
#include <memory>
#include <optional>

#include "os/base/Log.h"
#include "os/ui/MapView.h"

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
};
