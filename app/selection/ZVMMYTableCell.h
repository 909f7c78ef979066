#pragma once
// One item of a make/model/year wheel: a name over an optional subtitle, dimmed, shown or
// highlighted.

#include <string>

#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVMMYTableCell : public os::TableViewCell {
public:
    enum State { Dimmed = 0, Shown = 1, Highlighted = 2 };
    static constexpr double kHeight = 50;
    static constexpr const char* kReuseIdentifier = "cell";

    // The cell as its nib "ZVMMYTableCell" makes it (width of the wheel's table).
    static os::Ref<ZVMMYTableCell> fromNib(double width);
    ZVMMYTableCell();

    const os::Ref<os::Label>& nameLabel() const { return nameLabel_; }
    const os::Ref<os::Label>& subtitleLabel() const { return subtitleLabel_; }
    const os::Ref<os::View>& selectedHighlightedBackgroundView() const { return highlightedBackground_; }
    int state() const { return state_; }

    void setName(const std::string& name);
    void setSubtitle(const std::string& subtitle);
    void show();
    void highlight();
    void dim();
    void updateLabelColor(const os::Color& color);

    void awakeFromNib() override;
    void setSelectedAnimated(bool selected, bool animated) override;
    void prepareForReuse() override;
    std::string accessibilityLabel() const override { return accessibility_; }
    std::string className() const override { return "ZVMMYTableCell"; }

private:
    os::Ref<os::Label> nameLabel_;
    os::Ref<os::Label> subtitleLabel_;
    os::Ref<os::View> highlightedBackground_;
    std::string accessibility_;
    int state_ = Shown;
};
