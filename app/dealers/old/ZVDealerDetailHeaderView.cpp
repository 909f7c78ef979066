/*
 * Builds the phone's dealer header in code, fills it for a dealer and measures it. The registered
 * builder makes the distance line, the stars and the map button, and connects them to the owning
 * screen when that is a ZVDealerDetailViewController_old. The order of calls matters:
 * hidesDistance is read by initWithDealer, which decides whether the distance line shows, and
 * idealSizeForDealer then reads that decision to place the stars and work out the height.
 */
#include "app/dealers/old/ZVDealerDetailHeaderView.h"

#include <algorithm>
#include <cmath>

#include "app/dealers/old/ZVDealerDetailViewController_old.h"
#include "app/reviews/views/ZVRatingView.h"
#include "os/base/Value.h"
#include "os/text/NumberFormatter.h"
#include "os/ui/Button.h"
#include "os/ui/Nib.h"

namespace {

constexpr double kMargin = 12;
constexpr double kDistanceHeight = 16;

}  // namespace

void ZVDealerDetailHeaderView::registerNib() {
    const std::string name = std::string(kNibName) + "_iPhone";
    // A repeated call ends here, so the builder is registered once.
    if (os::Nib::hasNib(name)) return;
    os::Nib::registerNib(name, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        auto header = os::make<ZVDealerDetailHeaderView>(os::Rect(0, 0, 320, 60));
        header->setBackgroundColor(os::Color::white());
        header->setClipsToBounds(true);
        auto distance = os::make<os::Label>(os::Rect(kMargin, 8, 220, kDistanceHeight));
        distance->setFont(os::Font::systemFont(13));
        distance->setTextColor(os::Color::fromHex(0x666666));
        auto rating = os::make<ZVRatingView>(os::Rect(kMargin, 8 + kDistanceHeight + 4, 150, 20));
        header->addSubview(distance);
        header->addSubview(rating);
        header->setDealerDistance(distance);
        header->setRatingView(rating);
        // The map link: the dealer's address on a map, opened by the page that owns the header.
        auto map = os::make<os::Button>(os::Rect(320 - kMargin - 64, 8, 64, 24));
        map->setTitleForState(std::string("Map"), os::ControlStateNormal);
        map->setTitleColorForState(os::Color::fromRGB255(29, 120, 200), os::ControlStateNormal);
        map->titleLabel()->setFont(os::Font::boldSystemFont(14));
        map->setAccessibilityLabel("Dealer Map");
        header->addSubview(map);
        // With another kind of owner, or none, the header is still built and returned, but its map
        // button gets no action.
        if (auto screen = std::dynamic_pointer_cast<ZVDealerDetailViewController_old>(owner)) {
            screen->setDealerHeaderView(header);
            // The button's action captures the screen weakly; a strong capture would let the
            // screen's own button keep it alive.
            os::Weak<ZVDealerDetailViewController_old> weak = screen;
            map->addTarget(
                map.get(), [weak](const os::Ref<os::Control>&, const os::Event*) {
                    if (auto s = weak.lock()) s->didSelectMap();
                },
                os::ControlEventTouchUpInside);
        }
        return {header};
    });
}

std::string ZVDealerDetailHeaderView::distanceText(const ZVDealer& dealer) {
    auto miles = dealer.distance();
    // A missing, infinite or NaN distance gives an empty text, which initWithDealer takes as the
    // sign to hide the line.
    if (!miles || !std::isfinite(*miles)) return {};
    os::NumberFormatter formatter;
    formatter.setMaximumFractionDigits(1);
    // One decimal at most: 12.34 becomes "12.3 miles away".
    formatter.setPositiveFormat("##0.#");
    return formatter.stringFromNumber(*miles) + " miles away";
}

void ZVDealerDetailHeaderView::initWithDealer(const os::Ref<ZVDealer>& dealer) {
    currentDealer_ = dealer;
    if (auto rating = ratingView()) {
        rating->setUsesBigStars(true);
        // A null dealer or a missing rating counts as 0 stars.
        rating->setRating(dealer && dealer->salesRating() ? static_cast<float>(os::Value(*dealer->salesRating()).doubleValue()) : 0.0f);
    }
    if (auto distance = dealerDistance()) {
        std::string text = dealer ? distanceText(*dealer) : std::string();
        distance->setText(text);
        distance->setHidden(text.empty() || hidesDistance_);
    }
}

void ZVDealerDetailHeaderView::placeViewBelowWithSpacing(const os::Ref<os::View>& view, const os::Ref<os::View>& other,
                                                         float spacing) {
    if (!view || !other) return;
    os::Rect f = view->frame();
    // The other view must already have its final frame, since its bottom edge is read here once
    // and not followed later.
    f.origin.y = other->frame().maxY() + spacing;
    view->setFrame(f);
}

// Leaves the dealer argument unused and measures the views as initWithDealer left them. It also
// moves the stars, so it is more than a query. Without a rating view the height stays 0.
os::Ref<ZVDealerDetailSize> ZVDealerDetailHeaderView::idealSizeForDealer(const os::Ref<ZVDealer>&) {
    // The distance line sits above the stars; without it the stars move up to its place.
    auto size = ZVDealerDetailSize::dealerDetailSize();
    auto rating = ratingView();
    auto distance = dealerDistance();
    if (!rating) return size;
    bool showsDistance = distance && !distance->isHidden();
    double top = showsDistance ? distance->frame().maxY() + 4 : 8;
    os::Rect f = rating->frame();
    f.origin.y = top;
    rating->setFrame(f);
    // The height comes from the first star when there is one, otherwise from the rating view's
    // frame. With stars 20 high and the distance line ending at 24, top is 28 and the total 28 +
    // 20 + 8 = 56; with the line hidden it is 8 + 20 + 8 = 36.
    double starHeight = rating->stars().empty() ? f.size.height : rating->stars().front()->frame().size.height;
    size->totalHeight = static_cast<float>(top + std::max(starHeight, 0.0) + 8);
    return size;
}
