#pragma once
// A small browser for pages opened outside the application: an address line showing the page's
// URL, a "Close" button and a web view below them that loads the page. The host shows it in a
// window of its own; Close calls the close handler (the host then closes that window). A page that
// cannot be loaded shows why, in place of the page.
#include <functional>
#include <string>

#include "os/ui/ViewController.h"
#include "os/ui/WebViewDelegate.h"

namespace os {

class Label;
class WebView;

class BrowserViewController : public ViewController, public WebViewDelegate {
public:
    static constexpr double kBarHeight = 44;

    explicit BrowserViewController(std::string url);

    const std::string& url() const { return url_; }
    Ref<WebView> webView() const { return webView_; }
    Ref<Label> addressLabel() const { return address_; }

    void setCloseHandler(std::function<void()> handler) { onClose_ = std::move(handler); }
    // What the Close button does.
    void close();

    void loadView() override;
    void viewDidLoad() override;

    void webViewDidStartLoad(WebView&) override;
    void webViewDidFailLoadWithError(WebView&, const Error& error) override;
    // The failure's text; empty while the page loads or after it loaded.
    std::string failureText() const;

private:
    std::string url_;
    Ref<WebView> webView_;
    Ref<Label> address_;
    Ref<Label> failure_;
    std::function<void()> onClose_;
};

}  // namespace os
