#pragma once
// A folder of tabs, each with its own content shown in the display view when the tab is tapped.
// Tabs lie above (0), below (1) or at the left (2, the default); `tabAlign` places the run.
#include <memory>
#include <vector>

#include "app/widgets/menus/ZCTabFolderDataSource.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/View.h"

class ZCTabFolderView : public os::View {
public:
    static constexpr unsigned kNone = 2147483647u;
    using os::View::View;

    std::shared_ptr<ZCTabFolderDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<ZCTabFolderDataSource>& d) { dataSource_ = d; }
    std::shared_ptr<ZCTabFolderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZCTabFolderDelegate>& d) { delegate_ = d; }
    const os::Ref<os::View>& displayView() const { return displayView_; }
    void setDisplayView(os::Ref<os::View> v) { displayView_ = std::move(v); }
    int tabLocation() const { return tabLocation_; }
    void setTabLocation(int l) { tabLocation_ = l; }
    int tabAlign() const { return tabAlign_; }
    void setTabAlign(int a) { tabAlign_ = a; }
    unsigned tabHeight() const { return tabHeight_; }
    const std::vector<unsigned>& tabWidths() const { return tabWidths_; }
    const std::vector<os::Ref<os::View>>& tabViews() const { return tabViews_; }
    const std::vector<os::Ref<os::View>>& tabContentViews() const { return tabContentViews_; }
    unsigned lastActiveTabIndex() const { return lastActiveTabIndex_; }

    void reload();
    void handleTap(unsigned tab);
    // Shows the areas while laying out: the folder red, the display view light blue.
    void debug();

private:
    std::weak_ptr<ZCTabFolderDataSource> dataSource_;
    std::weak_ptr<ZCTabFolderDelegate> delegate_;
    os::Ref<os::View> displayView_;
    int tabLocation_ = 2;
    int tabAlign_ = 1;
    unsigned tabHeight_ = 0;
    std::vector<unsigned> tabWidths_;
    std::vector<os::Ref<os::View>> tabViews_;
    std::vector<os::Ref<os::View>> tabContentViews_;
    unsigned lastActiveTabIndex_ = kNone;
};
