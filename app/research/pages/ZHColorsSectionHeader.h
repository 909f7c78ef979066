#pragma once
// A category heading of the colours page.
#include "app/widgets/carousel/ZCCarouselTile.h"
#include "os/ui/View.h"

namespace os {
class Label;
}

class ZHColorsSectionHeader : public os::View, public ZCCarouselTile {
public:
    explicit ZHColorsSectionHeader(const os::Rect& frame);
    // Makes the subviews (a view cannot add them while it is being made); the nib calls it.
    void setUp();
    const os::Ref<os::Label>& titleLabel() const { return titleLabel_; }
    void setTitle(const std::string& title);
    void prepareForReuse() override { setTitle(""); }
    std::optional<std::string> identifier() const override { return identifier_; }
    void setIdentifier(std::optional<std::string> identifier) override { identifier_ = std::move(identifier); }
    std::string className() const override { return "ZHColorsSectionHeader"; }

private:
    bool madeSubviews_ = false;
    os::Ref<os::Label> titleLabel_;
    std::optional<std::string> identifier_;
};
