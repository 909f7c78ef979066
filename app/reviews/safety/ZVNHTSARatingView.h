#pragma once
// Five stars for one NHTSA result, or a "not tested" label when no test was made. The tablet's
// safety page loads it from the nib "ZHNHTSARatingView"; the phone uses its own images.
#include <optional>
#include <vector>

#include "os/ui/View.h"

namespace os {
class Image;
class ImageView;
class Label;
}  // namespace os

class ZVNHTSARatingView : public os::View {
public:
    static constexpr const char* kNibName = "ZHNHTSARatingView";
    using os::View::View;
    // A view made in code, set up.
    static os::Ref<ZVNHTSARatingView> viewWithFrame(const os::Rect& frame);
    static void registerNib();

    const std::vector<os::Ref<os::ImageView>>& stars() const { return stars_; }
    const os::Ref<os::Image>& full() const { return full_; }
    const os::Ref<os::Image>& empty() const { return empty_; }
    const os::Ref<os::Image>& half() const { return half_; }
    const os::Ref<os::Label>& notAvailableView() const { return notAvailableView_; }
    void setNotAvailableView(os::Ref<os::Label> l) { notAvailableView_ = std::move(l); }

    // Five star views from the full-star image, left to right.
    void sharedInit();
    // Picks the full, empty and half images for the device.
    void awakeFromNib() override;
    // Star i is full when the rating exceeds i, else empty; no rating clears them all and shows
    // the label. Half stars are never shown.
    void setRatingValue(std::optional<double> rating);

    std::string className() const override { return "ZVNHTSARatingView"; }

private:
    std::vector<os::Ref<os::ImageView>> stars_;
    os::Ref<os::Image> full_, empty_, half_;
    os::Ref<os::Label> notAvailableView_;
};
