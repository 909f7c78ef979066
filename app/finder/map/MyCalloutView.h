#pragma once
// The dealer balloon: name, big stars and "n review(s)" from the nib "MyCalloutView", with the
// disclosure button whose tap asks the map's delegate for the accessory action with the pin's
// view (the screens open directions).
#include "app/finder/map/CalloutView.h"
#include "os/ui/Label.h"

class ZVRatingView;

class MyCalloutView : public CalloutView {
public:
    static constexpr const char* kClassName = "MyCalloutView";
    // The nib: a 200 x 60 content view with the three outlets.
    static void registerNib();
    static os::Ref<os::AnnotationView> initWithAnnotation(const os::Ref<CalloutAnnotation>& annotation);
    explicit MyCalloutView(const os::Ref<CalloutAnnotation>& annotation);

    os::Ref<os::Label> calloutDealerName() const { return calloutDealerName_; }
    void setCalloutDealerName(os::Ref<os::Label> l) { calloutDealerName_ = std::move(l); }
    os::Ref<ZVRatingView> calloutDealerRating() const { return calloutDealerRating_; }
    void setCalloutDealerRating(os::Ref<ZVRatingView> v) { calloutDealerRating_ = std::move(v); }
    os::Ref<os::Label> calloutNumReviews() const { return calloutNumReviews_; }
    void setCalloutNumReviews(os::Ref<os::Label> l) { calloutNumReviews_ = std::move(l); }

    // Refills the texts from the annotation's values.
    void resetWithAnnotation(const os::Ref<CalloutAnnotation>& annotation) override;
    // A recycled balloon told of no annotation keeps its size and texts.
    void setAnnotation(os::Ref<os::Annotation> annotation) override;
    // Taps on the button are reported by the button, once a gesture; elsewhere in the balloon
    // a tap reports nothing.
    void handleTouch(const os::Ref<os::GestureRecognizer>& recognizer) override;
    std::string className() const override { return kClassName; }

private:
    os::Ref<os::Label> calloutDealerName_;
    os::Ref<ZVRatingView> calloutDealerRating_;
    os::Ref<os::Label> calloutNumReviews_;
};
