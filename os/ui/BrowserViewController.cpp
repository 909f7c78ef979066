/*
 * Lays out a bar with an address and a Close button above a web view, and loads one URL into it.
 * loadView builds the views and viewDidLoad then starts the load, so the web view exists by the
 * time it is used. Load callbacks come back through the WebViewDelegate methods, which hide the
 * failure label when a load starts and show it with the reason when one fails.
 */
#include "os/ui/BrowserViewController.h"

#include <algorithm>

#include "os/gfx/Font.h"
#include "os/net/URL.h"
#include "os/net/URLRequest.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/WebView.h"

namespace os {

BrowserViewController::BrowserViewController(std::string url) : url_(std::move(url)) { setTitle(url_); }

void BrowserViewController::loadView() {
    ViewController::loadView();
    auto root = viewIfLoaded();
    root->setBackgroundColor(Color::white());
    const double w = root->bounds().size.width, h = root->bounds().size.height;

    auto bar = make<View>(Rect(0, 0, w, kBarHeight));
    bar->setBackgroundColor(Color::withRGBA(0.94, 0.94, 0.95));
    bar->setAutoresizingMask(AutoresizingFlexibleWidth);
    root->addSubview(bar);

    // The maximum keeps the origin from going negative in a view narrower than the button.
    auto close = make<Button>(Rect(std::max(0.0, w - 72), 0, 72, kBarHeight));
    close->setTitleForState(std::string("Close"), ControlStateNormal);
    close->setTitleColorForState(Color::withRGBA(0, 0.48, 1), ControlStateNormal);
    close->setAccessibilityLabel("Close");
    close->setAutoresizingMask(AutoresizingFlexibleLeftMargin);
    close->addTarget(this, [this](const Ref<Control>&, const Event*) { this->close(); }, ControlEventTouchUpInside);
    bar->addSubview(close);

    // In a 320-point-wide view the label runs from 10 to 238, which leaves a 10-point gap before
    // Close at 248.
    address_ = make<Label>(Rect(10, 7, std::max(0.0, w - 92), kBarHeight - 14));
    address_->setText(url_);
    address_->setAccessibilityLabel("Address");
    address_->setFont(Font::systemFont(14));
    address_->setTextColor(Color::withRGBA(0.2, 0.2, 0.2));
    address_->setBackgroundColor(Color::white());
    address_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    address_->setAutoresizingMask(AutoresizingFlexibleWidth);
    bar->addSubview(address_);

    // Takes what the bar leaves: in a 480-point-high view, 436 points starting at 44.
    webView_ = make<WebView>(Rect(0, kBarHeight, w, std::max(0.0, h - kBarHeight)));
    webView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->addSubview(webView_);

    failure_ = make<Label>(Rect(20, kBarHeight + 40, std::max(0.0, w - 40), 80));
    failure_->setNumberOfLines(0);
    failure_->setTextAlignment(TextAlignment::Center);
    failure_->setTextColor(Color::withRGBA(0.4, 0.4, 0.4));
    failure_->setAutoresizingMask(AutoresizingFlexibleWidth);
    failure_->setHidden(true);
    // Added after the web view so that it lies on top of it; it stays hidden until a load fails.
    root->addSubview(failure_);
}

void BrowserViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // The aliasing constructor makes a pointer to the WebViewDelegate base that shares the
    // controller's ownership count. The delegate is set before the request so that callbacks from
    // this load can reach it.
    webView_->setDelegate(std::shared_ptr<WebViewDelegate>(self<BrowserViewController>(),
                                                           static_cast<WebViewDelegate*>(this)));
    webView_->loadRequest(URLRequest(URL::URLWithString(url_)));
}

void BrowserViewController::webViewDidStartLoad(WebView&) {
    failure_->setText("");
    failure_->setHidden(true);
}

void BrowserViewController::webViewDidFailLoadWithError(WebView&, const Error& error) {
    failure_->setText("The page could not be loaded.\n" + error.localizedDescription());
    failure_->setHidden(false);
}

// The label is null until loadView has run, and that also reads as no failure.
std::string BrowserViewController::failureText() const { return failure_ && !failure_->isHidden() ? failure_->text() : ""; }

void BrowserViewController::close() {
    if (onClose_) onClose_();
}

}  // namespace os
