#pragma once
// A tile of the photos and videos grid: the picture and, over video tiles, the play mark. `url`
// is the thumbnail the tile was last filled for; a download lands only while it still matches.

#include <string>

#include "os/ui/CollectionViewCell.h"

namespace os {
class ImageView;
}

class ZVMediaCollectionViewCell : public os::CollectionViewCell {
public:
    static constexpr const char* kNibName = "ZVMediaCollectionViewCell";

    using os::CollectionViewCell::CollectionViewCell;

    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    os::Ref<os::ImageView> imageView() const { return imageView_.lock(); }
    os::Ref<os::ImageView> playButtonImage() const { return playButtonImage_.lock(); }

    // Builds the tile's views (as its nib would).
    void awakeFromNib() override;
    void prepareForReuse() override;
    void layoutSubviews() override;

    static void registerNib();
    std::string className() const override { return "ZVMediaCollectionViewCell"; }

private:
    std::string url_;
    os::Weak<os::ImageView> imageView_, playButtonImage_;
    os::Ref<os::ImageView> ownedImage_, ownedPlay_;
};
