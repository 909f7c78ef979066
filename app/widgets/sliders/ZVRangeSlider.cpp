#include "app/widgets/sliders/ZVRangeSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/widgets/sliders/ZVRangeSliderDelegate.h"
#include "os/base/NotificationCenter.h"
#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/gfx/TextLayout.h"
#include "os/text/NumberFormatter.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/ViewAnimation.h"

const char* const kZVRangeSliderRangeUpdated = "kZVRangeSliderRangeUpdated";

namespace {

std::string formatValue(const char* format, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

// Whole units of a value, kept inside the range type.
long long wholeUnits(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<long long>(std::clamp<double>(std::round(v), -4294967295.0, 4294967295.0));
}

unsigned toUnsigned(long long v) { return static_cast<unsigned>(std::clamp<long long>(v, 0, 4294967295LL)); }

std::string cutAtPoint(const std::string& text) {
    auto dot = text.find('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

}  // namespace

ZVRangeSlider::ZVRangeSlider() { sharedInit(false); }

ZVRangeSlider::ZVRangeSlider(const os::Rect& frame) : os::Control(frame) { sharedInit(false); }

ZVRangeSlider::ZVRangeSlider(Vertical) { sharedInit(true); }

ZVRangeSlider::~ZVRangeSlider() = default;

os::Ref<os::View> ZVRangeSlider::self() { return std::static_pointer_cast<os::View>(shared_from_this()); }

void ZVRangeSlider::sharedInit(bool vertical) {
    markerFont_ = os::Font::fontWithName("Helvetica", 8);
    thumbImage_ = os::Image::filled(vertical ? os::Size{20, 30} : os::Size{30, 20}, os::Color::red());
    maxThumbImage_ = thumbImage_;
    markerImage_ = os::Image::filled(vertical ? os::Size{22, 22} : os::Size{8, 8}, os::Color::blue());
    markerIncrementImage_ = markerImage_;

    outRangeTrackView_ = os::make<os::ImageView>();
    outRangeTrackView_->setClipsToBounds(true);
    outRangeTrackView_->setContentMode(os::ContentMode::ScaleToFill);
    outRangeTrackView_->setAccessibilityLabel("outRangeOnSlider");
    inRangeTrackView_ = os::make<os::ImageView>();
    inRangeTrackView_->setContentMode(os::ContentMode::ScaleToFill);
    inRangeTrackView_->setAccessibilityLabel("inRangeOnSlider");
    minimumThumbView_ = os::make<os::ImageView>();
    minimumThumbView_->setContentMode(os::ContentMode::Center);
    minimumThumbView_->setAccessibilityLabel("minimumThumbOnSlider");
    maximumThumbView_ = os::make<os::ImageView>();
    maximumThumbView_->setContentMode(os::ContentMode::Center);
    maximumThumbView_->setAccessibilityLabel("maximumThumbOnSlider");
    markerView_ = os::make<os::View>();
    markerView_->setAccessibilityLabel("Range Track");
    // Thumbs and strip take no touches of their own: the control tracks them.
    for (const os::Ref<os::View>& v : {std::static_pointer_cast<os::View>(outRangeTrackView_),
                                       std::static_pointer_cast<os::View>(inRangeTrackView_),
                                       std::static_pointer_cast<os::View>(minimumThumbView_),
                                       std::static_pointer_cast<os::View>(maximumThumbView_)}) {
        v->setUserInteractionEnabled(false);
        addOwnSubview(v);
    }
    addOwnSubview(markerView_);
    markerView_->addGestureRecognizer(os::make<os::TapGestureRecognizer>(
        [this](const os::Ref<os::GestureRecognizer>& r) { handleTapOnTrack(r); }, this));

    roundFormatter_ = os::make<os::NumberFormatter>();
    roundFormatter_->setMaximumFractionDigits(0);
    setClipsToBounds(true);
    currencyFormatter_ = os::make<os::NumberFormatter>();
    currencyFormatter_->setNumberStyle(os::NumberFormatter::Style::Currency);
}

void ZVRangeSlider::addOwnSubview(const os::Ref<os::View>& view) {
    if (weak_from_this().expired())
        pendingSubviews_.push_back(view);
    else
        addSubview(view);
}

void ZVRangeSlider::attachOwnSubviews() {
    if (pendingSubviews_.empty() || weak_from_this().expired()) return;
    auto pending = std::move(pendingSubviews_);
    pendingSubviews_.clear();
    for (std::size_t i = 0; i < pending.size(); ++i) insertSubviewAtIndex(pending[i], static_cast<long>(i));
}

void ZVRangeSlider::didMoveToSuperview() {
    os::Control::didMoveToSuperview();
    attachOwnSubviews();
}

// ---- Configuration ----

void ZVRangeSlider::computeMarkerCounts() {
    double steps = increment_ > 0 ? std::rint((static_cast<double>(markerSpanMaximum()) - minimumValue_) / increment_) : 0;
    if (!std::isfinite(steps) || steps < 0) steps = 0;
    numberOfMarker_ = static_cast<unsigned>(std::min(steps, 4294967294.0)) + 1;
    numberOfStep_ = numberOfMarker_ - 1;
}

void ZVRangeSlider::resetSliderWithSliderIncrementRanges(const std::vector<os::Ref<ZVRangeSliderIteration>>& ranges) {
    std::vector<os::Ref<ZVRangeSliderIteration>> segments;
    for (const auto& r : ranges)
        if (r) segments.push_back(r);
    if (segments.empty()) return;
    sliderRangeArray_ = segments;
    const auto& s0 = segments.front();
    increment_ = std::isfinite(s0->rangeIncrement) ? s0->rangeIncrement : 0;
    markerIncrement_ = s0->markerIncrement;
    float extra = doWriteMarkerOnTrack_ ? increment_ : 0;
    setMaximumValue(s0->maximumValue + extra);
    setMinimumValue(s0->minimumValue);
    float start = s0->thumbMinimum;
    float end = s0->thumbMaximum;
    for (const auto& s : segments) {
        setMaximumValue(s->maximumValue + extra);
        end = s->thumbMaximum;
    }
    setRangeValueAnimated({start, end}, false);
    activeSliderRangeIteration_ = s0;
    computeMarkerCounts();
    roundFormatter_->setRoundingIncrement(increment_);
    resize();
}

void ZVRangeSlider::resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(
    float minimum, float maximum, float increment, unsigned markerIncrement, float thumbMinimum, float thumbMaximum) {
    increment_ = std::isfinite(increment) ? increment : 0;
    markerIncrement_ = markerIncrement;
    setMaximumValue(maximum + (doWriteMarkerOnTrack_ ? increment_ : 0));
    setMinimumValue(minimum);
    computeMarkerCounts();
    setRangeValueAnimated({thumbMinimum, thumbMaximum}, false);
    roundFormatter_->setRoundingIncrement(increment_);
    resize();
}

void ZVRangeSlider::setMarkerFormatterUsingFontWriteMarkerOnTrack(MarkerFormatter formatter, const os::Font& font, bool onTrack) {
    markerFormatter_ = std::move(formatter);
    markerFont_ = font;
    doWriteMarkerOnTrack_ = onTrack;
}

void ZVRangeSlider::setAcceptOnlyNonFractionValues(bool on) {
    if (on && !acceptOnlyNonFractionValues_) {
        // The re-run comes first, unrounded: the flag is stored only after it.
        setRangeAnimated(range_, true);
        setMinimumValue(roundValueFloat(minimumValue_));
        setMaximumValue(roundValueFloat(maximumValue_));
    }
    acceptOnlyNonFractionValues_ = on;
}

void ZVRangeSlider::setThumbImageForState(os::Ref<os::Image> image, unsigned state) {
    if (state == os::ControlStateNormal) {
        minimumThumbView_->setImage(image);
        maximumThumbView_->setImage(image);
    } else if (state == os::ControlStateHighlighted) {
        minimumThumbView_->setHighlightedImage(image);
        maximumThumbView_->setHighlightedImage(image);
    }
}

void ZVRangeSlider::setMaxThumbImageForState(os::Ref<os::Image> image, unsigned state) {
    if (state == os::ControlStateNormal)
        maximumThumbView_->setImage(std::move(image));
    else if (state == os::ControlStateHighlighted)
        maximumThumbView_->setHighlightedImage(std::move(image));
}

// ---- Values ----

bool ZVRangeSlider::isDegenerate() const {
    return !(increment_ > 0) || numberOfStep_ == 0 || !(maximumValue_ > minimumValue_);
}

float ZVRangeSlider::maximumValue() const { return doWriteMarkerOnTrack_ ? maximumValue_ - increment_ : maximumValue_; }

_ZVRangeSliderValue ZVRangeSlider::rangeValue() const {
    _ZVRangeSliderValue v = rangeValue_;
    if (doWriteMarkerOnTrack_) v.end -= increment_;
    return v;
}

void ZVRangeSlider::setRangeValueAnimated(_ZVRangeSliderValue v, bool animated) {
    if (doWriteMarkerOnTrack_) v.end += increment_;
    updateRangeValueAnimated(v.start, v.end, animated);
}

void ZVRangeSlider::setRangeAnimated(ZVRangeSliderRange r, bool animated) {
    updateRangeValueAnimated(static_cast<float>(r.location),
                             static_cast<float>(static_cast<double>(r.location) + r.length - 1.0), animated);
}

void ZVRangeSlider::safelySetMinMaxValues() {
    if (maximumValue_ < minimumValue_) std::swap(maximumValue_, minimumValue_);
}

void ZVRangeSlider::setMinimumValue(float v) {
    if (!std::isfinite(v)) return;
    if (acceptOnlyNonFractionValues_) v = roundValueFloat(v);
    minimumValue_ = v;
    safelySetMinMaxValues();
    if (minimumValue_ > rangeValue_.start)
        updateRangeValueAnimated(minimumValue_, rangeValue_.end, false);
    else
        updateThumbsPositionAnimated(true);
}

void ZVRangeSlider::setMaximumValue(float v) {
    if (!std::isfinite(v)) return;
    if (acceptOnlyNonFractionValues_) v = roundValueFloat(v);
    maximumValue_ = v;
    safelySetMinMaxValues();
    if (maximumValue_ < rangeValue_.end)
        updateRangeValueAnimated(rangeValue_.start, maximumValue_, false);
    else
        updateThumbsPositionAnimated(true);
}

float ZVRangeSlider::roundValueFloat(float v) const {
    // A scale without an increment or without room between its bounds does not round.
    if (!std::isfinite(v) || !(increment_ > 0) || !(maximumValue_ > minimumValue_)) return v;
    double step = 0;
    if (sliderRangeArray_)
        for (const auto& s : *sliderRangeArray_)
            if (v >= s->minimumValue) step = s->rangeIncrement;
    // Without a segment that covers the value the slider's own increment is the step.
    if (!(step > 0) || !std::isfinite(step)) step = increment_;
    roundFormatter_->setRoundingIncrement(step);
    auto read = roundFormatter_->numberFromString(roundFormatter_->stringFromNumber(v));
    return read ? static_cast<float>(*read) : v;
}

void ZVRangeSlider::updateRangeValueAnimated(float start, float end, bool animated) {
    if (!std::isfinite(start)) start = minimumValue_;
    if (!std::isfinite(end)) end = maximumValue_;
    end = std::min(end, maximumValue_);
    start = std::max(start, minimumValue_);
    if (acceptOnlyNonFractionValues_) {
        // Rounding never takes a value past a bound that is not itself on the step.
        start = std::clamp(roundValueFloat(start), minimumValue_, std::max(minimumValue_, maximumValue_));
        end = std::clamp(roundValueFloat(end), minimumValue_, std::max(minimumValue_, maximumValue_));
    }
    if (currencyFormatter_) {
        std::string minText = cutAtPoint(currencyFormatter_->stringFromNumber(start));
        std::string maxText = cutAtPoint(currencyFormatter_->stringFromNumber(end));
        if (end == maximumValue()) maxText += "+";
        if (minimumTrackingPriceLabel_) minimumTrackingPriceLabel_->setText(minText);
        if (maximumTrackingPriceLabel_) maximumTrackingPriceLabel_->setText(maxText);
    }
    rangeValue_ = {start, end};
    long long location = wholeUnits(roundValueFloat(start));
    range_.location = toUnsigned(location);
    range_.length = toUnsigned(wholeUnits(roundValueFloat(end)) - static_cast<long long>(range_.location) + 1);
    if (!isTracking_) {
        updateThumbsPositionAnimated(animated);
        if (start == minimumValue() && end == maximumValue())
            if (auto d = delegate()) d->onSlidersResetToMinMaxPositions();
    }
    sendActionsForControlEvents(os::ControlEventValueChanged);
}

// ---- Layout ----

std::string ZVRangeSlider::markerText(float value) const {
    return markerFormatter_ ? markerFormatter_(value) : formatValue("%.0f", value);
}

os::Size ZVRangeSlider::calcMarkerLabelSize(const std::string& text) const { return os::sizeWithFont(text, markerFont_); }

float ZVRangeSlider::calcStepSizeFloat() const {
    if (numberOfStep_ == 0) return 0;
    os::Size track = outRangeTrackView_->frame().size;
    return static_cast<float>((isOrientationHorizontal() ? track.width : track.height) / numberOfStep_);
}

float ZVRangeSlider::calcStepSize() const {
    if (numberOfStep_ == 0) return 0;
    os::Size track = outRangeTrackView_->frame().size;
    return static_cast<float>(std::trunc((isOrientationHorizontal() ? track.width : track.height) / numberOfStep_));
}

void ZVRangeSlider::layoutSubviews() {
    os::Control::layoutSubviews();
    attachOwnSubviews();
    if (bounds().size != lastSize_) resize();
}

void ZVRangeSlider::resize() {
    attachOwnSubviews();
    os::Size t = thumbImage_ ? thumbImage_->size() : os::Size{};
    os::Size l = calcMarkerLabelSize(markerText(maximumValue_));
    os::Size m = markerImage_ ? markerImage_->size() : os::Size{};
    double band = l.height;
    double s = std::rint(std::max(l.width, t.width) / 2) + 10;
    double avail = std::max(0.0, frame().size.width - 2 * s);
    double L = numberOfStep_ > 0 ? std::rint(avail / numberOfStep_) * numberOfStep_ : std::rint(avail);
    sliderStartingLocation_ = static_cast<float>(s);
    trackSliderLength_ = static_cast<float>(L);
    trackSliderDepth_ = static_cast<float>(m.height - 6);
    outRangeTrackView_->setFrame(os::Rect(s, band + 3, L, std::max(0.0, m.height - 6)));
    outRangeTrackView_->setImage(outRangeTrackImage_);
    double step = calcStepSize();
    double span = isDegenerate() ? 0 : (rangeValue_.start - minimumValue_) / increment_;
    double spanEnd = isDegenerate() ? numberOfStep_ : (rangeValue_.end - minimumValue_) / increment_;
    double startX = isDegenerate() ? s - std::rint(t.width / 2) : s - std::rint(t.width / 2) + step * span;
    double endX = isDegenerate() ? s - std::rint(t.width / 2) + L : s - std::rint(t.width / 2) + step * spanEnd;
    minimumThumbView_->setFrame(os::Rect(startX, band + m.height, t.width, t.height));
    maximumThumbView_->setFrame(os::Rect(endX, band + m.height, t.width, t.height));
    minimumThumbView_->setImage(thumbImage_);
    maximumThumbView_->setImage(thumbImage_);
    markerView_->setFrame(os::Rect(s - std::rint(m.width / 2), band, L + m.width, m.height));
    os::Rect track = outRangeTrackView_->frame();
    os::Rect in = inRangeTrackView_->frame();
    inRangeTrackView_->setFrame(os::Rect(in.origin.x, track.origin.y, in.size.width, track.size.height));
    updateInRangeTrackView();
    inRangeTrackView_->setImage(inRangeTrackImage_);
    drawMarkerOnSlider();
    drawMarkerLabels();
    lastSize_ = bounds().size;
}

void ZVRangeSlider::updateThumbsPositionAnimated(bool animated) {
    auto track = outRangeTrackView_;
    double L = trackSliderLength_;
    double m = minimumValue_, M = maximumValue_;
    auto position = [&](float v) { return (v - m) * L / (M - m); };
    double lowerP = isDegenerate() ? 0 : position(rangeValue_.start);
    double upperP = isDegenerate() ? L : position(rangeValue_.end);
    auto me = self();
    bool horizontal = isOrientationHorizontal();
    os::Point lower = track->convertPointToView(horizontal ? os::Point{lowerP, 0} : os::Point{0, lowerP}, me);
    os::Point upper = track->convertPointToView(horizontal ? os::Point{upperP, 0} : os::Point{0, upperP}, me);
    auto move = [&] {
        os::Point lc = minimumThumbView_->center(), uc = maximumThumbView_->center();
        minimumThumbView_->setCenter(horizontal ? os::Point{lower.x, lc.y} : os::Point{lc.x, lower.y});
        maximumThumbView_->setCenter(horizontal ? os::Point{upper.x, uc.y} : os::Point{uc.x, upper.y});
        updateInRangeTrackView();
    };
    auto settle = [](ZVRangeSlider& s) {
        s.minimumThumbView_->setFrame(s.minimumThumbView_->frame().integral());
        s.maximumThumbView_->setFrame(s.maximumThumbView_->frame().integral());
    };
    if (animated) {
        std::weak_ptr<os::Object> weak = weak_from_this();
        os::ViewAnimation::animateWithDuration(0.3, move, [weak, settle](bool) {
            if (auto s = std::static_pointer_cast<ZVRangeSlider>(weak.lock())) settle(*s);
        });
    } else {
        move();
        settle(*this);
    }
}

void ZVRangeSlider::updateInRangeTrackView() {
    os::Rect in = inRangeTrackView_->frame();
    if (isOrientationHorizontal()) {
        double x = minimumThumbView_->center().x;
        double w = maximumThumbView_->frame().origin.x + maximumThumbView_->bounds().size.width / 2 - x;
        inRangeTrackView_->setFrame(os::Rect(x, in.origin.y, std::max(0.0, w), in.size.height));
    } else {
        double y = minimumThumbView_->center().y;
        double h = maximumThumbView_->frame().origin.y + maximumThumbView_->bounds().size.height / 2 - y;
        inRangeTrackView_->setFrame(os::Rect(in.origin.x, y, in.size.width, std::max(0.0, h)));
    }
}

void ZVRangeSlider::updateRangeValue() {
    double L = trackSliderLength_;
    if (!(L > 0) || isDegenerate()) {
        updateRangeValueAnimated(minimumValue_, maximumValue_, false);
        return;
    }
    auto me = self();
    double m = minimumValue_, M = maximumValue_;
    auto value = [&](const os::Ref<os::ImageView>& thumb) {
        os::Point p = outRangeTrackView_->convertPointFromView(thumb->center(), me);
        return static_cast<float>(m + (M - m) * (isOrientationHorizontal() ? p.x : p.y) / L);
    };
    updateRangeValueAnimated(value(minimumThumbView_), value(maximumThumbView_), false);
}

os::Ref<os::Image> ZVRangeSlider::makeMarkerTile(double width, double height, double step, bool vertical) const {
    if (!(width >= 1) || !(height >= 1) || !markerImage_) return nullptr;
    double scale = markerImage_->scale() > 0 ? markerImage_->scale() : 1;
    os::Context ctx({width, height}, scale);
    ctx.setBlendMode(os::BlendMode::Overlay);
    ctx.setAlpha(1);
    double D = trackSliderDepth_;
    for (unsigned i = 0; i < markerIncrement_; ++i) {
        if (i == 0) {
            ctx.drawImageAtPoint(*markerImage_, {0, 0});
        } else if (markerIncrementImage_) {
            os::Size s = markerIncrementImage_->size();
            if (vertical)
                ctx.drawImageAtPoint(*markerIncrementImage_, {(D - s.width) / 2 + 3, i * step});
            else
                ctx.drawImageAtPoint(*markerIncrementImage_, {i * step, (D - s.height) / 2 + 3});
        }
    }
    return ctx.makeImage();
}

void ZVRangeSlider::drawMarkerOnSlider() {
    if (markerIncrement_ == 0 || isDegenerate() || !markerImage_) {
        markerView_->layer()->setBackgroundPattern(nullptr);
        return;
    }
    double step = calcStepSize();
    markerView_->layer()->setBackgroundPattern(
        makeMarkerTile(step * markerIncrement_, markerImage_->size().height, step, false));
}

void ZVRangeSlider::clearMarkerLabels() {
    for (const auto& label : markerLabels_) label->removeFromSuperview();
    markerLabels_.clear();
}

void ZVRangeSlider::forEachMarkerLabel(
    const std::function<void(unsigned k, const std::string& text, os::Size size)>& visit) const {
    float top = maximumValue();
    for (unsigned k = 0; k < numberOfMarker_ + 1; ++k) {
        float v = minimumValue() + static_cast<float>(k) * increment_;
        if (v > top) break;
        if (k % markerIncrement_ != 0) continue;
        std::string text = markerText(v);
        visit(k, text, calcMarkerLabelSize(text));
    }
}

os::Ref<os::Label> ZVRangeSlider::makeMarkerLabel(const std::string& text, const os::Rect& frame) const {
    auto label = os::make<os::Label>(frame);
    label->setText(text);
    if (textColor_) label->setTextColor(*textColor_);
    label->setFont(markerFont_);
    label->setBackgroundColor(os::Color::clear());
    label->setUserInteractionEnabled(false);
    return label;
}

void ZVRangeSlider::drawMarkerLabels() {
    clearMarkerLabels();
    if (markerIncrement_ == 0 || isDegenerate()) return;
    double f = calcStepSizeFloat();
    os::Rect track = outRangeTrackView_->frame();
    forEachMarkerLabel([&](unsigned k, const std::string& text, os::Size size) {
        double x, y;
        if (!doWriteMarkerOnTrack_) {
            x = track.origin.x - std::rint(size.width / 2) + k * f;
            y = 0;
        } else {
            x = track.origin.x + std::rint((f - size.width) / 2) + k * f;
            y = track.origin.y + std::rint((track.size.height - size.height) / 2);
        }
        auto label = makeMarkerLabel(text, os::Rect(x, y, size.width, size.height));
        if (showsMarkerLabels_) addSubview(label);
        markerLabels_.push_back(label);
    });
}

// ---- Touches ----

bool ZVRangeSlider::beginTrackingWithTouch(const os::Touch& touch, const os::Event* event) {
    os::Control::beginTrackingWithTouch(touch, event);
    safelySetMinMaxValues();
    isTracking_ = true;
    os::Point p = touch.locationInView(self());
    if (minimumThumbView_->frame().contains(p)) {
        thumbBeingDragged_ = minimumThumbView_;
        labelBeingDragged_ = minimumTrackingPriceLabel_;
    } else if (maximumThumbView_->frame().contains(p)) {
        thumbBeingDragged_ = maximumThumbView_;
        labelBeingDragged_ = maximumTrackingPriceLabel_;
    } else {
        thumbBeingDragged_.reset();
        labelBeingDragged_.reset();
        isTracking_ = false;
        return false;
    }
    thumbBeingDragged_->setHighlighted(true);
    return true;
}

bool ZVRangeSlider::continueTrackingWithTouch(const os::Touch& touch, const os::Event*) {
    if (!thumbBeingDragged_) return false;
    os::Point p = touch.locationInView(self());
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return true;
    auto along = [&](os::Point c) { return isOrientationHorizontal() ? os::Point{p.x, c.y} : os::Point{c.x, p.y}; };
    thumbBeingDragged_->setCenter(along(thumbBeingDragged_->center()));
    if (labelBeingDragged_) labelBeingDragged_->setCenter(along(labelBeingDragged_->center()));
    clipThumbToBounds();
    swtichThumbsPositionIfNecessary();
    updateInRangeTrackView();
    updateRangeValue();
    return true;
}

void ZVRangeSlider::clipThumbToBounds() {
    if (!thumbBeingDragged_) return;
    os::Rect f = thumbBeingDragged_->frame();
    bool horizontal = isOrientationHorizontal();
    double& lead = horizontal ? f.origin.x : f.origin.y;
    double size = horizontal ? f.size.width : f.size.height;
    double limit = horizontal ? bounds().size.width : bounds().size.height;
    if (lead < 0)
        lead = 0;
    else if (lead + size > limit)
        lead = limit - size;
    thumbBeingDragged_->setFrame(f);
}

void ZVRangeSlider::swtichThumbsPositionIfNecessary() {
    // Once either thumb has passed wholly beyond the other the two exchange roles; the drag goes
    // on with the same view.
    if (!thumbBeingDragged_) return;
    os::Rect lower = minimumThumbView_->frame(), upper = maximumThumbView_->frame();
    bool passed = isOrientationHorizontal() ? lower.origin.x >= upper.maxX() : lower.origin.y >= upper.maxY();
    if (passed) std::swap(minimumThumbView_, maximumThumbView_);
}

void ZVRangeSlider::endTrackingWithTouch(const os::Touch* touch, const os::Event* event) {
    os::Control::endTrackingWithTouch(touch, event);
    isTracking_ = false;
    if (!thumbBeingDragged_) return;
    if (range_.length == 1) {
        long long inc = wholeUnits(increment_);
        if (thumbBeingDragged_ == minimumThumbView_)
            range_.location = toUnsigned(static_cast<long long>(range_.location) - inc);
        range_.length = toUnsigned(static_cast<long long>(range_.length) + inc);
    }
    if (acceptOnlyNonFractionValues_) {
        setRangeAnimated(range_, true);
        updateRangeValue();
    }
    thumbBeingDragged_->setHighlighted(false);
    thumbBeingDragged_.reset();
    postRangeUpdated(kZVRangeSliderRangeUpdated);
}

void ZVRangeSlider::postRangeUpdated(const char* name) {
    os::NotificationCenter::defaultCenter()->post(name, shared_from_this());
}

void ZVRangeSlider::handleTapOnTrack(const os::Ref<os::GestureRecognizer>& recognizer) {
    double step = calcStepSize();
    if (!recognizer || isDegenerate() || !(step > 0)) return;
    os::Point location = recognizer->locationInView(markerView_);
    double p = isOrientationHorizontal() ? location.x : location.y;
    double c = p / step;
    float start = rangeValue_.start, end = rangeValue_.end;
    double m = minimumValue();
    double inc = increment_;
    if (doWriteMarkerOnTrack_) {
        double e = c * inc + m;
        if (std::fabs(start - e) <= std::fabs(end - e))
            start = static_cast<float>(std::floor(c) * inc + m);
        else
            end = static_cast<float>(std::ceil(c) * inc + m);
    } else {
        double e = std::round(c) * inc + m;
        if (std::fabs(start - e) < std::fabs(end - e))
            start = static_cast<float>(e);
        else
            end = static_cast<float>(e);
    }
    if (start == rangeValue_.start && end == rangeValue_.end) return;
    updateRangeValueAnimated(start, end, true);
    postRangeUpdated(tapNotificationName());
}
