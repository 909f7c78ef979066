#pragma once
// A row or column of item views from a data source; a tap on an item marks it and reports its
// position. The delegate owns the selection: the menu never stores `selectedIndex` itself.
#include <memory>
#include <vector>

#include "app/widgets/menus/ZCMenuViewDataSource.h"
#include "app/widgets/menus/ZCMenuViewItem.h"
#include "os/ui/GestureRecognizer.h"

class ZCMenuView : public os::View {
public:
    using os::View::View;

    const std::vector<os::Ref<ZCMenuViewItem>>& menuItems() const { return menuItems_; }
    unsigned count() const { return count_; }
    unsigned selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(unsigned i) { selectedIndex_ = i; }
    std::shared_ptr<ZCMenuViewDataSource> menuDataSource() const { return dataSource_.lock(); }
    void setMenuDataSource(const std::shared_ptr<ZCMenuViewDataSource>& d) { dataSource_ = d; }
    std::shared_ptr<ZCMenuViewDelegate> menuDelegate() const { return delegate_.lock(); }
    void setMenuDelegate(const std::shared_ptr<ZCMenuViewDelegate>& d) { delegate_ = d; }

    void reload();
    // Places an item; the base does nothing.
    virtual void layoutItemAtIndex(ZCMenuViewItem& item, unsigned index) { (void)item, (void)index; }
    void itemClicked(const os::Ref<os::GestureRecognizer>& recognizer);
    // A new tap recogniser aimed at itemClicked.
    os::Ref<os::GestureRecognizer> gestureRecognizer();

private:
    std::vector<os::Ref<ZCMenuViewItem>> menuItems_;
    unsigned count_ = 0;
    unsigned selectedIndex_ = 0;
    std::weak_ptr<ZCMenuViewDataSource> dataSource_;
    std::weak_ptr<ZCMenuViewDelegate> delegate_;
};
