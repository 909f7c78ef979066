#pragma once
// A segmented control: titled or image segments, one selected (or none). A tap on another
// segment selects it and sends value-changed; changes from code send nothing.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "os/gfx/AttributedString.h"
#include "os/ui/Control.h"

namespace os {

class Image;

enum class BarMetrics { Default, Compact, DefaultPrompt, CompactPrompt };
enum class SegmentedControlSegment { Any, Left, Center, Right, Alone };

class SegmentedControl : public Control {
public:
    static constexpr long kNoSegment = -1;

    SegmentedControl();
    explicit SegmentedControl(const Rect& frame);
    // One segment a title.
    explicit SegmentedControl(const std::vector<std::string>& titles);

    long numberOfSegments() const { return static_cast<long>(segments_.size()); }
    // Indexes are clamped into 0..count.
    void insertSegmentWithTitle(const std::string& title, long index, bool animated = false);
    void insertSegmentWithImage(Ref<Image> image, long index, bool animated = false);
    void removeSegmentAtIndex(long index, bool animated = false);
    void removeAllSegments();

    void setTitleForSegmentAtIndex(std::optional<std::string> title, long index);
    std::optional<std::string> titleForSegmentAtIndex(long index) const;
    void setImageForSegmentAtIndex(Ref<Image> image, long index);
    Ref<Image> imageForSegmentAtIndex(long index) const;
    // 0 means automatic: the segments without a width share what is left equally.
    void setWidthForSegmentAtIndex(double width, long index);
    double widthForSegmentAtIndex(long index) const;
    void setEnabledForSegmentAtIndex(bool enabled, long index);
    bool isEnabledForSegmentAtIndex(long index) const;
    // The segment's rectangle in the control's bounds.
    Rect rectForSegmentAtIndex(long index) const;
    long segmentIndexAtPoint(Point p) const;

    long selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(long index);  // out of range: none
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool on) { momentary_ = on; }
    bool apportionsSegmentWidthsByContent() const { return apportions_; }
    void setApportionsSegmentWidthsByContent(bool on) { apportions_ = on; }
    // A title too wide for its segment wraps at words onto a second line (off: it is cut short).
    bool wrapsTitles() const { return wrapsTitles_; }
    void setWrapsTitles(bool on) { wrapsTitles_ = on; setNeedsDisplay(); }

    // Per-state appearance, recorded and used when drawing.
    void setTitleTextAttributesForState(std::optional<TextAttributes> attributes, unsigned state);
    std::optional<TextAttributes> titleTextAttributesForState(unsigned state) const;
    void setBackgroundImageForState(Ref<Image> image, unsigned state, BarMetrics metrics = BarMetrics::Default);
    Ref<Image> backgroundImageForState(unsigned state, BarMetrics metrics = BarMetrics::Default) const;
    void setDividerImage(Ref<Image> image, unsigned leftState, unsigned rightState, BarMetrics metrics = BarMetrics::Default);
    Ref<Image> dividerImage(unsigned leftState, unsigned rightState, BarMetrics metrics = BarMetrics::Default) const;
    void setContentPositionAdjustment(Size offset, SegmentedControlSegment segment, BarMetrics metrics = BarMetrics::Default);
    Size contentPositionAdjustment(SegmentedControlSegment segment, BarMetrics metrics = BarMetrics::Default) const;

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    void applyAppearance() override;
    Size sizeThatFits(Size size) const override;
    std::string accessibilityLabel() const override;

private:
    struct Segment {
        std::optional<std::string> title;
        Ref<Image> image;
        double width = 0;
        bool enabled = true;
    };
    bool valid(long index) const { return index >= 0 && index < numberOfSegments(); }
    std::vector<Segment> segments_;
    long selected_ = kNoSegment;
    bool momentary_ = false;
    bool apportions_ = false;
    bool wrapsTitles_ = false;
    std::map<unsigned, TextAttributes> titleAttributes_;
    std::map<std::pair<unsigned, int>, Ref<Image>> backgrounds_;
    std::map<std::tuple<unsigned, unsigned, int>, Ref<Image>> dividers_;
    std::map<std::pair<int, int>, Size> contentOffsets_;
};

}  // namespace os
