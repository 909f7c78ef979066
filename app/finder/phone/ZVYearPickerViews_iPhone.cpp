/*
 * Restyles the picker's year elements and section headers as their selection changes. Elements
 * switch title colour and font, while headers switch title colour and a background image taken
 * from one pair shared by all of them.
 */
#include "app/finder/phone/ZVYearPickerViews_iPhone.h"

#include "os/device/ImageRegistry.h"
#include "os/gfx/Font.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"

namespace {

const os::Color& pickerGrey() {
    static const os::Color grey = os::Color::withRGBA(0.6, 0.6, 0.6, 1);
    return grey;
}

struct HeaderImages {
    os::Ref<os::Image> selected, unselected;
};

// Made once per process, on first use.
const HeaderImages& headerImages() {
    // A function-local static is initialised once even with several threads, and returning
    // references from it avoids looking the images up again for each header.
    static const HeaderImages images{os::ImageRegistry::imageNamed("year_category_selected"),
                                     os::ImageRegistry::imageNamed("year_category_unselected")};
    return images;
}

}  // namespace

// Keeps x and height but pins y to 4: a frame of (30, 0, 50, 28) with width 70 becomes (30, 4, 70,
// 28).
void ZVYearPickerElementView_iPhone::setWidth(float width) {
    auto f = frame();
    setFrame(os::Rect(f.origin.x, 4, width, f.size.height));
}

// The base class is told first, so the state is updated even when the title is gone and the
// styling is skipped.
void ZVYearPickerElementView_iPhone::setSelectedElement(bool selected) {
    ZCHorizontalPickerElementView::setSelectedElement(selected);
    auto label = title.lock();
    if (!label) return;
    label->setTextColor(selected ? os::Color::black() : pickerGrey());
    label->setFont(os::Font::fontWithName(selected ? "Helvetica-Bold" : "Helvetica", 12));
}

const os::Ref<os::Image>& ZVYearPickerSectionHeaderView_iPhone::selectedImage() { return headerImages().selected; }
const os::Ref<os::Image>& ZVYearPickerSectionHeaderView_iPhone::unselectedImage() { return headerImages().unselected; }

// Gives the image that matches the initial unselected flag, since setSelectedSectionHeader(false)
// on a new header returns early.
void ZVYearPickerSectionHeaderView_iPhone::awakeFromNib() {
    ZCHorizontalPickerSectionHeaderView::awakeFromNib();
    if (auto image = imageView.lock()) image->setImage(unselectedImage());
}

void ZVYearPickerSectionHeaderView_iPhone::setWidth(float width) {
    auto f = frame();
    setFrame(os::Rect(f.origin.x, 4, width, f.size.height));
}

void ZVYearPickerSectionHeaderView_iPhone::setSelectedSectionHeader(bool selected) {
    // Repeated calls with the same state do no work; the flag is therefore updated last, after the
    // comparison has used its old value.
    if (selected == selectedSectionHeader_) return;
    if (auto image = imageView.lock()) image->setImage(selected ? selectedImage() : unselectedImage());
    if (auto label = title.lock()) label->setTextColor(selected ? os::Color::white() : pickerGrey());
    selectedSectionHeader_ = selected;
}
