#pragma once
// The swatch of an exterior or interior colour: a black-outlined rounded rectangle in the primary
// colour, its lower-right triangle in the secondary colour; "not available" without a colour.

#include <optional>

#include "os/ui/View.h"

namespace os {
class Image;
class ImageView;
class Label;
}  // namespace os

class ZVColorChip : public os::View {
public:
    explicit ZVColorChip(const os::Rect& frame = {}) : os::View(frame) { setBackgroundColor(os::Color::clear()); }
    static os::Ref<ZVColorChip> colorChip(const os::Rect& frame);

    const os::Ref<os::ImageView>& imageView() const { return imageView_; }
    const os::Ref<os::Label>& notAvailable() const { return notAvailable_; }
    os::Color primaryColor() const { return primaryColor_; }
    const std::optional<os::Color>& secondaryColor() const { return secondaryColor_; }
    double radius() const { return radius_; }

    void setPrimaryColor(std::optional<os::Color> color);
    void setSecondaryColor(std::optional<os::Color> color) { secondaryColor_ = color; }
    void setRadius(double radius) { radius_ = radius; setNeedsDisplay(); }
    void setImage(os::Ref<os::Image> image);

    bool drawsContent() const override { return true; }
    void drawRect(os::Context& context, const os::Rect& rect) override;

    std::string className() const override { return "ZVColorChip"; }

private:
    os::Ref<os::ImageView> imageView_;
    os::Ref<os::Label> notAvailable_;
    os::Color primaryColor_ = os::Color::clear();
    std::optional<os::Color> secondaryColor_;
    double radius_ = 5;
};
