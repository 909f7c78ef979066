#pragma once
// A balloon over a selected pin: a dark translucent glossy body with a pointer towards the pin,
// sized from its content view (inset 11, 22 wider and 36 taller), standing 13 points above the
// pin, with a disclosure button. Upright and unscaled, its shadow is painted apart once per size
// and copied pixel for pixel in each frame. Each time it lands on the map it re-centres the map on its
// annotation and grows in with a three-step bounce. Subclasses fill it from the annotation.
#include <optional>
#include <string>

#include "app/finder/map/AnnotationViewProtocol.h"
#include "os/ui/AnnotationView.h"
#include "os/ui/Button.h"
#include "os/ui/MapView.h"

class CalloutAnnotation;

class BaseCalloutView : public os::AnnotationView, public AnnotationViewProtocol {
public:
    struct FloatRect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    BaseCalloutView(os::Ref<os::Annotation> annotation, std::string reuseIdentifier);

    // Abstract here: both raise the internal-inconsistency exception on the base class.
    static os::Ref<os::AnnotationView> initWithAnnotation(const os::Ref<CalloutAnnotation>& annotation);
    virtual void resetWithAnnotation(const os::Ref<CalloutAnnotation>& annotation);

    os::Ref<os::AnnotationView> parentAnnotationView() const { return parentAnnotationView_.lock(); }
    void setParentAnnotationView(const os::Ref<os::AnnotationView>& v) { parentAnnotationView_ = v; }
    os::Ref<os::MapView> mapView() const { return mapView_.lock(); }
    void setMapView(const os::Ref<os::MapView>& map) { mapView_ = map; }
    const os::Ref<os::View>& contentView() const { return contentView_; }
    void setContentView(const os::Ref<os::View>& view);
    const os::Ref<os::Button>& accessory() const { return accessory_; }
    FloatRect endFrame() const { return endFrame_; }
    float yShadowOffset();

    void setAnnotation(os::Ref<os::Annotation> annotation) override;
    void setAnnotationAndAdjustMap(os::Ref<os::Annotation> annotation);
    void prepareFrameSize();
    void prepareOffset();
    void prepareAccessoryFrame();
    double relativeParentXPosition() const;
    void adjustMapRegionIfNeeded();
    void calloutAccessoryTapped();

    // Grow-in: the balloon scales about the point 19 points below its frame.
    double xTransformForScale(double scale) const;
    double yTransformForScale(double scale) const;
    os::AffineTransform transformForScale(double scale) const;
    void animateIn();
    void animateInStepTwo();
    void animateInStepThree();

    void didSelectAnnotationViewInMap(const os::Ref<os::MapView>&) override {}
    void didDeselectAnnotationViewInMap(const os::Ref<os::MapView>&) override {}
    void didMoveToSuperview() override;
    void drawRect(os::Context& context, const os::Rect& rect) override;
    std::string className() const override { return "BaseCalloutView"; }

protected:
    // Adds the button; called once the view is owned (subviews need it).
    void setUp();

private:
    void addOutline(os::Context& context) const;
    void drawBalloon(os::Context& context, bool shadow) const;

    // What the shadow's picture was painted for: its size, shadow, scale and the balloon's place within a pixel.
    struct Painted {
        os::Size size;
        float shadowOffset = 0;
        double scale = 0, phaseX = 0, phaseY = 0;
        bool operator==(const Painted&) const = default;
    };
    std::optional<Painted> painted_;
    os::Ref<os::Image> picture_;

    os::Weak<os::AnnotationView> parentAnnotationView_;
    os::Weak<os::MapView> mapView_;
    os::Ref<os::View> contentView_;
    os::Ref<os::Button> accessory_;
    FloatRect endFrame_;
    float yShadowOffset_ = 0;
    bool setUp_ = false;
};
