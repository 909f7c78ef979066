#pragma once
// An element (one year) and a section header (one group of years) of the horizontal picker on
// the phone; each shows whether it is selected in its title's colour and font, the header also in
// its background image.
#include "app/widgets/pickers/ZCHorizontalPickerElementView.h"
#include "app/widgets/pickers/ZCHorizontalPickerSectionHeaderView.h"

namespace os {
class ImageView;
class Image;
class Label;
}  // namespace os

class ZVYearPickerElementView_iPhone : public ZCHorizontalPickerElementView {
public:
    using ZCHorizontalPickerElementView::ZCHorizontalPickerElementView;
    os::Weak<os::Label> title;
    void setWidth(float width);
    void setSelectedElement(bool selected) override;
    std::string className() const override { return "ZVYearPickerElementView_iPhone"; }
};

class ZVYearPickerSectionHeaderView_iPhone : public ZCHorizontalPickerSectionHeaderView {
public:
    using ZCHorizontalPickerSectionHeaderView::ZCHorizontalPickerSectionHeaderView;
    // The two header images shared by every header ("year_category_selected", "…_unselected").
    static const os::Ref<os::Image>& selectedImage();
    static const os::Ref<os::Image>& unselectedImage();

    os::Weak<os::ImageView> imageView;
    os::Weak<os::Label> title;
    bool selectedSectionHeader() const { return selectedSectionHeader_; }
    void awakeFromNib() override;
    void setWidth(float width);
    void setSelectedSectionHeader(bool selected) override;
    std::string className() const override { return "ZVYearPickerSectionHeaderView_iPhone"; }

private:
    bool selectedSectionHeader_ = false;
};
