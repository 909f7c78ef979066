/*
 * Draws a rating as a row of five star images and swaps in a label when there is no rating.
 * sharedInit lays out the star views, awakeFromNib picks the images, and setRatingValue combines
 * the two. The images stay null until awakeFromNib has run, so it has to come before
 * setRatingValue for full and empty stars to appear.
 */
#include "app/reviews/safety/ZVNHTSARatingView.h"

#include "os/device/Device.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Font.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"

namespace {
bool nhtsaOnTablet() { return os::Device::currentDevice()->isTablet(); }
}  // namespace

os::Ref<ZVNHTSARatingView> ZVNHTSARatingView::viewWithFrame(const os::Rect& frame) {
    auto view = os::make<ZVNHTSARatingView>(frame);
    view->sharedInit();
    return view;
}

void ZVNHTSARatingView::registerNib() {
    os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
        auto view = os::make<ZVNHTSARatingView>(os::Rect(0, 0, 100, 20));
        view->sharedInit();
        auto label = os::make<os::Label>(view->bounds());
        label->setText("Not Tested");
        label->setFont(os::Font::systemFont(13));
        label->setTextColor(os::Color::withWhite(0.6));
        label->setHidden(true);
        view->addSubview(label);
        view->setNotAvailableView(label);
        return {view};
    });
}

void ZVNHTSARatingView::sharedInit() {
    stars_.clear();
    stars_.reserve(5);
    auto image = os::ImageRegistry::imageNamed(nhtsaOnTablet() ? "nhtsa_star_full" : "StarBlueSm_Filled");
    os::Size size = image ? image->size() : os::Size{14, 14};
    // Stars sit edge to edge: with an image 14 wide they start at 0, 14, 28, 42 and 56.
    for (int i = 0; i < 5; ++i) {
        auto star = os::make<os::ImageView>(os::Rect(i * size.width, 0, size.width, size.height));
        star->setImage(image);
        addSubview(star);
        stars_.push_back(star);
    }
}

void ZVNHTSARatingView::awakeFromNib() {
    os::View::awakeFromNib();
    bool tablet = nhtsaOnTablet();
    full_ = os::ImageRegistry::imageNamed(tablet ? "nhtsa_star_full" : "StarBlueSm_Filled");
    empty_ = os::ImageRegistry::imageNamed(tablet ? "nhtsa_star_empty" : "StarBlueSm_Empty");
    half_ = os::ImageRegistry::imageNamed(tablet ? "nhtsa_star_half" : "StarBlueSm_Half");
}

void ZVNHTSARatingView::setRatingValue(std::optional<double> rating) {
    if (notAvailableView_) notAvailableView_->setHidden(rating.has_value());
    for (std::size_t i = 0; i < stars_.size(); ++i) {
        // The test is against the zero-based index, so a part star counts as a whole one: 3.5
        // exceeds 0, 1, 2 and 3 but not 4, giving four full stars and one empty.
        if (!rating) stars_[i]->setImage(nullptr);
        else stars_[i]->setImage(*rating > static_cast<double>(i) ? full_ : empty_);
    }
}
