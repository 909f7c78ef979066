#pragma once
// A two-thumb range control on a horizontal track with a strip of ticks (one pattern image),
// optional value labels at the ticks and tracking labels that follow the thumbs. Values round to
// an increment that may change along the scale (segments). Every range change sends the
// value-changed event; the end of a drag and a tap that changed the range post
// "kZVRangeSliderRangeUpdated" with the slider as object.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/sliders/ZVRangeSliderIteration.h"
#include "app/widgets/sliders/ZVRangeSliderValue.h"
#include "os/gfx/Color.h"
#include "os/gfx/Font.h"
#include "os/ui/Control.h"

class ZVRangeSliderDelegate;
namespace os {
class Image;
class ImageView;
class Label;
class NumberFormatter;
class GestureRecognizer;
}  // namespace os

extern const char* const kZVRangeSliderRangeUpdated;

class ZVRangeSlider : public os::Control {
public:
    using MarkerFormatter = std::function<std::string(float value)>;

    ZVRangeSlider();
    explicit ZVRangeSlider(const os::Rect& frame);
    ~ZVRangeSlider() override;

    // ---- Configuration ----
    void resetSliderWithSliderIncrementRanges(const std::vector<os::Ref<ZVRangeSliderIteration>>& ranges);
    void resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(
        float minimum, float maximum, float increment, unsigned markerIncrement, float thumbMinimum, float thumbMaximum);
    void setMarkerFormatterUsingFontWriteMarkerOnTrack(MarkerFormatter formatter, const os::Font& font, bool onTrack);
    bool acceptOnlyNonFractionValues() const { return acceptOnlyNonFractionValues_; }
    void setAcceptOnlyNonFractionValues(bool on);
    // Normal (0) and highlighted (1) states only.
    void setThumbImageForState(os::Ref<os::Image> image, unsigned state);
    void setMaxThumbImageForState(os::Ref<os::Image> image, unsigned state);
    bool showsMarkerLabels() const { return showsMarkerLabels_; }
    void setShowsMarkerLabels(bool on) { showsMarkerLabels_ = on; }
    unsigned markerIncrement() const { return markerIncrement_; }
    void setMarkerIncrement(unsigned n) { markerIncrement_ = n; }
    std::optional<os::Color> textColor() const { return textColor_; }
    void setTextColor(std::optional<os::Color> c) { textColor_ = c; }
    void setThumbImage(os::Ref<os::Image> i) { thumbImage_ = std::move(i); }
    void setMaxThumbImage(os::Ref<os::Image> i) { maxThumbImage_ = std::move(i); }
    void setMarkerImage(os::Ref<os::Image> i) { markerImage_ = std::move(i); }
    void setMarkerIncrementImage(os::Ref<os::Image> i) { markerIncrementImage_ = std::move(i); }
    void setOutRangeTrackImage(os::Ref<os::Image> i) { outRangeTrackImage_ = std::move(i); }
    void setInRangeTrackImage(os::Ref<os::Image> i) { inRangeTrackImage_ = std::move(i); }
    void setInRangeIndicatorImage(os::Ref<os::Image> i) { inRangeIndicatorImage_ = std::move(i); }
    const os::Ref<os::Image>& thumbImage() const { return thumbImage_; }
    const os::Ref<os::Image>& maxThumbImage() const { return maxThumbImage_; }
    const os::Ref<os::Image>& markerImage() const { return markerImage_; }
    const os::Ref<os::Image>& markerIncrementImage() const { return markerIncrementImage_; }
    const os::Font& markerFont() const { return markerFont_; }
    bool doWriteMarkerOnTrack() const { return doWriteMarkerOnTrack_; }
    std::shared_ptr<ZVRangeSliderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVRangeSliderDelegate>& d) { delegate_ = d; }

    // ---- Values ----
    // The range as the caller gave it (one increment less at the end when markers are on the track).
    _ZVRangeSliderValue rangeValue() const;
    // Stores only.
    void setRangeValue(_ZVRangeSliderValue v) { rangeValue_ = v; }
    void setRangeValueAnimated(_ZVRangeSliderValue v, bool animated);
    ZVRangeSliderRange range() const { return range_; }
    void setRangeAnimated(ZVRangeSliderRange r, bool animated);
    void setRange(ZVRangeSliderRange r) { setRangeAnimated(r, false); }
    float minimumValue() const { return minimumValue_; }
    float maximumValue() const;
    void setMinimumValue(float v);
    void setMaximumValue(float v);
    float increment() const { return increment_; }
    unsigned numberOfMarker() const { return numberOfMarker_; }
    unsigned numberOfStep() const { return numberOfStep_; }
    float roundValueFloat(float v) const;
    bool isTracking() const { return isTracking_; }
    const std::vector<os::Ref<ZVRangeSliderIteration>>* sliderRangeArray() const {
        return sliderRangeArray_ ? &*sliderRangeArray_ : nullptr;
    }
    const os::Ref<ZVRangeSliderIteration>& activeSliderRangeIteration() const { return activeSliderRangeIteration_; }
    unsigned activeRangeIndex() const { return activeRangeIndex_; }
    void updateActiveRangeForRangeValue(_ZVRangeSliderValue) { activeRangeIndex_ = 0; }

    // ---- Orientation and geometry ----
    virtual int sliderOrientation() const { return 0; }
    bool isOrientationHorizontal() const { return sliderOrientation() == 0; }
    float trackSliderLength() const { return trackSliderLength_; }
    float trackSliderDepth() const { return trackSliderDepth_; }
    float sliderStartingLocation() const { return sliderStartingLocation_; }

    // ---- Views ----
    const os::Ref<os::ImageView>& outRangeTrackView() const { return outRangeTrackView_; }
    const os::Ref<os::ImageView>& inRangeTrackView() const { return inRangeTrackView_; }
    const os::Ref<os::ImageView>& minimumThumbView() const { return minimumThumbView_; }
    const os::Ref<os::ImageView>& maximumThumbView() const { return maximumThumbView_; }
    const os::Ref<os::View>& markerView() const { return markerView_; }
    const os::Ref<os::ImageView>& inRangeTrackIndicatorView() const { return inRangeTrackIndicatorView_; }
    const os::Ref<os::Label>& minimumTrackingPriceLabel() const { return minimumTrackingPriceLabel_; }
    const os::Ref<os::Label>& maximumTrackingPriceLabel() const { return maximumTrackingPriceLabel_; }
    const std::vector<os::Ref<os::Label>>& markerLabels() const { return markerLabels_; }
    const os::Ref<os::ImageView>& thumbBeingDragged() const { return thumbBeingDragged_; }

    // ---- Steps (a subclass may replace them) ----
    virtual void resize();
    virtual void drawMarkerOnSlider();
    virtual void drawMarkerLabels();
    virtual float calcStepSizeFloat() const;
    float calcStepSize() const;
    os::Size calcMarkerLabelSize(const std::string& text) const;
    virtual void clipThumbToBounds();
    virtual void swtichThumbsPositionIfNecessary();
    virtual void updateInRangeTrackView();
    virtual void updateRangeValue();
    virtual void updateThumbsPositionAnimated(bool animated);
    virtual void initIterationUIComponents() {}
    void updateRangeValueAnimated(float start, float end, bool animated);
    virtual void handleTapOnTrack(const os::Ref<os::GestureRecognizer>& recognizer);

    // ---- Control ----
    bool beginTrackingWithTouch(const os::Touch& touch, const os::Event* event) override;
    bool continueTrackingWithTouch(const os::Touch& touch, const os::Event* event) override;
    bool keepsTrackedTouch() const override { return true; }
    void endTrackingWithTouch(const os::Touch* touch, const os::Event* event) override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;

protected:
    // Subviews made during construction join the slider once it is shared (on its first move to a
    // superview, layout or configuration), keeping their order.
    void addOwnSubview(const os::Ref<os::View>& view);
    void attachOwnSubviews();
    struct Vertical {};
    explicit ZVRangeSlider(Vertical);
    // Set-up shared by the constructors: default images, views, formatters.
    void sharedInit(bool vertical);
    // The bounds in order.
    void safelySetMinMaxValues();
    // No markers, no rounding, thumbs at the bounds: a scale with a zero increment, no steps or
    // equal bounds.
    bool isDegenerate() const;
    // The text of a marker label for a value.
    std::string markerText(float value) const;
    // The span the tick count is taken from; the older slider counts the stored bounds.
    virtual float markerSpanMaximum() const { return maximumValue(); }
    // The notification posted after a tap that changed the range.
    virtual const char* tapNotificationName() const { return kZVRangeSliderRangeUpdated; }
    void computeMarkerCounts();
    void postRangeUpdated(const char* name);
    os::Ref<os::Image> makeMarkerTile(double width, double height, double step, bool vertical) const;
    // Takes the marker labels off the slider and forgets them.
    void clearMarkerLabels();
    // Every labelled marker of the uniform scale, up to the maximum: its step index, text and label size.
    void forEachMarkerLabel(const std::function<void(unsigned k, const std::string& text, os::Size size)>& visit) const;
    // A marker label in the marker font and text colour, clear and not touchable.
    os::Ref<os::Label> makeMarkerLabel(const std::string& text, const os::Rect& frame) const;
    os::Ref<os::View> self();

    float minimumValue_ = 0;
    float maximumValue_ = 0;
    _ZVRangeSliderValue rangeValue_;
    ZVRangeSliderRange range_;
    float increment_ = 0;
    unsigned markerIncrement_ = 0;
    unsigned numberOfMarker_ = 0;
    unsigned numberOfStep_ = 0;
    bool acceptOnlyNonFractionValues_ = false;
    std::optional<std::vector<os::Ref<ZVRangeSliderIteration>>> sliderRangeArray_;
    os::Ref<ZVRangeSliderIteration> activeSliderRangeIteration_;
    unsigned activeRangeIndex_ = 0;
    bool isTracking_ = false;
    float trackSliderLength_ = 0;
    float trackSliderDepth_ = 0;
    float sliderStartingLocation_ = 0;
    os::Size lastSize_;
    float trackSliderHeight_ = 0;

    os::Ref<os::ImageView> outRangeTrackView_;
    os::Ref<os::ImageView> inRangeTrackView_;
    os::Ref<os::ImageView> minimumThumbView_;
    os::Ref<os::ImageView> maximumThumbView_;
    os::Ref<os::View> markerView_;
    os::Ref<os::ImageView> inRangeTrackIndicatorView_;
    os::Ref<os::Label> minimumTrackingPriceLabel_;
    os::Ref<os::Label> maximumTrackingPriceLabel_;
    os::Ref<os::ImageView> thumbBeingDragged_;
    os::Ref<os::Label> labelBeingDragged_;

    os::Ref<os::Image> thumbImage_;
    os::Ref<os::Image> maxThumbImage_;
    os::Ref<os::Image> markerImage_;
    os::Ref<os::Image> markerIncrementImage_;
    os::Ref<os::Image> outRangeTrackImage_;
    os::Ref<os::Image> inRangeTrackImage_;
    os::Ref<os::Image> inRangeIndicatorImage_;

    MarkerFormatter markerFormatter_;
    os::Font markerFont_;
    std::optional<os::Color> textColor_;
    bool showsMarkerLabels_ = false;
    bool doWriteMarkerOnTrack_ = false;
    std::vector<os::Ref<os::Label>> markerLabels_;

    os::Ref<os::NumberFormatter> roundFormatter_;
    os::Ref<os::NumberFormatter> currencyFormatter_;
    std::weak_ptr<ZVRangeSliderDelegate> delegate_;
    std::vector<os::Ref<os::View>> pendingSubviews_;
};
