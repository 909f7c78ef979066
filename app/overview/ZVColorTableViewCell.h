#pragma once
// A colour row of the features screen: a swatch with a light border and the colour's name
// (prototype "ColorCell").

#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVColorTableViewCell : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ColorCell";

    static os::Ref<ZVColorTableViewCell> prototype(double width);
    ZVColorTableViewCell() = default;

    os::Ref<os::View> colorChip() const { return colorChip_.lock(); }
    os::Ref<os::Label> colorNameLabel() const { return colorNameLabel_.lock(); }
    void awakeFromNib() override;
    std::string className() const override { return "ZVColorTableViewCell"; }

private:
    std::weak_ptr<os::View> colorChip_;
    std::weak_ptr<os::Label> colorNameLabel_;
};
