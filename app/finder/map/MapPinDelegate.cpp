#include "app/finder/map/MapPinDelegate.h"

#include "app/finder/map/Annotation.h"
#include "app/finder/map/AnnotationProtocol.h"
#include "app/finder/map/AnnotationViewProtocol.h"
#include "app/finder/map/Content.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "os/ui/PinAnnotationView.h"

namespace {
os::Ref<os::MapView> refOf(os::MapView& map) { return std::static_pointer_cast<os::MapView>(map.shared_from_this()); }
}  // namespace

os::Ref<os::AnnotationView> MapPinDelegate::viewForAnnotation(os::MapView& map, const os::Ref<os::Annotation>& annotation) {
    if (os::MapView::isUserLocationAnnotation(annotation)) return nullptr;
    if (auto own = std::dynamic_pointer_cast<AnnotationProtocol>(annotation)) return own->annotationViewInMap(refOf(map));
    auto pin = map.dequeueReusableAnnotationViewWithIdentifier("MKPinAnnotationView");
    if (!pin) pin = os::make<os::PinAnnotationView>(annotation, "MKPinAnnotationView");
    else pin->setAnnotation(annotation);
    return pin;
}

void MapPinDelegate::didSelect(os::MapView& map, os::AnnotationView& view, std::optional<os::LogLevel> other) {
    if (os::MapView::isUserLocationAnnotation(view.annotation())) return;
    if (auto own = dynamic_cast<AnnotationViewProtocol*>(&view)) {
        if (other) os::log(os::LogLevel::Debug, view.className() + " conforms");
        own->didSelectAnnotationViewInMap(refOf(map));
    } else if (other) {
        os::log(*other, view.className() + " DOES NOT conform");
    }
}

void MapPinDelegate::didDeselect(os::MapView& map, os::AnnotationView& view) {
    if (os::MapView::isUserLocationAnnotation(view.annotation())) return;
    if (auto own = dynamic_cast<AnnotationViewProtocol*>(&view)) own->didDeselectAnnotationViewInMap(refOf(map));
}

os::Ref<ZVDealer> MapPinDelegate::dealerOf(const os::AnnotationView& view) {
    auto pin = std::dynamic_pointer_cast<Annotation>(view.annotation());
    if (!pin || !pin->content()) return nullptr;
    return pin->content()->values.get("dealer").objectAs<ZVDealer>();
}
