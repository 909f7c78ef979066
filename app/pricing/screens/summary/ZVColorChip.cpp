/*
 * Paints the swatch in drawRect() and lays two subviews over it, a picture and an "N/A" label.
 * Only colorChip() creates those subviews; a chip built by the constructor alone has neither,
 * which is why the setters test for them.
 */
#include "app/pricing/screens/summary/ZVColorChip.h"

#include "os/gfx/Context.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"

os::Ref<ZVColorChip> ZVColorChip::colorChip(const os::Rect& frame) {
    auto chip = os::make<ZVColorChip>(frame);
    // These are references to the chip's own members; with plain auto the new views would never
    // reach the chip's fields.
    auto& imageView_ = chip->imageView_;
    auto& notAvailable_ = chip->notAvailable_;
    imageView_ = os::make<os::ImageView>(chip->bounds());
    imageView_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    imageView_->setHidden(true);
    chip->addSubview(imageView_);
    notAvailable_ = os::make<os::Label>(chip->bounds());
    notAvailable_->setText("N/A");
    notAvailable_->setFont(os::Font::systemFont(10));
    notAvailable_->setTextAlignment(os::TextAlignment::Center);
    notAvailable_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    chip->addSubview(notAvailable_);
    return chip;
}

void ZVColorChip::setPrimaryColor(std::optional<os::Color> color) {
    // No colour is stored as clear, so drawRect() can fill without a test.
    primaryColor_ = color.value_or(os::Color::clear());
    setBackgroundColor(os::Color::clear());
    if (notAvailable_) notAvailable_->setHidden(color.has_value());
    setNeedsDisplay();
}

void ZVColorChip::setImage(os::Ref<os::Image> image) {
    if (!imageView_) return;
    // Test before the move below, which may leave image empty.
    imageView_->setHidden(image == nullptr);
    imageView_->setImage(std::move(image));
}

void ZVColorChip::drawRect(os::Context& context, const os::Rect& rect) {
    context.saveGState();
    context.setStrokeColor(os::Color::black());
    context.setLineWidth(1);
    context.beginPath();
    context.addRoundedRect(rect, radius_);
    // Keeps the square-cornered triangle inside the rounded outline.
    context.clip();
    context.setFillColor(primaryColor_);
    context.beginPath();
    context.addRoundedRect(rect, radius_);
    context.fillPath();
    if (secondaryColor_) {
        const double maxX = rect.origin.x + rect.size.width, maxY = rect.origin.y + rect.size.height;
        context.setFillColor(*secondaryColor_);
        context.beginPath();
        // For a 40 by 20 rect at the origin the corners are (0,20), (40,20) and (40,0).
        context.moveTo({0, maxY});
        context.lineTo({maxX, maxY});
        context.lineTo({maxX, 0});
        context.closePath();
        context.fillPath();
        context.beginPath();
        context.moveTo({0, maxY});
        context.lineTo({maxX, 0});
        context.strokePath();
    }
    // Outlined last, so the fills cannot cover the border.
    context.beginPath();
    context.addRoundedRect(rect, radius_);
    context.strokePath();
    context.restoreGState();
}
