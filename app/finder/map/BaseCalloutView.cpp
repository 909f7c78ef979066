/*
 * Lays out, animates and draws the balloon that appears above a selected pin. setUp installs the
 * button once; a new annotation then recomputes the size before the offset, which depends on the
 * height. Landing on the map recentres it and starts a three-step grow-in. Drawing paints a kept
 * picture of the shadow under a freshly drawn body, or draws both directly while the balloon is
 * scaled or blended.
 */
#include "app/finder/map/BaseCalloutView.h"

#include <algorithm>
#include <cmath>

#include "app/finder/map/CalloutAnnotation.h"
#include "os/base/Exception.h"
#include "os/gfx/Context.h"
#include "os/gfx/Gradient.h"
#include "os/gfx/Image.h"
#include "os/ui/MapViewDelegate.h"
#include "os/ui/ViewAnimation.h"

namespace {
constexpr double kContentInset = 11;
constexpr double kBodyInset = 7.5;
constexpr double kCornerRadius = 7;
constexpr double kPointerHalfWidth = 15;
constexpr double kPointerHeight = 15;
constexpr double kGapAbovePin = 13;
constexpr double kShadowBlur = 6;
// Around the bounds in the shadow's picture: the blur reaches about one and a half blurs, a few
// points past the body's inset (the offset is added below).
constexpr double kPictureMargin = 4;

[[noreturn]] void mustOverride(const char* selector) {
    os::Exception::raise(os::kInternalInconsistencyException, std::string("You must override ") + selector + " in a subclass");
}
}  // namespace

BaseCalloutView::BaseCalloutView(os::Ref<os::Annotation> annotation, std::string reuseIdentifier)
    : os::AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    setEnabled(false);
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    accessory_ = os::Button::buttonWithType(os::ButtonType::DetailDisclosure);
    accessory_->setExclusiveTouch(true);
    accessory_->setAccessibilityLabel("Details");
    accessory_->setEnabled(true);
    setFrame(os::Rect(0, 0, 2 * kContentInset, 36));
}

os::Ref<os::AnnotationView> BaseCalloutView::initWithAnnotation(const os::Ref<CalloutAnnotation>&) {
    mustOverride("initWithAnnotation:");
}

void BaseCalloutView::resetWithAnnotation(const os::Ref<CalloutAnnotation>&) { mustOverride("resetWithAnnotation:"); }

void BaseCalloutView::setUp() {
    // A second run would add a second tap target, and a tap would then be reported twice.
    if (setUp_) return;
    setUp_ = true;
    addSubview(accessory_);
    // The balloon owns the button and the button keeps this handler, so a strong reference would
    // keep the balloon alive forever.
    os::Weak<BaseCalloutView> weak = self<BaseCalloutView>();
    // The button reports its own taps, once each.
    accessory_->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto balloon = weak.lock()) balloon->calloutAccessoryTapped();
        },
        os::ControlEventTouchUpInside);
    prepareFrameSize();
    prepareAccessoryFrame();
}

void BaseCalloutView::setContentView(const os::Ref<os::View>& view) {
    if (contentView_) contentView_->removeFromSuperview();
    contentView_ = view;
    if (!view) return;
    // The button stays on top of the content it overlaps.
    if (accessory_->superview().get() == this) insertSubviewBelow(view, accessory_);
    else addSubview(view);
    // The content is moved by a transform, which leaves its bounds alone for prepareFrameSize. At
    // 11, 11 it sits 3.5 points inside the body, whose edge is at 7.5. The balloon's own size
    // follows at the next prepareFrameSize.
    view->setTransform(os::AffineTransform::makeTranslation(kContentInset, kContentInset));
}

// Zero stands for not set yet. The drawing code also reads zero as 6, so it need not call this
// first.
float BaseCalloutView::yShadowOffset() {
    // Every supported system takes the shadow downwards.
    if (yShadowOffset_ == 0) yShadowOffset_ = 6;
    return yShadowOffset_;
}

void BaseCalloutView::setAnnotation(os::Ref<os::Annotation> annotation) {
    os::AnnotationView::setAnnotation(std::move(annotation));
    prepareFrameSize();
    prepareOffset();
    setNeedsDisplay();
    // The map places its views at layout: a moved balloon follows there.
    if (auto map = mapView()) map->setNeedsLayout();
}

void BaseCalloutView::setAnnotationAndAdjustMap(os::Ref<os::Annotation> annotation) {
    os::AnnotationView::setAnnotation(std::move(annotation));
    prepareFrameSize();
    prepareOffset();
    adjustMapRegionIfNeeded();
    setNeedsDisplay();
}

void BaseCalloutView::prepareFrameSize() {
    os::Size content = contentView_ ? contentView_->bounds().size : os::Size{0, 0};
    // Content of 200 by 50 gives 222 by 86; without content the balloon is 22 by 36, the size set
    // in the constructor.
    os::Size size{content.width + 14 + 8, content.height + 8 + 6 + 14 + 8};
    if (transform().isIdentity()) {
        os::Rect f = frame();
        setFrame(os::Rect(f.origin.x, f.origin.y, size.width, size.height));
    } else {
        // Growing in: the untransformed size changes, the running scale stays.
        setBounds(os::Rect(0, 0, size.width, size.height));
    }
}

void BaseCalloutView::prepareOffset() {
    double pinHeight = 0;
    if (auto pin = parentAnnotationView()) pinHeight = pin->frame().size.height;
    // The offset runs from the pin's position to the balloon's centre, negative upwards. A balloon
    // 86 high over a pin 40 high gives -13 - (43 + 20) = -76. Without a parent view the pin counts
    // as 0 high.
    setCenterOffset(os::Point{0, -kGapAbovePin - (bounds().size.height / 2 + pinHeight / 2)});
}

void BaseCalloutView::prepareAccessoryFrame() {
    os::Size s = accessory_->frame().size;
    os::Size b = bounds().size;
    // The button ends 15 points from the right edge, which is 7.5 inside the body, and sits 1.5
    // points below the middle of the bounds. In a 222 by 86 balloon a button of 29 by 29 lands at
    // 178, 30.
    accessory_->setFrame(os::Rect(b.width - s.width - 15, (b.height + 3 - s.height) / 2, s.width, s.height));
}

double BaseCalloutView::relativeParentXPosition() const { return bounds().size.width / 2; }

void BaseCalloutView::adjustMapRegionIfNeeded() {
    auto map = mapView();
    if (!map || !annotation()) return;
    os::Coordinate c = annotation()->coordinate();
    if (!c.isValid()) return;
    map->setCenterCoordinate(c, true);
}

void BaseCalloutView::calloutAccessoryTapped() {
    auto map = mapView();
    auto pin = parentAnnotationView();
    if (!map || !pin) return;
    // The delegate gets the pin's view and not the balloon's, so it can tell which pin the tap
    // belongs to.
    if (auto d = map->delegate()) d->mapViewAnnotationViewCalloutAccessoryControlTapped(*map, *pin, *accessory_);
}

void BaseCalloutView::didMoveToSuperview() {
    // Only on landing: leaving the map neither moves it nor plays anything.
    if (!superview()) return;
    adjustMapRegionIfNeeded();
    animateIn();
    prepareAccessoryFrame();
}

// ---- Grow-in ----

double BaseCalloutView::xTransformForScale(double scale) const {
    double x = endFrame_.width / 2.0 - relativeParentXPosition();
    return scale * x - x;
}

double BaseCalloutView::yTransformForScale(double scale) const {
    // y is the distance from the centre down to the point that stays still while the balloon
    // grows, 19 points below its lower edge. A height of 86 gives 62, so the shift is 61.938 at
    // scale 0.001, -6.2 at 1.1 and 0 at 1.
    double y = endFrame_.height / 2.0 + 6 + kGapAbovePin;
    return y - scale * y;
}

os::AffineTransform BaseCalloutView::transformForScale(double scale) const {
    os::AffineTransform t;
    t.a = scale;
    t.d = scale;
    t.tx = xTransformForScale(scale);
    t.ty = yTransformForScale(scale);
    return t;
}

void BaseCalloutView::animateIn() {
    // The untransformed frame, also when an earlier grow-in is still running.
    os::Point c = center();
    os::Size s = bounds().size;
    endFrame_ = FloatRect{static_cast<float>(c.x - s.width / 2), static_cast<float>(c.y - s.height / 2),
                          static_cast<float>(s.width), static_cast<float>(s.height)};
    // The scale runs from 0.001 to 1.1, then to 0.95, then to 1, in 0.25 seconds altogether. Each
    // later step starts from the completion of the one before, so an interrupted step ends the
    // chain.
    setTransform(transformForScale(0.001));
    os::Weak<BaseCalloutView> weak = self<BaseCalloutView>();
    os::ViewAnimation::animateWithDuration(
        0.075, 0, os::ViewAnimationOptionCurveEaseOut,
        [weak] {
            if (auto v = weak.lock()) v->setTransform(v->transformForScale(1.1));
        },
        [weak](bool finished) {
            // A balloon that lands again starts over; the old steps stop here.
            if (auto v = weak.lock(); v && finished) v->animateInStepTwo();
        });
}

void BaseCalloutView::animateInStepTwo() {
    os::Weak<BaseCalloutView> weak = self<BaseCalloutView>();
    os::ViewAnimation::animateWithDuration(
        0.1, 0, os::ViewAnimationOptionCurveEaseInOut,
        [weak] {
            if (auto v = weak.lock()) v->setTransform(v->transformForScale(0.95));
        },
        [weak](bool finished) {
            if (auto v = weak.lock(); v && finished) v->animateInStepThree();
        });
}

void BaseCalloutView::animateInStepThree() {
    os::Weak<BaseCalloutView> weak = self<BaseCalloutView>();
    os::ViewAnimation::animateWithDuration(0.075, 0, os::ViewAnimationOptionCurveEaseInOut, [weak] {
        // Scale 1 gives the identity again, shifts included, so prepareFrameSize goes back to
        // setting the frame.
        if (auto v = weak.lock()) v->setTransform(v->transformForScale(1.0));
    });
}

// ---- Drawing ----

void BaseCalloutView::addOutline(os::Context& ctx) const {
    os::Rect b = bounds();
    double p = relativeParentXPosition();
    // The 28 points taken off the height are 7.5 above and 20.5 below, which hold the 15 point
    // pointer and leave 5.5 under its tip. At 222 by 86 the body spans 7.5, 7.5 to 214.5, 65.5 and
    // the tip is at 111, 80.5.
    double l = b.origin.x + kBodyInset, t = b.origin.y + kBodyInset;
    double r = l + (b.size.width - 2 * kBodyInset), bottom = t + (b.size.height - 28);
    double k = kCornerRadius;
    ctx.beginPath();
    ctx.moveTo({l, t + k});
    ctx.lineTo({l, bottom - k});
    ctx.addArcToPoint({l, bottom}, {l + k, bottom}, k);
    ctx.lineTo({p - kPointerHalfWidth, bottom});
    ctx.lineTo({p, bottom + kPointerHeight});
    ctx.lineTo({p + kPointerHalfWidth, bottom});
    ctx.lineTo({r - k, bottom});
    ctx.addArcToPoint({r, bottom}, {r, bottom - k}, k);
    ctx.lineTo({r, t + k});
    ctx.addArcToPoint({r, t}, {r - k, t}, k);
    ctx.lineTo({l + k, t});
    ctx.addArcToPoint({l, t}, {l, t + k}, k);
    ctx.closePath();
}

namespace {
// The upper half of the body: corners of 6.5 above and 14/3 below.
void addCalloutGloss(os::Context& ctx, double gx, double gy, double gw, double gh) {
    const double top = 6.5, low = 14.0 / 3.0;
    ctx.beginPath();
    ctx.moveTo({gx, gy + top});
    ctx.lineTo({gx, gy + gh - low});
    ctx.addArcToPoint({gx, gy + gh}, {gx + low, gy + gh}, low);
    ctx.lineTo({gx + gw - low, gy + gh});
    ctx.addArcToPoint({gx + gw, gy + gh}, {gx + gw, gy + gh - low}, low);
    ctx.lineTo({gx + gw, gy + top});
    ctx.addArcToPoint({gx + gw, gy}, {gx + gw - top, gy}, top);
    ctx.lineTo({gx + top, gy});
    ctx.addArcToPoint({gx, gy}, {gx, gy + top}, top);
    ctx.closePath();
}
}  // namespace

void BaseCalloutView::drawRect(os::Context& ctx, const os::Rect&) {
    os::Rect b = bounds();
    if (b.size.width < 2 * kBodyInset || b.size.height < 28) return;
    const os::AffineTransform t = ctx.ctm();
    const double scale = ctx.scale();
    // Growing in, faded, blended or recorded, it is drawn as it goes.
    if (ctx.isRecording() || t.a != 1 || t.d != 1 || t.b != 0 || t.c != 0 || ctx.alpha() != 1 ||
        ctx.blendMode() != os::BlendMode::Normal || scale != std::round(scale)) {
        drawBalloon(ctx, true);
        return;
    }
    const double shadow = yShadowOffset_ == 0 ? 6.0 : yShadowOffset_;
    const double left = kPictureMargin, top = kPictureMargin;
    // Wholly clipped away (covered, or off the screen), nothing of it would show.
    os::Rect reach(b.origin.x - left, b.origin.y - top, b.size.width + 2 * kPictureMargin + 1,
                   b.size.height + 2 * kPictureMargin + shadow + 1);
    if (!ctx.clipBoundingBox().intersects(reach)) return;
    // The shadow's pixels lie on the target's: painted with the balloon's offset within a pixel.
    auto place = [&](double point, double& whole) {
        // A coordinate splits into a whole pixel and a rest: 10.25 at scale 2 is pixel 20 and
        // phase 0.5. The 1e-6 lets 19.9999999 count as 20, and the max then keeps the phase from
        // going below zero.
        double device = point * scale;
        whole = std::floor(device + 1e-6);
        return std::max(0.0, device - whole);
    };
    double wholeX = 0, wholeY = 0;
    const double phaseX = place(b.origin.x + t.tx, wholeX), phaseY = place(b.origin.y + t.ty, wholeY);
    // These are the values the shadow's pixels depend on. A move by whole pixels, say from 20.5 to
    // 25.5, keeps the phase and so the picture.
    const Painted now{b.size, static_cast<float>(shadow), scale, phaseX, phaseY};
    if (!picture_ || painted_ != now) {
        // The size is rounded up to whole pixels with the phase included: 222 wide at scale 2 and
        // phase 0.5 becomes 445 pixels, or 222.5 points, plus 8 of margin.
        const double width = std::ceil(b.size.width * scale + phaseX) / scale + 2 * kPictureMargin;
        const double height = std::ceil(b.size.height * scale + phaseY) / scale + 2 * kPictureMargin + shadow;
        os::Context own(os::Size{width, height}, scale);
        own.translateCTM(left + phaseX / scale - b.origin.x, top + phaseY / scale - b.origin.y);
        // The shadow alone: the outline filled clear casts it.
        own.setShadow(os::Size{0, shadow}, kShadowBlur, os::Color::withWhite(0, 0.5));
        own.setFillColor(os::Color::clear());
        addOutline(own);
        own.fillPath();
        picture_ = own.takeImage();
        painted_ = now;
    }
    if (!picture_) {
        drawBalloon(ctx, true);
        return;
    }
    // Taking the translation off again puts the picture's corner on a whole pixel, and dividing
    // its pixel size by the scale draws it one to one. With scale 2 and a shift of 10.25, x is 10
    // - 4 - 10.25 = -4.25, which lands on pixel 12.
    ctx.drawImage(*picture_, os::Rect(wholeX / scale - left - t.tx, wholeY / scale - top - t.ty,
                                      picture_->pixelWidth() / scale, picture_->pixelHeight() / scale));
    drawBalloon(ctx, false);
}

void BaseCalloutView::drawBalloon(os::Context& ctx, bool shadow) const {
    os::Rect b = bounds();
    if (b.size.width < 2 * kBodyInset || b.size.height < 28) return;
    double l = b.origin.x + kBodyInset, t = b.origin.y + kBodyInset;
    double bw = b.size.width - 2 * kBodyInset, bh = b.size.height - 28;

    // The shadow is confined to this saved state, so the outline stroke and the gloss cast none.
    ctx.saveGState();
    if (shadow) ctx.setShadow(os::Size{0, yShadowOffset_ == 0 ? 6.0 : yShadowOffset_}, kShadowBlur, os::Color::withWhite(0, 0.5));
    ctx.setFillColor(os::Color::withWhite(0, 0.6));
    addOutline(ctx);
    ctx.fillPath();
    ctx.restoreGState();

    ctx.saveGState();
    ctx.setStrokeColor(os::Color::withWhite(1.0 / 3.0, 0.9));
    ctx.setLineWidth(1);
    ctx.setLineCap(os::LineCap::Square);
    addOutline(ctx);
    ctx.strokePath();
    ctx.restoreGState();

    double gx = l + 0.5, gy = b.origin.y + t + 0.5, gw = bw - 1, gh = (bh - 1) / 2;
    ctx.saveGState();
    addCalloutGloss(ctx, gx, gy, gw, gh);
    ctx.clip();
    ctx.drawLinearGradient(os::Gradient({os::Color::withWhite(1, 0.3), os::Color::withWhite(1, 0.1)}, {0, 1}), {gx, gy},
                           {gx, gy + gh});
    // Clipping used up the path, so it is built again. The stroke is 2 wide, but the earlier clip
    // hides its outer half and leaves a rim of 1 point.
    addCalloutGloss(ctx, gx, gy, gw, gh);
    ctx.setLineWidth(2);
    ctx.replacePathWithStrokedPath();
    ctx.clip();
    ctx.drawLinearGradient(
        os::Gradient({os::Color::withWhite(1, 0.3), os::Color::withWhite(1, 0.1), os::Color::withWhite(1, 0.0)}, {0, 0.1, 1}),
        {gx, gy}, {gx, gy + gh});
    ctx.restoreGState();
}
