/*
 * Runs one pricing round for a caller: a style's configuration or price is requested from the
 * shared repository, and the result is then written into the summary and forecast views. Both
 * requests answer later on the main queue, so `loaded` may touch views, and showPrice belongs
 * there. Nothing is kept between calls: the caller holds the current summary and the cancellation
 * key.
 */
#include "app/research/pricing/ZHPriceStep.h"

#include <algorithm>
#include <cmath>

#include "app/finder/model/ZHStyle.h"
#include "app/pricing/ZVPrice.h"
#include "app/pricing/ZVPricingRepository.h"
#include "app/pricing/screens/summary/ZVForecastView.h"
#include "app/pricing/screens/summary/ZVPriceSummaryController.h"
#include "app/pricing/screens/summary/ZVPriceView.h"
#include "os/gfx/Font.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Label.h"
#include "os/ui/View.h"

namespace zhprice {

os::Ref<ZVPriceSummaryController> switchSummary(const os::Ref<ZVPriceSummaryController>& current,
                                                const os::Ref<ZVPriceSummaryController>& next,
                                                const std::shared_ptr<ZHStyle>& style) {
    // The old summary goes first: if both are the same object, it is hidden and then shown again,
    // so it ends up shown. `current` may be null, `next` may not.
    if (current) {
        current->stopActivityAnimation();
        current->hide();
    }
    next->stopActivityAnimation();
    next->show();
    next->setStyle(style);
    return next;
}

void requestStyleConfig(const std::shared_ptr<ZHStyle>& style, const os::Ref<os::Object>& key,
                        std::function<void()> loaded) {
    // Going through async means `loaded` runs after this call has returned, even if the repository
    // answers at once.
    ZVPricingRepository::sharedInstance()->loadStyleConfigWithCallbackAndCancellationKey(
        style, [loaded = std::move(loaded)] { os::DispatchQueue::main()->async(loaded); }, key);
}

void requestPrice(const std::shared_ptr<ZHStyle>& style, const os::Ref<os::Object>& key, std::function<void()> loaded) {
    ZVPricingRepository::sharedInstance()->calculateGRPWithCallbackAndCancellationKey(
        style, [loaded = std::move(loaded)] { os::DispatchQueue::main()->async(loaded); }, key);
}

bool showPrice(const os::Ref<ZVPriceSummaryController>& summary, const os::Ref<ZVForecastView>& forecast,
               const std::shared_ptr<ZHStyle>& style) {
    if (summary) {
        summary->stopActivityAnimation();
        summary->update();
    }
    if (!forecast || !style) return false;
    forecast->setHidden(true);
    // A missing price or rating, NaN and infinity all count as 0. The clamp keeps the cast within
    // the integer's range, and the cast drops the fraction: 87.6 becomes 87.
    auto rating = style->price() ? style->price()->grpRating() : std::nullopt;
    forecast->setForecastForStyle(
        rating && std::isfinite(*rating) ? static_cast<std::int64_t>(std::clamp(*rating, -1e9, 1e9)) : 0, style);
    return true;
}

os::Ref<os::View> summaryStrip(ZVPriceSummaryController& summary, const char* const (&captions)[3], const os::Rect& frame) {
    const double width = frame.size.width;
    auto container = os::make<os::View>(frame);
    container->setBackgroundColor(os::Color::white());
    container->setHidden(true);
    // The last slot takes the rounding remainder: a width of 340 gives slots at 0, 113 and 226
    // that are 113, 113 and 114 wide.
    const double slot = std::floor(width / 3);
    os::Ref<ZVPriceView> prices[3];
    for (int i = 0; i < 3; ++i) {
        const double x = i * slot, w = i == 2 ? width - x : slot;
        auto caption = os::make<os::Label>(os::Rect(x + 4, 7, w - 8, 16));
        caption->setText(captions[i]);
        caption->setFont(os::Font::systemFont(11));
        caption->setTextColor(os::Color::withWhite(0.4));
        caption->setTextAlignment(os::TextAlignment::Center);
        caption->setLineBreakMode(os::LineBreakMode::TruncateTail);
        container->addSubview(caption);
        prices[i] = ZVPriceView::priceView(os::Rect(x + 4, 25, w - 8, 28));
        container->addSubview(prices[i]);
    }
    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter(os::Point{width / 2, 39});
    spinner->setHidesWhenStopped(true);
    spinner->setHidden(true);
    container->addSubview(spinner);
    summary.setOutlets(prices[0], prices[1], prices[2], container, spinner);
    return container;
}

}  // namespace zhprice
