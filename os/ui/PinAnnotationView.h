#pragma once
// An annotation view that draws a map pin (head and needle) in its colour, its point at the
// needle's tip.
#include "os/ui/AnnotationView.h"

namespace os {

enum class PinAnnotationColor { Red, Green, Purple };

class PinAnnotationView : public AnnotationView {
public:
    PinAnnotationView(Ref<Annotation> annotation, std::string reuseIdentifier);

    PinAnnotationColor pinColor() const { return pinColor_; }
    void setPinColor(PinAnnotationColor c) { pinColor_ = c; setNeedsDisplay(); }
    bool animatesDrop() const { return animatesDrop_; }
    void setAnimatesDrop(bool on) { animatesDrop_ = on; }

    void drawRect(Context& context, const Rect& rect) override;
    std::string className() const override { return "PinAnnotationView"; }

private:
    PinAnnotationColor pinColor_ = PinAnnotationColor::Red;
    bool animatesDrop_ = false;
};

}  // namespace os
