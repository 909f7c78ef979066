#pragma once
// The pieces the phone dealer screens build alike: the white header strip, the list under it,
// the loading spinner, the banner ad along the bottom with the inset that lets the last rows
// scroll clear of it, and the text message to the dealer.
#include <memory>
#include <string>

#include "os/base/Object.h"

namespace os {
class ActivityIndicatorView;
class MessageComposeViewController;
class MessageComposeViewControllerDelegate;
class ScrollView;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class View;
class ViewController;
struct Rect;
}  // namespace os

class ZCAdView;
class ZVDealer;

namespace zvdealers {

inline constexpr double kAdStripHeight = 50;

// The white strip across the top, `height` high; it follows the screen's width.
os::Ref<os::View> headerStrip(double width, double height);
// A list filling `frame` and following the screen's size, named `label`, with `controller` as its
// data source and delegate.
os::Ref<os::TableView> screenTable(const os::Rect& frame, const std::string& label,
                                   const std::shared_ptr<os::TableViewDataSource>& dataSource,
                                   const std::shared_ptr<os::TableViewDelegate>& delegate);
// The grey spinner centred across the screen 60 points under `top`; hidden when stopped.
os::Ref<os::ActivityIndicatorView> listSpinner(double width, double top);
// The screen's banner ad, 50 high along the bottom of `root`: awake, so it loads a new ad on
// every page view and every swipe while `controller` is in front.
os::Ref<ZCAdView> addAdStrip(os::View& root, const os::Ref<os::ViewController>& controller);
// Insets the bottom of `scroll` by the banner's height (none without a banner).
void insetForAdStrip(os::ScrollView& scroll, const os::Ref<os::View>& ad);

// A message composer to the dealer's texting number, reporting to `delegate`; where the device
// cannot send texts an alert says so and nullptr comes back.
os::Ref<os::MessageComposeViewController> dealerTextComposer(
    const os::Ref<ZVDealer>& dealer, const std::shared_ptr<os::MessageComposeViewControllerDelegate>& delegate);
// The alert for a text that could not be sent.
void showTextFailedAlert();

}  // namespace zvdealers
