/*
 * Lays out one technology tab and fills it from a technology. setUp has to run before setTech and
 * setHighlighted, because both use the subviews without checking them. setTech writes the text and
 * the mark at once and lets the icon follow when its download ends, while setHighlighted depends
 * on the technology already set.
 */
#include "app/research/pages/ZHTechTab.h"

#include "app/finder/model/ZHTech.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"

ZHTechTab::ZHTechTab(const os::Rect& frame) : os::View(frame) {}

void ZHTechTab::setUp() {
    // A second call would otherwise stack another set of subviews over the first.
    if (madeSubviews_) return;
    madeSubviews_ = true;
    os::Rect frame = this->frame();
    backgroundImageView_ = os::make<os::ImageView>(bounds());
    backgroundImageView_->setBackgroundColor(os::Color::fromHex(0xf0f0f0));
    backgroundImageView_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    addSubview(backgroundImageView_);
    imageView_ = os::make<os::ImageView>(os::Rect(6, 8, 40, 40));
    addSubview(imageView_);
    // At a width of 240 the name runs from 52 to 202, the mark from 206 to 226 and the arrow from
    // 230 to 238. When the tab widens the name grows, while the other two keep their distance from
    // the right edge.
    nameLabel_ = os::make<os::Label>(os::Rect(52, 4, frame.size.width - 90, frame.size.height - 8));
    nameLabel_->setFont(os::Font::systemFont(13));
    nameLabel_->setNumberOfLines(2);
    nameLabel_->setHighlightedTextColor(os::Color::fromHex(0x1f5fa8));
    nameLabel_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    addSubview(nameLabel_);
    availabilityImageView_ = os::make<os::ImageView>(os::Rect(frame.size.width - 34, 18, 20, 20));
    availabilityImageView_->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    addSubview(availabilityImageView_);
    carrotImageView_ = os::make<os::ImageView>(os::Rect(frame.size.width - 10, 20, 8, 16));
    carrotImageView_->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    addSubview(carrotImageView_);
}

std::string ZHTechTab::availabilityImageName(std::int32_t availability) {
    switch (availability) {
        case 1: return "tech_available_graphic.png";
        case 2: return "tech_optional_graphic.png";
        case 3: return "tech_standard_graphic.png";
        // Any value outside 1 to 3 gets the mark for not available.
        default: return "tech_notavail_graphic.png";
    }
}

void ZHTechTab::setTech(os::Ref<ZHTech> tech) {
    tech_ = std::move(tech);
    // A null technology is stored, but the text, mark and icon stay as they were.
    if (!tech_) return;
    nameLabel_->setText(tech_->name().value_or(""));
    setAccessibilityLabel(tech_->name().value_or(""));
    availabilityImageView_->setImage(os::ImageRegistry::imageNamed(availabilityImageName(tech_->availability())));
    if (!tech_->iconPath()) return;
    // The download may outlast the tab, so the callback must not keep the image view alive.
    os::Weak<os::ImageView> weak = imageView_;
    // Keyed by the icon path: the pinned cache then serves each icon once fetched.
    ZCImageRepository::sharedInstance()->downloadAndPinnedImageInMemoryKeySizeCallback(
        *tech_->iconPath(), *tech_->iconPath(), imageView_->bounds().size,
        [weak](os::Ref<os::Image> image, std::optional<os::Error>) {
            if (auto view = weak.lock(); view && image) view->setImage(image);
        });
}

void ZHTechTab::setHighlighted(bool on) {
    highlighted_ = on;
    // The name takes its highlight colour just for availability 2 and 3, the optional and standard
    // marks; for other values the selection shows in the background and the images alone.
    bool optionalOrIncluded = tech_ && (tech_->availability() == 2 || tech_->availability() == 3);
    nameLabel_->setHighlighted(on && optionalOrIncluded);
    for (auto* view : {&availabilityImageView_, &backgroundImageView_, &imageView_, &carrotImageView_})
        (*view)->setHighlighted(on);
    backgroundImageView_->setBackgroundColor(os::Color::fromHex(on ? 0xdde8f5 : 0xf0f0f0));
}
