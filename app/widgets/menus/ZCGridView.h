#pragma once
// A small fixed set of tiles in a grid of `columns` columns, filled down the columns (style 0) or
// across the rows (other styles). Every reload rebuilds all tiles; the grid takes the height
// they need. No scrolling, no reuse.
#include <memory>
#include <vector>

#include "os/ui/View.h"

class ZCGridViewDataSource;
class ZCGridViewDelegate;
namespace os {
class GestureRecognizer;
}

class ZCGridView : public os::View {
public:
    ZCGridView() = default;
    explicit ZCGridView(const os::Rect& frame) : os::View(frame) {}

    // The animation flag is ignored: a reload is never animated.
    void reloadAnimated(bool animated);
    void tileTapped(const os::Ref<os::GestureRecognizer>& recognizer);
    void layoutSubviews() override {}

    int style() const { return style_; }
    void setStyle(int s) { style_ = s; }
    int columns() const { return columns_; }
    void setColumns(int c) { columns_ = c; }
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; }
    double desiredHeight() const { return desiredHeight_; }
    const std::vector<os::Ref<os::View>>& tiles() const { return tiles_; }
    os::EdgeInsets insets() const { return insets_; }
    void setInsets(os::EdgeInsets i) { insets_ = i; }
    os::EdgeInsets tileInsets() const { return tileInsets_; }
    void setTileInsets(os::EdgeInsets i) { tileInsets_ = i; }
    std::shared_ptr<ZCGridViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZCGridViewDelegate>& d) { delegate_ = d; }
    std::shared_ptr<ZCGridViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<ZCGridViewDataSource>& d) { dataSource_ = d; }

private:
    int style_ = 0;
    int columns_ = 1;
    double rowHeight_ = 0;
    double desiredHeight_ = 0;
    std::vector<os::Ref<os::View>> tiles_;
    std::weak_ptr<ZCGridViewDelegate> delegate_;
    std::weak_ptr<ZCGridViewDataSource> dataSource_;
    os::EdgeInsets insets_;
    os::EdgeInsets tileInsets_;
};
