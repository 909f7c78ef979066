#pragma once
// A fixed-size (210 x 210) blue speech balloon with its tail at the bottom and a white text.
#include <cstdint>

#include "os/gfx/Path.h"
#include "os/ui/Label.h"
#include "os/ui/View.h"

class ZCBalloonToolTipView : public os::View {
public:
    enum class AncorLocations : std::uint8_t { Location0, Location1, Location2, Location3 };
    static constexpr double kSide = 210;
    static constexpr double MARGIN = 30;

    // Takes the frame's origin only.
    explicit ZCBalloonToolTipView(const os::Rect& frame);
    // Creating the balloon from an archive is a programming error: it raises
    // "init(coder:) has not been implemented".
    [[noreturn]] static os::Ref<ZCBalloonToolTipView> initWithCoder();

    const os::Ref<os::Label>& toolTipLabel();
    void setToolTipLabel(os::Ref<os::Label> label);
    os::Point ancorPoint() const { return ancorPoint_; }
    void setAncorPoint(os::Point p) { ancorPoint_ = p; }
    AncorLocations ancorLocation() const { return ancorLocation_; }
    void setAncorLocation(AncorLocations l) { ancorLocation_ = l; }

    static os::Path balloonPath();
    void didMoveToSuperview() override { toolTipLabel(); }
    void drawRect(os::Context& context, const os::Rect& rect) override;
    bool drawsContent() const override { return true; }

private:
    os::Ref<os::Label> toolTipLabel_;
    bool labelAdded_ = false;
    os::Point ancorPoint_{0, 0};
    AncorLocations ancorLocation_ = AncorLocations::Location1;
};
