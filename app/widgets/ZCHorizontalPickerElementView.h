#pragma once
// A picker view whose background colour shows whether it is selected.
#include <optional>

#include "app/widgets/ZCHorizontalPickerElementState.h"
#include "os/ui/View.h"

class ZCHorizontalPickerElementView : public os::View, public ZCHorizontalPickerElementState {
public:
    using os::View::View;

    bool isSelected() const { return selected_; }
    void setSelectedElement(bool selected) override;
    std::optional<os::Color> selectedStateColor() const { return selectedStateColor_; }
    void setSelectedStateColor(std::optional<os::Color> c) { selectedStateColor_ = c; }
    std::optional<os::Color> normalStateColor() const { return normalStateColor_; }
    // Shows nothing until the next change of the selected flag.
    void setNormalStateColor(std::optional<os::Color> c) { normalStateColor_ = c; }
    // A different colour becomes the normal one and shows.
    void setUnselectedColor(const os::Color& c);
    void setBackgroundColorAnimated(std::optional<os::Color> c) { setBackgroundColor(c); }

private:
    bool selected_ = false;
    std::optional<os::Color> selectedStateColor_;
    std::optional<os::Color> normalStateColor_;
};
