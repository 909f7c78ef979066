#pragma once
// A tab of the technology page: the technology's icon, name and availability mark.
#include "os/ui/View.h"

class ZHTech;
namespace os {
class ImageView;
class Label;
}  // namespace os

class ZHTechTab : public os::View {
public:
    static constexpr const char* kNibName = "ZHTechTab";
    explicit ZHTechTab(const os::Rect& frame);
    // Makes the subviews (a view cannot add them while it is being made); the nib calls it.
    void setUp();
    const os::Ref<ZHTech>& tech() const { return tech_; }
    void setTech(os::Ref<ZHTech> tech);
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool on);
    const os::Ref<os::Label>& nameLabel() const { return nameLabel_; }
    const os::Ref<os::ImageView>& availabilityImageView() const { return availabilityImageView_; }
    const os::Ref<os::ImageView>& imageView() const { return imageView_; }
    // The availability mark's image name for an availability value.
    static std::string availabilityImageName(std::int32_t availability);
    std::string className() const override { return "ZHTechTab"; }

private:
    bool madeSubviews_ = false;
    os::Ref<ZHTech> tech_;
    bool highlighted_ = false;
    os::Ref<os::Label> nameLabel_;
    os::Ref<os::ImageView> backgroundImageView_, availabilityImageView_, imageView_, carrotImageView_;
};
