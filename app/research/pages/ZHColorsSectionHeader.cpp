/*
 * Shows a category title in one bold label that setUp creates once; setUp has to come first,
 * because setTitle, and through it prepareForReuse, uses the label without a null check.
 */
#include "app/research/pages/ZHColorsSectionHeader.h"

#include "os/ui/Label.h"

ZHColorsSectionHeader::ZHColorsSectionHeader(const os::Rect& frame) : os::View(frame) {}

void ZHColorsSectionHeader::setUp() {
    if (madeSubviews_) return;
    madeSubviews_ = true;
    os::Rect frame = this->frame();
    titleLabel_ = os::make<os::Label>(os::Rect(8, 8, frame.size.width - 16, frame.size.height - 12));
    titleLabel_->setFont(os::Font::boldSystemFont(18));
    titleLabel_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    addSubview(titleLabel_);
}

void ZHColorsSectionHeader::setTitle(const std::string& title) { titleLabel_->setText(title); }
