#pragma once
// The base tile of the carousel: optional image, title, subtitle, accessory, video marker and
// spinner outlets, a reuse identifier, the data index it shows, and a highlight made of a border
// round the image and a small arrow beside it.
#include <optional>
#include <string>

#include "app/widgets/carousel/ZCCarouselTile.h"
#include "os/gfx/Color.h"
#include "os/ui/View.h"

namespace os {
class ImageView;
class Label;
class ActivityIndicatorView;
class ShapeLayer;
}  // namespace os

class ZCCarouselViewTile : public os::View, public ZCCarouselTile {
public:
    ZCCarouselViewTile();
    explicit ZCCarouselViewTile(const os::Rect& frame);

    // ZCCarouselTile
    void prepareForReuse() override;
    // True when the accessory view's frame holds the point.
    bool ignoreTapAtLocation(os::Point location) override;
    std::optional<std::string> identifier() const override { return identifier_; }
    void setIdentifier(std::optional<std::string> identifier) override { identifier_ = std::move(identifier); }

    virtual void reload() {}
    // Border and arrow on, or off, in a 0.5 s view animation.
    virtual void highlightTile(bool on);
    // Builds the arrow layer once.
    void initShapeLayer();

    unsigned tileIndex() const { return tileIndex_; }
    void setTileIndex(unsigned index) { tileIndex_ = index; }
    const os::Ref<os::ImageView>& imageView() const { return imageView_; }
    void setImageView(os::Ref<os::ImageView> v) { imageView_ = std::move(v); }
    void setLandscapeImageView(os::Ref<os::ImageView> v) { landscapeImageView_ = std::move(v); }
    const os::Ref<os::View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(os::Ref<os::View> v) { accessoryView_ = std::move(v); }
    const os::Ref<os::Label>& titleLabel() const { return titleLabel_; }
    void setTitleLabel(os::Ref<os::Label> l) { titleLabel_ = std::move(l); }
    const os::Ref<os::Label>& subtitleLabel() const { return subtitleLabel_; }
    void setSubtitleLabel(os::Ref<os::Label> l) { subtitleLabel_ = std::move(l); }
    // nullopt: opaque red #E80000.
    std::optional<os::Color> selectedColor() const { return selectedColor_; }
    void setSelectedColor(std::optional<os::Color> c) { selectedColor_ = c; }
    virtual os::Ref<os::Object> userObject() const { return userObject_; }
    virtual void setUserObject(os::Ref<os::Object> o) { userObject_ = std::move(o); }
    const os::Ref<os::View>& videoArrow() const { return videoArrow_; }
    void setVideoArrow(os::Ref<os::View> v) { videoArrow_ = std::move(v); }
    bool animateTileTransition() const { return animateTileTransition_; }
    void setAnimateTileTransition(bool on) { animateTileTransition_ = on; }
    bool isActive() const { return isActive_; }
    void setIsActive(bool on) { isActive_ = on; }
    bool highlightArrowPointDown() const { return highlightArrowPointDown_; }
    void setHighlightArrowPointDown(bool on) { highlightArrowPointDown_ = on; }
    const os::Ref<os::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    void setActivityIndicator(os::Ref<os::ActivityIndicatorView> v) { activityIndicator_ = std::move(v); }
    const os::Ref<os::ShapeLayer>& shapeLayer() const { return shapeLayer_; }

private:
    os::Color highlightColor() const;

    std::optional<std::string> identifier_;
    unsigned tileIndex_ = 0;
    os::Ref<os::ImageView> imageView_;
    os::Ref<os::ImageView> landscapeImageView_;
    os::Ref<os::View> accessoryView_;
    os::Ref<os::Label> titleLabel_;
    std::optional<os::Color> selectedColor_;
    os::Ref<os::Object> userObject_;
    os::Ref<os::View> videoArrow_;
    bool animateTileTransition_ = true;
    bool isActive_ = false;
    bool highlightArrowPointDown_ = false;
    os::Ref<os::Label> subtitleLabel_;
    os::Ref<os::ActivityIndicatorView> activityIndicator_;
    os::Ref<os::ShapeLayer> shapeLayer_;
};
