#pragma once
// A colour row: a swatch with a light border and the colour's name. The features screen uses it
// as its prototype "ColorCell"; the filter sheet's colour row builds on it.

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

protected:
    // Lays the swatch and the name into a row `width` wide (44 high) and connects the outlets;
    // `trailing` is the room kept free at the right end.
    void buildColorContent(double width, double trailing = 0);

private:
    std::weak_ptr<os::View> colorChip_;
    std::weak_ptr<os::Label> colorNameLabel_;
};
