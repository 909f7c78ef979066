/*
 * Opens and closes a menu by shifting the whole drawer with a transform. A tap on the handle flips
 * the state, the delegate is told, and the shift is animated. Items are placed from the handle's
 * frame, so the handle has to be set before they are laid out.
 */
#include "app/widgets/menus/ZCDrawerView.h"

#include "os/ui/ViewAnimation.h"

void ZCDrawerView::setHandleView(os::Ref<os::View> handle) {
    handleView_ = std::move(handle);
    if (!handleView_) return;
    // The drawer owns the handle and the handle its recognizer, so a strong reference here would
    // close a cycle.
    os::Weak<ZCDrawerView> weak = self<ZCDrawerView>();
    handleView_->addGestureRecognizer(os::make<os::TapGestureRecognizer>([weak](const auto&) {
        if (auto d = weak.lock()) d->handleGestured();
    }));
}

void ZCDrawerView::layoutItemAtIndex(ZCMenuViewItem& item, unsigned index) {
    if (!handleView_) return;
    const auto handle = handleView_->frame();
    auto f = item.frame();
    // The column overlaps the handle by 6 points: with a handle ending at 44, items 40 high start
    // at 38, 78 and 118.
    if (style_ != 0) item.setFrame(os::Rect(0, handle.maxY() - 6 + index * f.size.height, f.size.width, f.size.height));
    else item.setFrame(os::Rect(handle.maxX() + index * f.size.width, 0, f.size.width, f.size.height));
}

void ZCDrawerView::setDrawerOpened(bool open) {
    // A repeated request neither notifies nor animates again.
    if (open == drawerOpened_) return;
    drawerOpened_ = open;
    if (auto d = drawerDelegate()) d->drawerDidOpen(*this, open);
    os::AffineTransform t = os::AffineTransform::identity();
    if (open && handleView_ && !menuItems().empty()) {
        const auto handle = handleView_->frame();
        const auto last = menuItems().back()->frame();
        // Moves the last item's far edge to where the handle's was: a handle ending at 44 and a
        // last item ending at 158 give -114. Closing returns to the identity.
        t = style_ != 0 ? os::AffineTransform::makeTranslation(0, handle.maxY() - last.maxY())
                        : os::AffineTransform::makeTranslation(handle.maxX() - last.maxX(), 0);
    }
    os::ViewAnimation::animateWithDuration(0.2, 0, os::ViewAnimationOptionAllowUserInteraction, [&] { setTransform(t); });
}

// The items are counted at the time of the call, so call it again after they change.
void ZCDrawerView::hide(bool hide) { setHidden(hide || menuItems().empty()); }
