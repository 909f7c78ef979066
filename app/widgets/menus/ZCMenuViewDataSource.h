/*
 * The two interfaces a menu calls out to: one supplies its items during a reload, the other hears
 * of taps.
 */
#pragma once
#include "os/base/Object.h"

class ZCMenuView;
class ZCMenuViewItem;

class ZCMenuViewDataSource {
public:
    virtual ~ZCMenuViewDataSource() = default;
    virtual unsigned numberOfItemsInMenu(ZCMenuView& menu) = 0;
    /* May return null to show nothing at this index. */
    virtual os::Ref<ZCMenuViewItem> menuItemForIndex(ZCMenuView& menu, unsigned index) = 0;
};

class ZCMenuViewDelegate {
public:
    virtual ~ZCMenuViewDelegate() = default;
    virtual void menuDidSelectIndex(ZCMenuView& menu, unsigned index) = 0;
};
