#pragma once
// A menu that slides in and out behind a handle: style 0 lays the items in a row right of the
// handle, any other style in a column below it.
#include "app/widgets/menus/ZCDrawerViewDelegate.h"
#include "app/widgets/menus/ZCMenuView.h"

class ZCDrawerView : public ZCMenuView {
public:
    using ZCMenuView::ZCMenuView;

    const os::Ref<os::View>& handleView() const { return handleView_; }
    // Attaches the tap that opens and closes the drawer.
    void setHandleView(os::Ref<os::View> handle);
    int style() const { return style_; }
    void setStyle(int s) { style_ = s; }
    bool drawerOpened() const { return drawerOpened_; }
    void setDrawerOpened(bool open);
    std::shared_ptr<ZCDrawerViewDelegate> drawerDelegate() const { return drawerDelegate_.lock(); }
    void setDrawerDelegate(const std::shared_ptr<ZCDrawerViewDelegate>& d) { drawerDelegate_ = d; }

    void handleGestured() { setDrawerOpened(!drawerOpened_); }
    void layoutItemAtIndex(ZCMenuViewItem& item, unsigned index) override;
    // Yes hides the drawer; no hides it only when it has no items.
    void hide(bool hide);

private:
    os::Ref<os::View> handleView_;
    int style_ = 0;
    bool drawerOpened_ = false;
    std::weak_ptr<ZCDrawerViewDelegate> drawerDelegate_;
};
