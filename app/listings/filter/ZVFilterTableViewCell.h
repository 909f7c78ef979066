#pragma once
// A plain option row of the filter sheet (prototype "FilterTableViewCell"): the option's text and
// a check mark image that follows the row's selection.
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVFilterTableViewCell : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "FilterTableViewCell";
    static os::Ref<ZVFilterTableViewCell> prototype(double width);

    ZVFilterTableViewCell() = default;

    os::Ref<os::Label> filterNameLabel() const { return filterNameLabel_.lock(); }
    os::Ref<os::ImageView> accessoryImageView() const { return accessoryImageView_.lock(); }
    void setSelectedAnimated(bool selected, bool animated) override;
    std::string className() const override { return "ZVFilterTableViewCell"; }

    // The check mark at the right end of a row `width` wide and 44 high.
    static os::Ref<os::ImageView> addCheckMark(os::TableViewCell& cell, double width);
    // "FilterSelected" or "FilterDeselected".
    static void showCheckMark(const os::Ref<os::ImageView>& view, bool selected);

private:
    std::weak_ptr<os::Label> filterNameLabel_;
    std::weak_ptr<os::ImageView> accessoryImageView_;
};
