#pragma once
// A thumbnail of the photos page: the picture and a marker for a video.
#include "app/widgets/carousel/ZCCarouselViewTile.h"

namespace os {
class ImageView;
}

class ZHPhotoPageTile : public ZCCarouselViewTile {
public:
    static constexpr const char* kNibName = "ZHPhotoPageTile";
    explicit ZHPhotoPageTile(const os::Rect& frame);
    // Makes the subviews (a view cannot add them while it is being made); the nib calls it.
    void setUp();
    const os::Ref<os::ImageView>& imageView() const { return imageView_; }
    const os::Ref<os::View>& videoMarker() const { return videoMarker_; }
    // The hidden play marker, centred on a tile of `frame` and kept there as the tile resizes.
    static os::Ref<os::View> makeVideoMarker(const os::Rect& frame);
    static void registerNib();
    std::string className() const override { return "ZHPhotoPageTile"; }

private:
    bool madeSubviews_ = false;
    os::Ref<os::ImageView> imageView_;
    os::Ref<os::View> videoMarker_;
};
