/*
 * Shows one crash-test grade as an image, with an optional title label for the ungraded case.
 * viewWithFrame and the nib factory both end in sharedInit, which adds the icon view;
 * setRatingValue then swaps that view's image and updates the title. Of the two, only the nib
 * factory supplies a title, so setRatingValue checks for it before use.
 */
#include "app/reviews/safety/ZVIIHSRatingView.h"

#include "app/vehicles/safety/ZVSafetyRating.h"
#include "os/device/Device.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Font.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"

os::Ref<ZVIIHSRatingView> ZVIIHSRatingView::viewWithFrame(const os::Rect& frame) {
    auto view = os::make<ZVIIHSRatingView>(frame);
    view->sharedInit();
    return view;
}

void ZVIIHSRatingView::registerNib() {
    os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
        auto view = os::make<ZVIIHSRatingView>(os::Rect(0, 0, 100, 30));
        auto title = os::make<os::Label>(view->bounds());
        title->setFont(os::Font::systemFont(13));
        title->setTextColor(os::Color::withWhite(0.6));
        title->setTextAlignment(os::Device::currentDevice()->isTablet() ? os::TextAlignment::Right : os::TextAlignment::Left);
        view->addSubview(title);
        view->setRatingTitle(title);
        view->sharedInit();
        return {view};
    });
}

os::Ref<os::Image> ZVIIHSRatingView::imageFromRating(std::int32_t value) {
    bool tablet = os::Device::currentDevice()->isTablet();
    switch (value) {
        case 1: return os::ImageRegistry::imageNamed(tablet ? "G.png" : "IIHSRating_Good.jpg");
        case 2: return os::ImageRegistry::imageNamed(tablet ? "A.png" : "IIHSRating_Acceptable.jpg");
        case 3: return os::ImageRegistry::imageNamed(tablet ? "M.png" : "IIHSRating_Marginal.jpg");
        case 4: return os::ImageRegistry::imageNamed(tablet ? "P.png" : "IIHSRating_Poor.jpg");
        default: return nullptr;
    }
}

void ZVIIHSRatingView::sharedInit() {
    auto image = imageFromRating(1);
    // Without an image the icon still gets a 22 by 22 frame.
    os::Size size = image ? image->size() : os::Size{22, 22};
    // A nib view of 100 by 30 with a 22 by 22 image puts the icon at x 78 on the tablet and at y 4
    // on both devices.
    double x = os::Device::currentDevice()->isTablet() ? bounds().size.width - size.width : 8;
    auto icon = os::make<os::ImageView>(os::Rect(x, bounds().size.height / 2 - size.height / 2, size.width, size.height));
    icon->setImage(image);
    addSubview(icon);
    ratingIcon_ = icon;
}

void ZVIIHSRatingView::setRatingValue(std::int32_t value) {
    if (ratingTitle_) {
        // Zero leaves the title visible, while grades 1 to 4 hide it and let the badge stand
        // alone.
        ratingTitle_->setHidden(value != 0);
        ratingTitle_->setText(ZVSafetyRating::iihsRatingToString(value));
    }
    if (ratingIcon_) ratingIcon_->setImage(imageFromRating(value));
}
