/*
 * Shows a rating as a row of star layers with a drawn message beside it. The rating setters store
 * their values and call reload(), which clears the sublayers, rebuilds the stars through
 * initStarLayers() and asks for a redraw; drawRect() then places the message after the last star.
 * The header's setScale() only stores its value, so the stars change with the next reload().
 */
#include "app/widgets/views/ZCRatingView.h"

#include <cmath>

#include "os/device/Device.h"
#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/gfx/TextLayout.h"
#include "os/base/Value.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/Layer.h"

ZCRatingView::ZCRatingView(const os::Rect& frame) : os::View(frame) {}

void ZCRatingView::awakeFromNib() {
    scale_ = 5;
    rating_ = 1.0f;
    if (msgLabel_) msgLabel_->setHidden(true);
}

void ZCRatingView::setUserRatingMessage(float rating, std::string message) {
    rating_ = rating;
    message_ = std::move(message);
    reload();
}

void ZCRatingView::setAverageRating(float rating) {
    rating_ = rating;
    // The count passes through float, which is exact up to 16777216; 16777217 is rounded to that
    // number.
    message_ = (numberOfReview_ == 0 ? std::string("No")
                                     : os::shortestDoubleText(static_cast<double>(static_cast<float>(numberOfReview_)))) +
               " Ratings";
    reload();
}

void ZCRatingView::setAverageRatingOutOfNumberOfReview(float rating, unsigned scale, unsigned numberOfReview) {
    // Both values must be stored before setAverageRating(), which builds the message from the
    // count and the stars from the scale.
    scale_ = scale;
    numberOfReview_ = numberOfReview;
    setAverageRating(rating);
}

os::Size ZCRatingView::ratingStarSize() const {
    auto image = os::ImageRegistry::imageNamed("Star-empty.png");
    // Measured in pixels, whereas initStarLayers() lays out the row by the image's size().
    return image ? os::Size{static_cast<double>(image->pixelWidth()), static_cast<double>(image->pixelHeight())} : os::Size{};
}

void ZCRatingView::reload() {
    // Walks a copy, because removing a layer changes the list being walked. Every sublayer goes,
    // whoever added it.
    for (auto sub : std::vector<os::Ref<os::Layer>>(layer()->sublayers())) sub->removeFromSuperlayer();
    initStarLayers();
    setNeedsDisplay();
}

std::vector<std::string> ZCRatingView::starNames() const { return starNames_; }

void ZCRatingView::initStarLayers() {
    starNames_.clear();
    // NaN and infinity have no value as a long. No stars are shown for them, but the message is
    // still drawn.
    if (!std::isfinite(rating_)) return;
    // The two bounds differ only for a fractional rating: 3.2 gives full 3 and part 4, so stars 0
    // to 2 are full, star 3 is half and star 4 is empty. A rating of 3 gives 3 and 3, hence no
    // half star.
    const long full = static_cast<long>(std::floor(rating_));
    const long part = static_cast<long>(std::ceil(rating_));
    for (unsigned i = 0; i < scale_; ++i) {
        const long k = static_cast<long>(i);
        const char* name = k < full ? "Star-full.png" : (k < part ? "Star-half.png" : "Star-empty.png");
        starNames_.push_back(name);
        auto image = os::ImageRegistry::imageNamed(name);
        auto star = os::make<os::Layer>();
        star->setContentsScale(os::Device::currentDevice()->screenScale());
        const os::Size s = image ? image->size() : os::Size{};
        star->setBounds(os::Rect(0, 0, s.width, s.height));
        star->setContents(image);
        // The position is the star's centre: at a width of 20, star 2 is centred on 50 and spans
        // 40 to 60.
        star->setPosition({i * s.width + s.width / 2, s.height / 2});
        layer()->addSublayer(star);
    }
}

void ZCRatingView::drawRect(os::Context& context, const os::Rect&) {
    if (!message_.empty()) {
        const os::Font font = msgLabel_ ? msgLabel_->font() : os::Font::systemFont(12);
        const os::Color color = msgLabel_ ? msgLabel_->textColor() : os::Color::black();
        const os::Size size = os::sizeWithFont(message_, font);
        double x = 5;
        if (!layer()->sublayers().empty()) x = layer()->sublayers().back()->frame().maxX() + 5;
        context.setFillColor(color);
        context.drawText(os::AttributedString(message_), os::Rect(x, 2, size.width, size.height), {}, font);
    }
    layer()->setMasksToBounds(true);
}
