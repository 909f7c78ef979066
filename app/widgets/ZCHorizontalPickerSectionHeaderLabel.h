#pragma once
// A picker label whose text colour shows whether it is selected.
#include <optional>

#include "app/widgets/ZCHorizontalPickerSectionHeaderState.h"
#include "os/ui/Label.h"

class ZCHorizontalPickerSectionHeaderLabel : public os::Label, public ZCHorizontalPickerSectionHeaderState {
public:
    using os::Label::Label;

    bool isSelected() const { return selected_; }
    void setSelectedSectionHeader(bool selected) override;
    std::optional<os::Color> selectedStateColor() const { return selectedStateColor_; }
    void setSelectedStateColor(std::optional<os::Color> c) { selectedStateColor_ = c; }
    os::Color normalStateColor() const { return normalStateColor_; }
    // A different colour shows at once.
    void setNormalStateColor(const os::Color& c);

private:
    bool selected_ = false;
    std::optional<os::Color> selectedStateColor_;
    os::Color normalStateColor_ = os::Color::black();
};
