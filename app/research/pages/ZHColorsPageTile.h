#pragma once
// A colour of the colours page: its swatch (or photo) and its name.
#include "app/widgets/carousel/ZCCarouselTile.h"
#include "os/ui/View.h"

class ZVColorChip;
namespace os {
class Image;
class Label;
}  // namespace os

class ZHColorsPageTile : public os::View, public ZCCarouselTile {
public:
    explicit ZHColorsPageTile(const os::Rect& frame);
    // Makes the subviews (a view cannot add them while it is being made); the nib calls it.
    void setUp();
    const os::Ref<ZVColorChip>& colorChip() const { return colorChip_; }
    const os::Ref<os::Label>& label() const { return label_; }
    os::Size colorChipSize() const;
    void setCornerRadius(double radius);
    void setPrimaryColorAndSecondary(std::optional<os::Color> primary, std::optional<os::Color> secondary);
    void setCaption(const std::string& caption);
    void setImage(os::Ref<os::Image> image);
    void prepareForReuse() override;
    std::optional<std::string> identifier() const override { return identifier_; }
    void setIdentifier(std::optional<std::string> identifier) override { identifier_ = std::move(identifier); }
    std::string className() const override { return "ZHColorsPageTile"; }

private:
    bool madeSubviews_ = false;
    void outlineChip();
    os::Ref<ZVColorChip> colorChip_;
    os::Ref<os::Label> label_;
    std::optional<std::string> identifier_;
};
