#pragma once
// The view a map shows for an annotation: its image (or, for pins, a drawn pin) centred on the
// annotation's point, moved by centerOffset. A selected view with canShowCallout shows a callout
// (title, subtitle, accessory views) above it.
#include <optional>
#include <string>

#include "os/gfx/Color.h"
#include "os/ui/Annotation.h"
#include "os/ui/View.h"

namespace os {

class Image;
class Label;

class AnnotationView : public View {
public:
    AnnotationView(Ref<Annotation> annotation, std::string reuseIdentifier);

    const Ref<Annotation>& annotation() const { return annotation_; }
    // Overridable: the map sets it on every view it shows, reused ones included.
    virtual void setAnnotation(Ref<Annotation> a) { annotation_ = std::move(a); }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    // Sizes the view to the image.
    const Ref<Image>& image() const { return image_; }
    void setImage(Ref<Image> image);
    Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(Point p) { centerOffset_ = p; }
    Point calloutOffset() const { return calloutOffset_; }
    void setCalloutOffset(Point p) { calloutOffset_ = p; }

    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool on) { canShowCallout_ = on; }
    Ref<View> leftCalloutAccessoryView() const { return left_; }
    void setLeftCalloutAccessoryView(Ref<View> v) { left_ = std::move(v); }
    Ref<View> rightCalloutAccessoryView() const { return right_; }
    void setRightCalloutAccessoryView(Ref<View> v) { right_ = std::move(v); }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isDraggable() const { return draggable_; }
    void setDraggable(bool on) { draggable_ = on; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { setSelectedAnimated(selected, false); }
    // Overridable; the map calls it on selection changes.
    virtual void setSelectedAnimated(bool selected, bool animated);

    // Called before a queued view is handed out again.
    virtual void prepareForReuse() {}

    bool drawsContent() const override { return true; }
    void drawRect(Context& context, const Rect& rect) override;
    std::string accessibilityLabel() const override;
    std::string className() const override { return "AnnotationView"; }

private:
    Ref<Annotation> annotation_;
    std::string reuseIdentifier_;
    Ref<Image> image_;
    Point centerOffset_;
    Point calloutOffset_;
    bool canShowCallout_ = false;
    Ref<View> left_;
    Ref<View> right_;
    bool enabled_ = true;
    bool draggable_ = false;
    bool selected_ = false;
};

}  // namespace os
