#pragma once
// One IIHS grade as its badge, or the title "Not Tested" for no grade. The tablet's safety page
// loads it from the nib "ZHIIHSRatingView"; phone and tablet use their own images.
#include <cstdint>

#include "os/ui/View.h"

namespace os {
class Image;
class ImageView;
class Label;
}  // namespace os

class ZVIIHSRatingView : public os::View {
public:
    static constexpr const char* kNibName = "ZHIIHSRatingView";
    using os::View::View;
    static os::Ref<ZVIIHSRatingView> viewWithFrame(const os::Rect& frame);
    static void registerNib();

    const os::Ref<os::Label>& ratingTitle() const { return ratingTitle_; }
    void setRatingTitle(os::Ref<os::Label> l) { ratingTitle_ = std::move(l); }
    const os::Ref<os::ImageView>& ratingIcon() const { return ratingIcon_; }

    // The icon view, placed by the grade-1 image: right-aligned on the tablet, at x 8 on the phone.
    void sharedInit();
    // 1 Good, 2 Acceptable, 3 Marginal, 4 Poor; anything else shows "Not Tested" and no icon.
    void setRatingValue(std::int32_t value);
    static os::Ref<os::Image> imageFromRating(std::int32_t value);

    std::string className() const override { return "ZVIIHSRatingView"; }

private:
    os::Ref<os::Label> ratingTitle_;
    os::Ref<os::ImageView> ratingIcon_;
};
