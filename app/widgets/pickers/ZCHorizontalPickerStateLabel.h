#pragma once
// A picker label whose text colour shows whether it is selected: the element and section header
// labels share it.
#include <optional>

#include "os/ui/Label.h"

class ZCHorizontalPickerStateLabel : public os::Label {
public:
    using os::Label::Label;

    bool isSelected() const { return selected_; }
    std::optional<os::Color> selectedStateColor() const { return selectedStateColor_; }
    void setSelectedStateColor(std::optional<os::Color> c) { selectedStateColor_ = c; }
    os::Color normalStateColor() const { return normalStateColor_; }
    // A different colour shows at once.
    void setNormalStateColor(const os::Color& c);

protected:
    // A change of the flag shows the matching colour; without a selected colour the text keeps its own.
    void applySelected(bool selected);

private:
    bool selected_ = false;
    std::optional<os::Color> selectedStateColor_;
    os::Color normalStateColor_ = os::Color::black();
};
