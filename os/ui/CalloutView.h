#pragma once
#include "os/ui/View.h"

namespace os {

class AnnotationView;
class Label;

// The balloon over a selected annotation: title, subtitle and the annotation view's accessories.
class CalloutView : public View {
public:
    CalloutView();
    void showFor(AnnotationView& view);
    const Ref<Label>& titleLabel() const { return title_; }
    const Ref<Label>& subtitleLabel() const { return subtitle_; }
    bool drawsContent() const override { return true; }
    void drawRect(Context& context, const Rect& rect) override;
    std::string className() const override { return "CalloutView"; }

private:
    Ref<Label> title_;
    Ref<Label> subtitle_;
};

}  // namespace os
