#pragma once
// The dealer balloon: name, big stars and "n review(s)" on a dark rounded body above the pin,
// with a disclosure button whose tap asks the map's delegate for the accessory action with the
// pin's view (the screens open directions). One tap reports once.
#include "os/ui/AnnotationView.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/MapView.h"

class CalloutAnnotation;
class ZVRatingView;

class MyCalloutView : public os::AnnotationView {
public:
    static constexpr const char* kClassName = "MyCalloutView";
    static os::Ref<os::AnnotationView> make(const os::Ref<CalloutAnnotation>& annotation);
    explicit MyCalloutView(const os::Ref<CalloutAnnotation>& annotation);

    os::Ref<os::Label> calloutDealerName() const { return calloutDealerName_; }
    os::Ref<ZVRatingView> calloutDealerRating() const { return calloutDealerRating_; }
    os::Ref<os::Label> calloutNumReviews() const { return calloutNumReviews_; }
    const os::Ref<os::Button>& accessory() const { return accessory_; }
    os::Ref<os::AnnotationView> parentAnnotationView() const { return parentAnnotationView_.lock(); }
    void setParentAnnotationView(const os::Ref<os::AnnotationView>& v) { parentAnnotationView_ = v; }
    os::Ref<os::MapView> mapView() const { return mapView_.lock(); }
    void setMapView(const os::Ref<os::MapView>& map) { mapView_ = map; }

    // Refills the texts from the annotation's values.
    void resetWithAnnotation(const os::Ref<CalloutAnnotation>& annotation);
    void calloutAccessoryTapped();
    std::string className() const override { return kClassName; }

private:
    void build();

    bool built_ = false;
    os::Ref<os::View> contentView_;
    os::Ref<os::Label> calloutDealerName_;
    os::Ref<ZVRatingView> calloutDealerRating_;
    os::Ref<os::Label> calloutNumReviews_;
    os::Ref<os::Button> accessory_;
    os::Weak<os::AnnotationView> parentAnnotationView_;
    os::Weak<os::MapView> mapView_;
};
