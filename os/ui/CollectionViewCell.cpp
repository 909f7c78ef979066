/*
 * Keeps a cell's layers in order and at the cell's full size. The setters store their value and
 * call arrangeBackgrounds, which puts the backgrounds back at the lowest indexes and decides
 * whether the selected one shows. layoutSubviews only resizes, so a new bounds size leaves order
 * and visibility alone.
 */
#include "os/ui/CollectionViewCell.h"

namespace os {

Ref<View> CollectionViewCell::contentView() {
    if (!contentView_) {
        contentView_ = make<View>(bounds());
        contentView_->setBackgroundColor(std::nullopt);
        contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        addSubview(contentView_);
        arrangeBackgrounds();
    }
    return contentView_;
}

void CollectionViewCell::setBackgroundView(Ref<View> v) {
    // A null argument just removes the old background, as arrangeBackgrounds skips missing views.
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    arrangeBackgrounds();
}

void CollectionViewCell::setSelectedBackgroundView(Ref<View> v) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(v);
    arrangeBackgrounds();
}

void CollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    arrangeBackgrounds();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    arrangeBackgrounds();
}

// Background at the bottom, the selected background above it, the content view on top of both.
void CollectionViewCell::arrangeBackgrounds() {
    // Counts only the views present, so a selected background with no plain one below it goes to
    // index 0.
    long index = 0;
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        insertSubviewAtIndex(backgroundView_, index++);
    }
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setFrame(bounds());
        // Either flag is enough to show it, so ending a highlight leaves a selected cell's
        // background visible.
        selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
        insertSubviewAtIndex(selectedBackgroundView_, index++);
    }
}

void CollectionViewCell::layoutSubviews() {
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
    if (contentView_) contentView_->setFrame(bounds());
}

}  // namespace os
