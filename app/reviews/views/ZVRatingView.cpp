/*
 * Draws a rating as five star images and can place a review count or an asterisk after them. Each
 * public operation first runs setUp, which builds the stars once. setRating picks the images and
 * repositions the stars, and the count, the asterisk and sizeToFit take their positions from the
 * last star's frame. The rating should therefore be set first, since a later change moves the
 * stars but not what was placed beside them.
 */
#include "app/reviews/views/ZVRatingView.h"

#include <cmath>
#include <string>

#include "os/device/ImageRegistry.h"
#include "os/gfx/Font.h"
#include "os/gfx/Image.h"

ZVRatingView::ZVRatingView() : os::View(os::Rect()) {}

ZVRatingView::ZVRatingView(const os::Rect& frame) : os::View(frame) {}

void ZVRatingView::setUp() {
    if (isSetUp_) return;
    // The flag is raised before any subview is added, so a call that comes back here during the
    // set-up returns at once.
    isSetUp_ = true;
    stars_.reserve(5);
    auto image = os::ImageRegistry::imageNamed("StarLrg_Empty");
    os::Size size = image ? image->size() : os::Size{20, 20};
    for (int i = 0; i < 5; ++i) {
        auto star = os::make<os::ImageView>(image);
        // With the fallback size of 20 the stars start at 0, 25, 50, 75 and 100; setRating later
        // closes the 5 point gaps.
        star->setFrame(os::Rect(i * (size.width + 5), 0, size.width, size.height));
        addSubview(star);
        stars_.push_back(star);
    }
    // The asterisk is made here but joins the view only in showAsterisk.
    asteriskView_ = os::make<os::ImageView>(os::ImageRegistry::imageNamed("asterisk"));
}

os::Ref<os::Image> ZVRatingView::full() const {
    // The size flag is read at each call, so switching between big and small stars shows only
    // after the next setRating.
    return os::ImageRegistry::imageNamed(usesBigStars_ ? "StarLrg_Filled" : "StarSm_Filled");
}
os::Ref<os::Image> ZVRatingView::half() const {
    return os::ImageRegistry::imageNamed(usesBigStars_ ? "StarLrg_Half" : "StarSm_Half");
}
os::Ref<os::Image> ZVRatingView::empty() const {
    return os::ImageRegistry::imageNamed(usesBigStars_ ? "StarLrg_Empty" : "StarSm_Empty");
}

void ZVRatingView::setRating(float rating) {
    setUp();
    for (int i = 0; i < static_cast<int>(stars_.size()); ++i) {
        // d is how much of the rating is left for this star. A rating of 3.5 gives 3.5, 2.5, 1.5,
        // 0.5 and -0.5, so three full stars, a half and an empty one; 4.2 leaves 0.2 for the last
        // star, which stays empty.
        float d = rating - static_cast<float>(i);
        os::Ref<os::Image> image;
        // A rating that is not a number leaves the image null, and each star then shrinks to
        // nothing at the left edge.
        if (!std::isnan(rating)) image = d >= 0.7f ? full() : (d < 0.3f ? empty() : half());
        const auto& star = stars_[static_cast<std::size_t>(i)];
        star->setImage(image);
        os::Size size = image ? image->size() : os::Size{0, 0};
        star->setFrame(os::Rect(i * size.width, 0, size.width, size.height));
    }
}

double ZVRatingView::lastStarRight() const { return stars_.empty() ? 0 : stars_.back()->frame().maxX(); }
double ZVRatingView::lastStarBottom() const { return stars_.empty() ? 0 : stars_.back()->frame().maxY(); }

void ZVRatingView::setReviewCountSpellItOut(float count, bool spellItOut) {
    setUp();
    asteriskView_->setHidden(true);
    if (spellOutLabel_) {
        spellOutLabel_->setHidden(false);
        spellOutLabel_->setText("");
    }
    // Written as a negation so that a count that is not a number also stops here, leaving the
    // label blank if there is one.
    if (!(count >= 1)) return;
    double x = lastStarRight() + 4, y0 = lastStarBottom();
    if (!spellOutLabel_) {
        spellOutLabel_ = os::make<os::Label>(os::Rect());
        spellOutLabel_->setTextColor(os::Color::fromRGB255(102, 102, 102));
    }
    spellOutLabel_->setFont(os::Font::fontWithName("Helvetica", 12));
    spellOutLabel_->setBackgroundColor(os::Color::clear());
    // "###": the whole number, rounded half to even, without grouping.
    double whole = std::nearbyint(static_cast<double>(count));
    std::string number = std::isfinite(whole) && std::fabs(whole) < 1e15 ? std::to_string(static_cast<long long>(whole)) : "";
    std::string suffix;
    if (spellItOut) suffix = std::string(" sales review") + (static_cast<long long>(count) == 1 ? "" : "s");
    // A count of 12 reads "(12)", or "(12 sales reviews)" when spelled out.
    spellOutLabel_->setText("(" + number + suffix + ")");
    os::Size size = spellOutLabel_->sizeThatFits(os::Size{100000, 100000});
    // When wrapped, the label sits below the stars against the view's right edge, so the view's
    // width must be settled first. Otherwise it follows the last star after 4 points; with stars
    // 20 high its top is at (20 - 12) / 2 = 4.
    if (wrapRatingsSpellOut_)
        spellOutLabel_->setFrame(os::Rect(bounds().size.width - size.width, y0, size.width, size.height));
    else
        spellOutLabel_->setFrame(os::Rect(x, (y0 - 12) / 2, size.width, size.height));
    addSubview(spellOutLabel_);
}

void ZVRatingView::showAsterisk() {
    setUp();
    asteriskView_->setHidden(false);
    // The asterisk and the count take the same place, so showing one hides the other.
    if (spellOutLabel_) spellOutLabel_->setHidden(true);
    asteriskView_->removeFromSuperview();
    os::Size size = asteriskView_->frame().size;
    asteriskView_->setFrame(os::Rect(lastStarRight() + 4, 0, size.width, size.height));
    addSubview(asteriskView_);
}

void ZVRatingView::hideReviewCount() {
    setUp();
    asteriskView_->setHidden(true);
    if (spellOutLabel_) spellOutLabel_->setHidden(true);
}

void ZVRatingView::sizeToFit() {
    setUp();
    double height = stars_.empty() ? 0 : stars_.back()->frame().size.height;
    // Only the stars are measured: five stars 20 wide placed by setRating give a width of 100, and
    // a count or asterisk beside them lies outside it.
    setFrame(os::Rect(frame().origin.x, frame().origin.y, lastStarRight(), height));
}
