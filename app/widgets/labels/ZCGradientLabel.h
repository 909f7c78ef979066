#pragma once
// A label on a gradient that toggles between an "on" and an "off" gradient.
#include <memory>

#include "app/widgets/labels/ZCGradientLabelToggleDeleate.h"
#include "app/widgets/views/ZCGradientView.h"
#include "os/ui/Label.h"

class ZCGradientLabel : public ZCGradientView {
public:
    ZCGradientLabel(const os::Rect& frame, std::vector<os::Color> onColors, std::vector<os::Color> offColors);

    // The label covering the bounds (added on first use).
    const os::Ref<os::Label>& label();
    bool isOn() const { return isOn_; }
    const std::vector<os::Color>& onColors() const { return onColors_; }
    const std::vector<os::Color>& offColors() const { return offColors_; }
    std::shared_ptr<ZCGradientLabelToggleDeleate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZCGradientLabelToggleDeleate>& d) { delegate_ = d; }

    bool toggleLabel();
    void didMoveToSuperview() override;
    void awakeFromNib() override { label(); }

private:
    os::Ref<os::Label> label_;
    std::vector<os::Color> onColors_;
    std::vector<os::Color> offColors_;
    bool isOn_ = false;
    std::weak_ptr<ZCGradientLabelToggleDeleate> delegate_;
};
