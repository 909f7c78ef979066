#pragma once
// The step the tablet pricing and incentives pages take alike: ask for the style's price, then
// stop the price summary's spinner, update it and give the forecast the style's price rating.
#include <functional>
#include <memory>

#include "os/base/Object.h"

class ZHStyle;
class ZVForecastView;
class ZVPriceSummaryController;

namespace zhprice {

// Asks for `style`'s price with `key` as the cancellation key; `loaded` runs on the main queue.
void requestPrice(const std::shared_ptr<ZHStyle>& style, const os::Ref<os::Object>& key, std::function<void()> loaded);
// The summary stops and updates; with a forecast and a style, the forecast (hidden until it has
// laid out) shows the style's rating and the answer is true.
bool showPrice(const os::Ref<ZVPriceSummaryController>& summary, const os::Ref<ZVForecastView>& forecast,
               const std::shared_ptr<ZHStyle>& style);

}  // namespace zhprice
