/*
 * Builds the shared parts of the dealer screens as free functions that keep no state between
 * calls. The view builders work from sizes the caller passes in, and all but the ad strip, which
 * is added to the root given, leave it to the caller to add the result to a view. The text message
 * helpers put up their own alerts.
 */
#include "app/dealers/screens/ZVDealerScreenSetup.h"

#include "app/shell/ads/ZCAdView.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/AlertView.h"
#include "os/ui/MessageComposeViewController.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"

namespace zvdealers {

os::Ref<os::View> headerStrip(double width, double height) {
    auto header = os::make<os::View>(os::Rect(0, 0, width, height));
    // Only the width stretches; the height stays as the caller gave it.
    header->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    header->setBackgroundColor(os::Color::white());
    return header;
}

os::Ref<os::TableView> screenTable(const os::Rect& frame, const std::string& label,
                                   const std::shared_ptr<os::TableViewDataSource>& dataSource,
                                   const std::shared_ptr<os::TableViewDelegate>& delegate) {
    auto table = os::make<os::TableView>(frame);
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setAccessibilityLabel(label);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    return table;
}

os::Ref<os::ActivityIndicatorView> listSpinner(double width, double top) {
    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    spinner->setHidesWhenStopped(true);
    // A width of 320 and a top of 100 put the centre at (160, 160). The two flexible side margins
    // then share any later change in width, which keeps it in the middle.
    spinner->setCenter(os::Point{width / 2, top + 60});
    spinner->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin);
    return spinner;
}

os::Ref<ZCAdView> addAdStrip(os::View& root, const os::Ref<os::ViewController>& controller) {
    const auto& bounds = root.bounds();
    // Measured from the root's current bounds, so size the root first: 320 by 504 gives a strip at
    // y 454, 320 wide and 50 high.
    return ZCAdView::addStrip(root, os::Rect(0, bounds.size.height - kAdStripHeight, bounds.size.width, kAdStripHeight),
                              controller, "Advertisement");
}

void insetForAdStrip(os::ScrollView& scroll, const os::Ref<os::View>& ad) {
    // Sets all four insets at once, so any earlier top, left or right inset on this view is
    // replaced by 0.
    scroll.setContentInset(os::EdgeInsets{0, 0, ad ? ad->frame().size.height : 0, 0});
}

os::Ref<os::MessageComposeViewController> dealerTextComposer(
    const os::Ref<ZVDealer>& dealer, const std::shared_ptr<os::MessageComposeViewControllerDelegate>& delegate) {
    // Checked before a composer is made; callers must be ready for the null that follows the
    // alert.
    if (!os::MessageComposeViewController::canSendText()) {
        os::make<os::AlertView>(std::string("Error"), std::string("Your device doesn't support SMS"), nullptr,
                                std::string("OK"))
            ->show();
        return nullptr;
    }
    auto composer = os::make<os::MessageComposeViewController>();
    composer->setMessageComposeDelegate(delegate);
    composer->setRecipients({dealer ? dealer->talkRowPhoneNumber().value_or("") : ""});
    return composer;
}

void showTextFailedAlert() {
    os::make<os::AlertView>(std::string("Error"), std::string("Failed to send SMS!"), nullptr, std::string("OK"))->show();
}

}  // namespace zvdealers
