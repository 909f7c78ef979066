#include "app/research/pricing/ZHPriceStep.h"

#include <algorithm>
#include <cmath>

#include "app/finder/model/ZHStyle.h"
#include "app/pricing/ZVPrice.h"
#include "app/pricing/ZVPricingRepository.h"
#include "app/pricing/screens/summary/ZVForecastView.h"
#include "app/pricing/screens/summary/ZVPriceSummaryController.h"
#include "os/runtime/DispatchQueue.h"

namespace zhprice {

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
    auto rating = style->price() ? style->price()->grpRating() : std::nullopt;
    forecast->setForecastForStyle(
        rating && std::isfinite(*rating) ? static_cast<std::int64_t>(std::clamp(*rating, -1e9, 1e9)) : 0, style);
    return true;
}

}  // namespace zhprice
