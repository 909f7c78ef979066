/*
 * Lays out a run of tabs beside a display view and switches the content shown there. A reload
 * measures the tabs, computes their frames for the chosen side, then creates tabs and contents in
 * step, so that one index addresses both. Contents start hidden, and nothing is shown until
 * handleTap runs. That method uses `lastActiveTabIndex_` to know which content to hide.
 */
#include "app/widgets/menus/ZCTabFolderView.h"

#include <cmath>

#include "os/ui/Layer.h"
#include "os/ui/ScrollView.h"

namespace {

void shadowed(os::Layer& layer, os::Size offset) {
    // A layer that clips to its bounds would cut off its own shadow.
    layer.setMasksToBounds(false);
    layer.setBorderColor(os::Color::black());
    layer.setBorderWidth(1);
    layer.setShadowColor(os::Color::black());
    layer.setShadowOffset(offset);
    layer.setShadowRadius(3);
    layer.setShadowOpacity(1);
}

}  // namespace

void ZCTabFolderView::reload() {
    auto source = dataSource();
    if (!source) return;
    const unsigned n = source->numberOfTabs();
    // Both early returns come before anything is torn down, so the earlier tabs stay in place.
    if (n == 0) return;
    const float rawHeight = source->heightForTabs();
    // Heights and widths are cut to whole units, 30.7 becoming 30; NaN, infinite and negative
    // values count as 0.
    tabHeight_ = std::isfinite(rawHeight) && rawHeight > 0 ? static_cast<unsigned>(rawHeight) : 0;
    for (const auto& v : tabViews_) v->removeFromSuperview();
    for (const auto& v : tabContentViews_) v->removeFromSuperview();
    tabWidths_.clear();
    tabViews_.clear();
    tabContentViews_.clear();
    // The old index would point into the contents just dropped.
    lastActiveTabIndex_ = kNone;
    if (!displayView_) {
        displayView_ = os::make<os::ScrollView>(bounds());
        addSubview(displayView_);
    }
    shadowed(*displayView_->layer(), {-3, 2});

    double total = 0;
    for (unsigned j = 0; j < n; ++j) {
        const float w = source->widthForTab(j);
        tabWidths_.push_back(std::isfinite(w) && w > 0 ? static_cast<unsigned>(w) : 0);
        total += tabWidths_.back();
    }
    const double W = bounds().size.width, H = bounds().size.height, th = tabHeight_;
    std::vector<os::Rect> frames;
    if (tabLocation_ == 2) {
        displayView_->setFrame(os::Rect(th + 3, 0, W - (th + 3), H));
        // For tabs at the left, 0 centres the run, 2 puts it at the bottom and other values at the
        // top. In the branch below, 1 means the right end and 2 the left.
        double y = tabAlign_ == 0 ? (H - total) / 2 : tabAlign_ == 2 ? H - total : 0;
        // Keeps the run on whole units: a run of 155 in a height of 400 starts at 122, not 122.5.
        y = std::trunc(y);
        for (unsigned j = 0; j < n; ++j) {
            frames.emplace_back(th + 3, y, tabWidths_[j], th);
            y += tabWidths_[j];
        }
    } else {
        displayView_->setFrame(tabLocation_ == 0 ? os::Rect(0, th, W, H - th) : os::Rect(0, 0, W, H - th));
        double x = tabAlign_ == 0 ? (W - total) / 2 : tabAlign_ == 1 ? W - total : 0;
        x = std::trunc(x);
        const double y = tabLocation_ == 0 ? 0 : H - th;
        for (unsigned j = 0; j < n; ++j) {
            frames.emplace_back(x, y, tabWidths_[j], th);
            x += tabWidths_[j];
        }
    }
    for (unsigned j = 0; j < n; ++j) {
        auto content = source->contentForTab(j);
        if (!content) content = os::make<os::View>();
        content->setHidden(true);
        content->setFrame(displayView_->bounds());
        tabContentViews_.push_back(content);
        auto tab = source->viewForTab(j);
        if (!tab) tab = os::make<os::View>();
        tab->setUserInteractionEnabled(true);
        os::Weak<ZCTabFolderView> weak = self<ZCTabFolderView>();
        tab->addGestureRecognizer(os::make<os::TapGestureRecognizer>([weak, j](const auto&) {
            if (auto folder = weak.lock()) folder->handleTap(j);
        }));
        tab->setFrame(frames[j]);
        if (tabLocation_ == 2) {
            // A quarter turn clockwise about the top-left corner: the tab lies along the left edge.
            const auto& f = frames[j];
            tab->setTransform(os::AffineTransform::makeRotation(M_PI / 2));
            // With a tab height of 30, a tab 80 wide and y 0, the unturned frame is (33, 0, 80,
            // 30). Centring it at (18, 40) makes the turned tab cover x 3 to 33 and y 0 to 80,
            // right up to the display view.
            tab->setCenter({3 + th / 2, f.origin.y + f.size.width / 2});
        }
        shadowed(*tab->layer(), {1, 3});
        tabViews_.push_back(tab);
    }
    // A view given through setDisplayView skipped the creation step above, so this is where it
    // joins the folder.
    addSubview(displayView_);
    for (unsigned j = 0; j < n; ++j) {
        addSubview(tabViews_[j]);
        displayView_->addSubview(tabContentViews_[j]);
    }
}

// The delegate hears of the change first, then of the old tab's deactivation, then of the new
// tab's activation. Tapping the active tab again skips the middle step.
void ZCTabFolderView::handleTap(unsigned tab) {
    if (tab >= tabContentViews_.size()) return;
    auto d = delegate();
    if (d) d->didChangeTab(tab);
    if (lastActiveTabIndex_ != kNone && lastActiveTabIndex_ != tab && lastActiveTabIndex_ < tabContentViews_.size()) {
        tabContentViews_[lastActiveTabIndex_]->setHidden(true);
        if (d) d->didDeactivateTab(lastActiveTabIndex_);
    }
    tabContentViews_[tab]->setHidden(false);
    if (d) d->didActiveTab(tab);
    // Stored last, so during the callbacks lastActiveTabIndex() still gives the previous tab.
    lastActiveTabIndex_ = tab;
}

void ZCTabFolderView::debug() {
    setBackgroundColor(os::Color::red());
    if (displayView_) {
        displayView_->setBackgroundColor(os::Color::withRGBA(0.529, 0.776, 1));
        displayView_->setOpaque(false);
    }
}
