/*
 * Declares a controller that is the delegate of both its web view and its alert, so page requests
 * and the alert's answer reach one object and share url_. A host sets the address and the delegate
 * before the view loads. Later addresses go through loadUrl, because setUrl only stores its value
 * and starts no load.
 */
#pragma once
// A small in-application browser for the service's own articles: back, forward and done; links
// that leave the service's article pages go to the system browser after a confirmation.
#include "app/research/detail/ZHArticleControllerDelegate.h"
#include "app/research/detail/ZHViewController.h"
#include "os/ui/AlertView.h"
#include "os/ui/WebViewDelegate.h"

namespace os {
class Button;
class Label;
class URL;
class WebView;
}  // namespace os

class ZHArticleController : public ZHViewController, public os::WebViewDelegate, public os::AlertViewDelegate {
public:
    static constexpr const char* kNibName = "ZHArticleController";
    ~ZHArticleController() override;

    const os::Ref<os::URL>& url() const { return url_; }
    void setUrl(os::Ref<os::URL> url) { url_ = std::move(url); }
    std::shared_ptr<ZHArticleControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZHArticleControllerDelegate>& d) { delegate_ = d; }
    // The outlets are null until buildView has run, so callers must check them.
    os::Ref<os::WebView> webView() const { return webView_.lock(); }
    os::Ref<os::Label> titleLabel() const { return titleLabel_.lock(); }
    os::Ref<os::Button> backButton() const { return backButton_.lock(); }
    os::Ref<os::Button> forwardButton() const { return forwardButton_.lock(); }
    bool hasWebViewLoaded() const { return hasWebViewLoaded_; }

    void donePressed();
    void goBack();
    void goForward();
    void loadUrl(const os::Ref<os::URL>& url);
    // Asks about the address in url_, which must be set first; with a null url_, OK opens nothing.
    void promptLaunchInBrowser();
    void alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) override;
    // Returning false cancels the request. Some of those cases start a replacement load before
    // returning.
    bool webViewShouldStartLoadWithRequest(os::WebView& webView, const os::URLRequest& request,
                                           os::WebViewNavigationType type) override;
    void webViewDidFinishLoad(os::WebView& webView) override;
    void setTitle(std::string title) override;

    void loadView() override;
    void viewDidLoad() override;
    void didRotateFromInterfaceOrientation(os::InterfaceOrientation from) override;
    // The nib's builder: the view tree and its outlets, owned by `owner`.
    void buildView();
    static void registerNib();
    std::string className() const override { return "ZHArticleController"; }

private:
    // Requests the address exactly as given and leaves url_ alone, unlike loadUrl.
    void load(const os::Ref<os::URL>& url);
    static bool isOwnArticle(const os::URL& url);

    os::Ref<os::URL> url_;
    // Weak, so the browser does not keep its host alive.
    std::weak_ptr<ZHArticleControllerDelegate> delegate_;
    // The view tree owns these controls; the controller only observes them.
    os::Weak<os::WebView> webView_;
    os::Weak<os::Label> titleLabel_;
    os::Weak<os::Button> backButton_, forwardButton_;
    bool hasWebViewLoaded_ = false;
    os::Ref<os::AlertView> alert_;
};
