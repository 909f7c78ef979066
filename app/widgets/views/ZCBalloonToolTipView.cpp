/*
 * Fills a speech-balloon path in blue and carries a centred label that joins the view tree late.
 * The constructor builds the label without adding it; the first call of toolTipLabel() adds it,
 * and the header's didMoveToSuperview() makes that call when the balloon gets a superview.
 * setToolTipLabel() swaps the label and rearms this step.
 */
#include "app/widgets/views/ZCBalloonToolTipView.h"

#include "os/base/Exception.h"
#include "os/gfx/Context.h"

ZCBalloonToolTipView::ZCBalloonToolTipView(const os::Rect& frame)
    : os::View(os::Rect(frame.origin.x, frame.origin.y, kSide, kSide)) {
    // With a side of 210 and a margin of 30 the label sits at (30, 30) and measures 150 x 150.
    toolTipLabel_ = os::make<os::Label>(os::Rect(MARGIN, MARGIN, kSide - 2 * MARGIN, kSide - 2 * MARGIN));
    toolTipLabel_->setTextColor(os::Color::white());
    toolTipLabel_->setTextAlignment(os::TextAlignment::Center);
    toolTipLabel_->setNumberOfLines(0);
    setBackgroundColor(os::Color::clear());
}

os::Ref<ZCBalloonToolTipView> ZCBalloonToolTipView::initWithCoder() {
    os::Exception::raise(os::kInternalInconsistencyException, "init(coder:) has not been implemented");
}

const os::Ref<os::Label>& ZCBalloonToolTipView::toolTipLabel() {
    // The flag limits the add to one time per label, however often the getter runs. A null label
    // leaves it false, so one set later can still be added.
    if (!labelAdded_ && toolTipLabel_) {
        labelAdded_ = true;
        addSubview(toolTipLabel_);
    }
    return toolTipLabel_;
}

void ZCBalloonToolTipView::setToolTipLabel(os::Ref<os::Label> label) {
    // Only a label that was added here is taken out; the new one stays outside the view tree until
    // toolTipLabel() is next called.
    if (toolTipLabel_ && labelAdded_) toolTipLabel_->removeFromSuperview();
    toolTipLabel_ = std::move(label);
    labelAdded_ = false;
}

// Fixed coordinates, not scaled to the bounds: the body spans x from 0 to 204, and the tail runs
// from (106.92, 195.84) to its tip at (98.62, 203.58) and back to the start point.
os::Path ZCBalloonToolTipView::balloonPath() {
    os::Path p;
    p.moveTo({91.1, 195.52});
    p.addCurveTo({67.89, 193.81}, {41.71, 186.46}, {23.97, 169.84});
    p.addCurveTo({2.54, 149.76}, {0, 123}, {0, 98});
    p.addCurveTo({0, 73}, {2.54, 46.24}, {23.97, 26.16});
    p.addCurveTo({44.54, 6.88}, {76.46, 0.08}, {101.94, 0.08});
    p.addCurveTo({102.02, 0.08}, {102, 0}, {102, 0});
    p.addCurveTo({102, 0}, {101.99, 0.08}, {102.06, 0.08});
    p.addCurveTo({127.54, 0.08}, {159.46, 6.88}, {180.03, 26.16});
    p.addCurveTo({201.46, 46.24}, {204, 73}, {204, 98});
    p.addCurveTo({204, 123}, {201.46, 149.76}, {180.04, 169.84});
    p.addCurveTo({160.75, 187.91}, {131.49, 195.02}, {106.92, 195.84});
    p.lineTo({98.62, 203.58});
    p.lineTo({91.1, 195.52});
    p.closePath();
    return p;
}

void ZCBalloonToolTipView::drawRect(os::Context& context, const os::Rect&) {
    context.saveGState();
    context.setMiterLimit(4);
    context.addPath(balloonPath());
    context.setFillColor(os::Color::withRGBA(0.076, 0.615, 0.92, 1));
    context.fillPath(os::FillRule::EvenOdd);
    context.restoreGState();
}
