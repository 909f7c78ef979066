#pragma once
// A picker view whose background colour shows whether it is selected: the element and section
// header views share it.
#include <optional>

#include "os/ui/View.h"

class ZCHorizontalPickerStateView : public os::View {
public:
    using os::View::View;

    bool isSelected() const { return selected_; }
    std::optional<os::Color> selectedStateColor() const { return selectedStateColor_; }
    void setSelectedStateColor(std::optional<os::Color> c) { selectedStateColor_ = c; }
    std::optional<os::Color> normalStateColor() const { return normalStateColor_; }
    // Shows nothing until the next change of the selected flag.
    void setNormalStateColor(std::optional<os::Color> c) { normalStateColor_ = c; }
    // A different colour becomes the normal one and shows.
    void setUnselectedColor(const os::Color& c);
    void setBackgroundColorAnimated(std::optional<os::Color> c) { setBackgroundColor(c); }

protected:
    // A change of the flag shows the matching colour.
    void applySelected(bool selected);

private:
    bool selected_ = false;
    std::optional<os::Color> selectedStateColor_;
    std::optional<os::Color> normalStateColor_;
};
