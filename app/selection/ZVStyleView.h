#pragma once
// The dark bar that shows the trim and style in force and takes the picker's gestures.
#include "os/ui/Label.h"
#include "os/ui/View.h"

class ZVStyle;

class ZVStyleView : public os::View {
public:
    using os::View::View;

    const os::Ref<os::Label>& trimLabel() const { return trimLabel_; }
    void setTrimLabel(os::Ref<os::Label> v) { trimLabel_ = std::move(v); }
    const os::Ref<os::Label>& styleLabel() const { return styleLabel_; }
    void setStyleLabel(os::Ref<os::Label> v) { styleLabel_ = std::move(v); }

    void awakeFromNib() override;
    // The style's trim name and name; labels that start invisible fade in.
    void setStyle(const os::Ref<ZVStyle>& style);

    std::string className() const override { return "ZVStyleView"; }

private:
    os::Ref<os::Label> trimLabel_, styleLabel_;
};
