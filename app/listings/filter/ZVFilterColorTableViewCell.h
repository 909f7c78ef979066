#pragma once
// A colour option row of the filter sheet (prototype "ColorTableViewCell"): the colour row's
// swatch and name with a check mark that follows the row's selection.
#include "app/widgets/cells/ZVColorTableViewCell.h"
#include "os/ui/ImageView.h"

class ZVFilterColorTableViewCell : public ZVColorTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ColorTableViewCell";
    static os::Ref<ZVFilterColorTableViewCell> prototype(double width);

    ZVFilterColorTableViewCell() = default;

    os::Ref<os::ImageView> accessoryImageView() const { return accessoryImageView_.lock(); }
    void setSelectedAnimated(bool selected, bool animated) override;
    std::string className() const override { return "ZVFilterColorTableViewCell"; }

private:
    std::weak_ptr<os::ImageView> accessoryImageView_;
};
