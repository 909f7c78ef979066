/*
 * Builds and lays out a grid tile: a picture that fills it and a play mark centred on top, hidden
 * at first. The registered factory calls awakeFromNib itself, since no nib file does.
 */
#include "app/reviews/media/ZVMediaCollectionViewCell.h"

#include "os/device/ImageRegistry.h"
#include "os/ui/ImageView.h"
#include "os/ui/Nib.h"

namespace {
constexpr double kPlayMarkSize = 44;
}

void ZVMediaCollectionViewCell::awakeFromNib() {
    CollectionViewCell::awakeFromNib();
    // A second call would otherwise stack another pair of views on the tile.
    if (ownedImage_) return;
    auto content = contentView();
    content->setBackgroundColor(os::Color::fromHex(0xE6E6E6));
    // Aspect fill lets a picture overflow the tile, so the excess is cut off.
    content->setClipsToBounds(true);
    ownedImage_ = os::make<os::ImageView>(content->bounds());
    ownedImage_->setContentMode(os::ContentMode::ScaleAspectFill);
    ownedImage_->setClipsToBounds(true);
    content->addSubview(ownedImage_);
    ownedPlay_ = os::make<os::ImageView>(os::Rect(0, 0, kPlayMarkSize, kPlayMarkSize));
    ownedPlay_->setImage(os::ImageRegistry::imageNamed("MediaPlay"));
    ownedPlay_->setContentMode(os::ContentMode::ScaleAspectFit);
    ownedPlay_->setHidden(true);
    content->addSubview(ownedPlay_);
    imageView_ = ownedImage_;
    playButtonImage_ = ownedPlay_;
}

void ZVMediaCollectionViewCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    // Clears the old picture so that a reused tile does not show it.
    if (auto image = imageView()) image->setImage(nullptr);
}

void ZVMediaCollectionViewCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    auto b = contentView()->bounds();
    if (auto image = imageView()) image->setFrame(b);
    // In a 159 by 106 tile the centre is (79.5, 53).
    if (auto play = playButtonImage())
        play->setCenter(os::Point{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2});
}

void ZVMediaCollectionViewCell::registerNib() {
    os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
        auto cell = os::make<ZVMediaCollectionViewCell>(os::Rect(0, 0, 159, 106));
        cell->awakeFromNib();
        return {cell};
    });
}
