#pragma once
// A row of the style selection screen: trim, engine/drive/transmission lines and MSRP.

#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVStyleTableViewCell : public os::TableViewCell {
public:
    static constexpr const char* kStyleCell = "StyleTableViewCell";
    static constexpr const char* kSelectedStyleCell = "SelectedStyleTableViewCell";
    static constexpr double kHeight = 74;

    // The storyboard prototype of `identifier` (the selected form has a tinted background).
    static os::Ref<ZVStyleTableViewCell> prototype(const std::string& identifier, double width);
    ZVStyleTableViewCell() = default;

    const os::Ref<os::Label>& trimNameLabel() const { return trimNameLabel_; }
    const os::Ref<os::Label>& styleNameLabel() const { return styleNameLabel_; }
    const os::Ref<os::Label>& msrpLabel() const { return msrpLabel_; }
    std::string className() const override { return "ZVStyleTableViewCell"; }

private:
    os::Ref<os::Label> trimNameLabel_;
    os::Ref<os::Label> styleNameLabel_;
    os::Ref<os::Label> msrpLabel_;
};
