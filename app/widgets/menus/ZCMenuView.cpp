/*
 * Fills a menu with items from its data source and handles taps on them. A reload replaces the
 * items and gives each its own tap recogniser, which leads back to itemClicked; that moves the
 * selection mark and tells the delegate.
 */
#include "app/widgets/menus/ZCMenuView.h"

#include <algorithm>

void ZCMenuView::reload() {
    for (const auto& item : menuItems_) item->removeFromSuperview();
    menuItems_.clear();
    auto source = menuDataSource();
    count_ = source ? source->numberOfItemsInMenu(*this) : 0;
    for (unsigned i = 0; i < count_; ++i) {
        auto item = source->menuItemForIndex(*this, i);
        if (!item) continue;  // a hole in the data source shows nothing there
        if (i == selectedIndex_) item->setSelected(true);
        menuItems_.push_back(item);
        addSubview(item);
        layoutItemAtIndex(*item, i);
        // Recognisers are not shared, since itemClicked finds the tapped item by the recogniser's
        // view.
        item->addGestureRecognizer(gestureRecognizer());
    }
}

os::Ref<os::GestureRecognizer> ZCMenuView::gestureRecognizer() {
    os::Weak<ZCMenuView> weak = self<ZCMenuView>();
    return os::make<os::TapGestureRecognizer>([weak](const os::Ref<os::GestureRecognizer>& sender) {
        if (auto menu = weak.lock()) menu->itemClicked(sender);
    });
}

void ZCMenuView::itemClicked(const os::Ref<os::GestureRecognizer>& recognizer) {
    auto tapped = recognizer ? recognizer->view() : nullptr;
    auto it = std::find_if(menuItems_.begin(), menuItems_.end(), [&](const auto& item) { return item == tapped; });
    if (it == menuItems_.end()) return;
    const auto i = static_cast<unsigned>(it - menuItems_.begin());
    if (i != selectedIndex_) {
        // The stored index is set from outside and may lie past the end.
        if (selectedIndex_ < menuItems_.size()) menuItems_[selectedIndex_]->setSelected(false);
        (*it)->setSelected(true);
    }
    // Runs even when the tapped item was already selected.
    if (auto d = menuDelegate()) d->menuDidSelectIndex(*this, i);
}
