#pragma once
// The step the tablet pricing and incentives pages take alike: ask for the style's price, then
// stop the price summary's spinner, update it and give the forecast the style's price rating;
// and the summary's strip of three captioned prices both pages show.
#include <functional>
#include <memory>

#include "os/base/Object.h"

namespace os {
struct Rect;
class View;
}  // namespace os

class ZHStyle;
class ZVForecastView;
class ZVPriceSummaryController;

namespace zhprice {

// Hides and stops `current` and shows `next` for `style`, its spinner stopped; gives `next`.
os::Ref<ZVPriceSummaryController> switchSummary(const os::Ref<ZVPriceSummaryController>& current,
                                                const os::Ref<ZVPriceSummaryController>& next,
                                                const std::shared_ptr<ZHStyle>& style);
// Asks for `style`'s configuration with `key` as the cancellation key; `loaded` runs on the main queue.
void requestStyleConfig(const std::shared_ptr<ZHStyle>& style, const os::Ref<os::Object>& key,
                        std::function<void()> loaded);
// Asks for `style`'s price with `key` as the cancellation key; `loaded` runs on the main queue.
void requestPrice(const std::shared_ptr<ZHStyle>& style, const os::Ref<os::Object>& key, std::function<void()> loaded);
// The summary stops and updates; with a forecast and a style, the forecast (hidden until it has
// laid out) shows the style's rating and the answer is true.
bool showPrice(const os::Ref<ZVPriceSummaryController>& summary, const os::Ref<ZVForecastView>& forecast,
               const std::shared_ptr<ZHStyle>& style);

// Three captioned prices side by side over a shared spinner in a hidden white strip of `frame`,
// handed to `summary` as its outlets.
os::Ref<os::View> summaryStrip(ZVPriceSummaryController& summary, const char* const (&captions)[3], const os::Rect& frame);

}  // namespace zhprice
