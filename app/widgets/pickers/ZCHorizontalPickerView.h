/*
 * Holds the picker's counts, widths and tags in tables indexed by section and row, which
 * collectData fills together. Positions are not stored: the offset and frame queries sum the
 * widths on each call, and layoutSubviews places views by them. Setters that change the strip's
 * length only mark the content size stale, and the next layout recomputes it.
 */
#pragma once
// A horizontal, finger-scrolled picker of elements grouped in sections. Each section starts with
// a header that sticks to the left edge while its elements pass; the strip snaps so that the
// selected element sits right after its header. Element and header views come from the owner or
// are labels made from titles. The selection indicator is kept over the selected element.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/pickers/ZCHorizontalPickerViewDataSource.h"
#include "app/widgets/pickers/ZCHorizontalPickerViewDelegate.h"
#include "os/gfx/Font.h"
#include "os/ui/ScrollView.h"
#include "os/ui/ScrollViewDelegate.h"

class ZCHorizontalPickerStateLabel;

// Must be owned through a shared pointer, since the picker hands out shared and weak pointers to
// itself for scroll callbacks and taps.
class ZCHorizontalPickerView : public os::View, public os::ScrollViewDelegate {
public:
    explicit ZCHorizontalPickerView(const os::Rect& frame);

    // Null once the data source is gone, because the picker does not keep it alive; the same holds
    // for the delegate.
    std::shared_ptr<ZCHorizontalPickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<ZCHorizontalPickerViewDataSource>& d);
    std::shared_ptr<ZCHorizontalPickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZCHorizontalPickerViewDelegate>& d);

    // Before anything is selected this is {0, 0}, even when the picker has no elements.
    os::IndexPath currentSelectedIndex() const { return current_; }
    const os::Font& elementFont() const { return elementFont_; }
    // Reaches labels made after the call; those already shown keep their font. The text colours
    // below behave alike.
    void setElementFont(const os::Font& f) { elementFont_ = f; }
    os::Color textColor() const { return textColor_; }
    void setTextColor(const os::Color& c) { textColor_ = c; }
    std::optional<os::Color> selectedTextColor() const { return selectedTextColor_; }
    void setSelectedTextColor(std::optional<os::Color> c) { selectedTextColor_ = c; }
    os::Point selectionPoint() const { return selectionPoint_; }
    const os::Ref<os::View>& selectionIndicatorView() const { return indicator_; }
    void setSelectionIndicatorView(os::Ref<os::View> v);
    int indicatorPosition() const { return indicatorPosition_; }
    // 0 means the bottom edge, anything else the top.
    void setIndicatorPosition(int p);
    void setLeftEdgeView(os::Ref<os::View> v);
    void setRightEdgeView(os::Ref<os::View> v);
    const os::Ref<os::View>& leftScrollEdgeView() const { return leftScrollEdge_; }
    void setLeftScrollEdgeView(os::Ref<os::View> v);
    void setRightScrollEdgeView(os::Ref<os::View> v);
    float scrollEdgeViewPadding() const { return scrollEdgeViewPadding_; }
    // Changes the strip only when a scroll edge view is set.
    void setScrollEdgeViewPadding(float p) { scrollEdgeViewPadding_ = p; contentSizeSet_ = false; }
    int numberOfSections() const { return static_cast<int>(counts_.size()); }
    const os::Ref<os::ScrollView>& scrollView() const { return scrollView_; }

    // Collects like collectData but also throws away the existing views, so changed titles or
    // views show up.
    void reloadData();
    void collectData();
    void scrollToElementAnimated(const os::IndexPath& path, bool animated);
    void prepareForReuse();
    void setFrame(const os::Rect& frame) override;
    void setPickerBackgroundColor(std::optional<os::Color> c);

    // Queries.
    long tagForHeaderInSection(int section) const;
    long tagForElementAtIndexPath(const os::IndexPath& path) const;
    std::optional<int> sectionForHeaderView(const os::View& view) const;
    std::optional<os::IndexPath> indexPathForElementView(const os::View& view) const;
    int numberOfElementsInSection(int section) const;
    double widthAtIndexPath(const os::IndexPath& path) const;
    double firstWidth() const;
    double lastWidth() const;
    double offsetForHeaderInSection(int section) const;
    double offsetForElementAtIndexPath(const os::IndexPath& path) const;
    // The scroll offset that brings the element to rest after its header, not the element's own
    // position.
    double offsetForContentAtIndexPath(const os::IndexPath& path) const;
    double centerOfElementAtIndexPath(const os::IndexPath& path) const;
    os::Rect frameForHeaderInSection(int section) const;
    os::Rect frameForElementAtIndexPath(const os::IndexPath& path) const;
    os::Rect frameForLeftScrollEdgeView() const;
    os::Rect frameForRightScrollEdgeView() const;
    double leftScrollEdgeWidth() const;
    double rightScrollEdgeWidth() const;
    os::Size contentSizeForData() const;
    // Judged by how far the strip has scrolled, not by the middle of the picker.
    std::optional<os::IndexPath> nearestElementToCenter() const;
    os::IndexPath nearestElementToPoint(os::Point p) const;
    std::optional<os::IndexPath> elementContainingPoint(os::Point p) const;

    void layoutSubviews() override;
    void scrollViewDidScroll(os::ScrollView&) override;
    void scrollViewWillBeginDragging(os::ScrollView&) override;
    void scrollViewDidEndDragging(os::ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(os::ScrollView&) override;
    void scrollViewDidEndScrollingAnimation(os::ScrollView&) override;
    void didMoveToSuperview() override;

private:
    bool validPath(const os::IndexPath& path) const;
    os::Ref<os::View> taggedView(long tag) const;
    // A title label made by the picker: centred, on the picker's background, in its font and colours.
    void styleTitleLabel(ZCHorizontalPickerStateLabel& label, const std::string& title) const;
    void applySelectedState();
    void placeIndicator();
    void setUpScrollView();

    // Weak, so an owner that is itself the data source or delegate forms no ownership circle with
    // the picker.
    std::weak_ptr<ZCHorizontalPickerViewDataSource> dataSource_;
    std::weak_ptr<ZCHorizontalPickerViewDelegate> delegate_;
    os::Ref<os::ScrollView> scrollView_;
    bool scrollViewReady_ = false;
    os::IndexPath current_{0, 0};
    os::Font elementFont_ = os::Font::systemFont(12);
    os::Color textColor_ = os::Color::black();
    std::optional<os::Color> selectedTextColor_;
    // In the picker's coordinates, not the strip's; y stays 0.
    os::Point selectionPoint_;
    os::Ref<os::View> indicator_;
    int indicatorPosition_ = 0;
    // The first two are fixed to the picker's borders; the other two lie in the strip, scroll with
    // it and lengthen it.
    os::Ref<os::View> leftEdge_, rightEdge_, leftScrollEdge_, rightScrollEdge_;
    float scrollEdgeViewPadding_ = 0;

    // One entry per section, also the measure for numberOfSections(). The width and tag tables
    // must keep the same shape, as lookups check only against these counts.
    std::vector<int> counts_;
    std::vector<double> headerWidths_;
    std::vector<std::vector<double>> elementWidths_;
    std::vector<long> headerTags_;
    std::vector<std::vector<long>> elementTags_;
    // The reverse of the tag tables, to get from a view back to its section or path.
    std::map<long, int> tagToSection_;
    std::map<long, os::IndexPath> tagToPath_;
    // Weak because layout removes views that scroll out of sight, after which the highlighted one
    // may no longer exist.
    os::Weak<os::View> selectedHeader_, selectedElement_;
    // The first two say that data and content size are up to date; the last two ask the next
    // layout to renew the highlight and are cleared there.
    bool dataLoaded_ = false, contentSizeSet_ = false, userScrolling_ = false, reloading_ = false, scrolledByProgram_ = false;
};
