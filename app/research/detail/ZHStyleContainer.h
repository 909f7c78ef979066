#pragma once
// A container with a thin black border and rounded corners, unless told to hide the border.
#include "os/ui/View.h"

class ZHStyleContainer : public os::View {
public:
    explicit ZHStyleContainer(const os::Rect& frame = os::Rect::zero());
    bool hideBorder() const { return hideBorder_; }
    void setHideBorder(bool on) { hideBorder_ = on; }
    void awakeFromNib() override;
    std::string className() const override { return "ZHStyleContainer"; }

private:
    bool hideBorder_ = false;
};
