#pragma once
// An image view: draws its image by its content mode; can cycle through frame images on the clock.
#include <vector>

#include "os/ui/View.h"

namespace os {

class Image;
class Timer;

class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    // Sized to the image (zero frame when there is none).
    explicit ImageView(Ref<Image> image, Ref<Image> highlightedImage = nullptr);
    ~ImageView() override;

    const Ref<Image>& image() const { return image_; }
    void setImage(Ref<Image> image);
    const Ref<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(Ref<Image> image) { highlightedImage_ = std::move(image); setNeedsDisplay(); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on) { highlighted_ = on; setNeedsDisplay(); }
    // The image drawn now: an animation frame while animating, else the (highlighted) image.
    Ref<Image> displayedImage() const;
    // Where the displayed image is drawn, placed by the content mode (in bounds coordinates; the
    // bounds when there is none).
    Rect displayedImageRect() const;

    // Frame animation: every image for duration / count seconds, repeated `repeatCount` times
    // (0: forever). A zero duration means 1/30 s a frame.
    const std::vector<Ref<Image>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<Ref<Image>> images) { animationImages_ = std::move(images); }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double d) { animationDuration_ = d; }
    long animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(long n) { animationRepeatCount_ = n; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    long currentAnimationFrame() const { return frame_; }

    // Samples `image` as the first drawing of a view of `size` points at `scale` with `mode` does
    // (the view at a whole pixel), into the cache that drawing takes it from. For any thread: a
    // photo made ready before it is shown, so that showing it does not resample it.
    static void prepareForDisplay(const Ref<Image>& image, Size size, ContentMode mode, double scale);

    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    Size sizeThatFits(Size size) const override;
    Size intrinsicContentSize() const override;

private:
    void tick();

    Ref<Image> image_;
    Ref<Image> highlightedImage_;
    bool highlighted_ = false;
    std::vector<Ref<Image>> animationImages_;
    double animationDuration_ = 0;
    long animationRepeatCount_ = 0;
    bool animating_ = false;
    long frame_ = 0;
    long framesShown_ = 0;
    Ref<Timer> timer_;
};

}  // namespace os
