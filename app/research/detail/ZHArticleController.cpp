/*
 * Shows web pages below a bar of buttons and decides, request by request, what may load there.
 * loadView has the nib's builder call buildView, which makes the view tree and fills the weak
 * outlets; viewDidLoad then connects the delegate and loads url_. A request for one of the site's
 * own articles is cancelled and issued again by loadUrl at a rewritten address. A clicked web link
 * to another host is kept in url_ while an alert asks whether to open it outside. Each finished
 * load refreshes the buttons and the title.
 */
#include "app/research/detail/ZHArticleController.h"

#include <algorithm>

#include "app/finder/model/ZHStyle.h"
#include "app/research/detail/ZHStylePageController.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "os/base/Log.h"
#include "os/net/URL.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/WebView.h"

ZHArticleController::~ZHArticleController() {
    // The web view may outlive this controller if something else holds it, so its link back is cut
    // here.
    if (auto web = webView_.lock()) web->setDelegate(nullptr);
}

void ZHArticleController::loadView() {
    auto nib = os::Nib::nibWithName(kNibName);
    if (nib) nib->instantiateWithOwner(self<ZHArticleController>());
    // Covers a nib that is not registered as well as a builder that set no view; without it the
    // controller would have no view.
    if (!isViewLoaded()) buildView();
}

void ZHArticleController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 768, 1024));
    root->setBackgroundColor(os::Color::white());
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    double W = root->bounds().size.width;
    auto bar = os::make<os::View>(os::Rect(0, 0, W, 44));
    bar->setBackgroundColor(os::Color::fromHex(0xf2f2f2));
    bar->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(bar);
    auto me = self<ZHArticleController>();
    // The actions capture a weak reference: a strong one would close a cycle from controller to
    // view to button to action and back.
    os::Weak<ZHArticleController> weak = me;
    auto button = [&](const char* title, os::Rect frame, void (ZHArticleController::*action)()) {
        auto b = os::make<os::Button>(frame);
        b->setTitleForState(title, os::ControlStateNormal);
        b->setAccessibilityLabel(title);
        b->addTarget(this, [weak, action](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) ((*s).*action)();
        }, os::ControlEventTouchUpInside);
        bar->addSubview(b);
        return b;
    };
    backButton_ = button("Back", os::Rect(8, 4, 60, 36), &ZHArticleController::goBack);
    forwardButton_ = button("Forward", os::Rect(72, 4, 80, 36), &ZHArticleController::goForward);
    auto done = button("Done", os::Rect(W - 76, 4, 68, 36), &ZHArticleController::donePressed);
    done->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    // The label leaves 160 points free on both sides, which clears the Forward button ending at
    // 152 and keeps the text centred in the bar. In a bar 768 wide it is 448 wide.
    auto title = os::make<os::Label>(os::Rect(160, 0, W - 320, 44));
    title->setTextAlignment(os::TextAlignment::Center);
    title->setFont(os::Font::boldSystemFont(17));
    title->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    bar->addSubview(title);
    titleLabel_ = title;
    // Fills what the 44-point bar leaves: 980 points of a root 1024 high.
    auto web = os::make<os::WebView>(os::Rect(0, 44, W, root->bounds().size.height - 44));
    web->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    web->setAccessibilityLabel("Article");
    root->addSubview(web);
    webView_ = web;
    setView(root);
}

void ZHArticleController::registerNib() {
    os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        auto controller = os::cast<ZHArticleController>(owner);
        // An owner of another class has no outlets to fill, so it gets no objects.
        if (!controller) return {};
        controller->buildView();
        return {controller->viewIfLoaded()};
    });
}

void ZHArticleController::viewDidLoad() {
    ZHViewController::viewDidLoad();
    hasWebViewLoaded_ = false;
    auto me = self<ZHArticleController>();
    if (auto web = webView()) {
        // The aliasing shared_ptr points at the delegate base but shares the controller's own
        // count, so no second owner arises. It is set before the first request so that this
        // request is checked too.
        web->setDelegate(std::shared_ptr<os::WebViewDelegate>(me, static_cast<os::WebViewDelegate*>(this)));
        if (url_) web->loadRequest(os::URLRequest(url_));
    }
    // A title set before the view existed could not reach the label, so it is copied now.
    if (auto label = titleLabel()) label->setText(title());
}

void ZHArticleController::setTitle(std::string text) {
    ZHViewController::setTitle(text);
    if (auto label = titleLabel()) label->setText(text);
}

void ZHArticleController::load(const os::Ref<os::URL>& url) {
    if (auto web = webView(); web && url) web->loadRequest(os::URLRequest(url));
}

void ZHArticleController::loadUrl(const os::Ref<os::URL>& url) {
    if (!url) return;
    // url_ is stored before loading, so an address given before the view exists is picked up by
    // viewDidLoad.
    url_ = os::URL::URLWithString(ZHPageLink::articleAddress(url->absoluteString()));
    load(url_);
}

void ZHArticleController::goBack() {
    if (auto web = webView()) web->goBack();
}
void ZHArticleController::goForward() {
    if (auto web = webView()) web->goForward();
}

// True for a page on the site root's host whose extension is html, unless its file name is in the
// list: review.html passes, prices.html does not. Without a site root nothing counts as an own
// article.
bool ZHArticleController::isOwnArticle(const os::URL& url) {
    static const char* kExcluded[] = {"index.html", "article.html", "prices.html", "features-specs.html"};
    auto root = ZHStylePageController::webSiteRoot();
    std::string last = url.lastPathComponent();
    return root && url.host() == root->host() && url.pathExtension() == "html" &&
           std::none_of(std::begin(kExcluded), std::end(kExcluded), [&](const char* e) { return last == e; });
}

bool ZHArticleController::webViewShouldStartLoadWithRequest(os::WebView&, const os::URLRequest& request,
                                                             os::WebViewNavigationType type) {
    auto link = request.url();
    os::log(os::LogLevel::Info, "IN URL=" + (link ? link->absoluteString() : std::string()));
    bool clicked = type == os::WebViewNavigationType::LinkClicked;
    // Clicks on links that are not http or https are refused, while the page's own loads of such
    // addresses go through.
    if (!link || (link->scheme() != "http" && link->scheme() != "https")) return !clicked;
    if (type == os::WebViewNavigationType::Other) {
        if (isOwnArticle(*link)) {
            // Its ".app" form replaces it; an address already in that form loads as it is.
            loadUrl(link);
            return false;
        }
        return true;
    }
    // Navigation that is neither Other nor a click, such as a back or forward move, proceeds
    // without a check.
    if (!clicked) return true;
    auto root = ZHStylePageController::webSiteRoot();
    if (isOwnArticle(*link)) {
        loadUrl(link);
    } else if (root && link->host() == root->host()) {
        url_ = link;
        // A link with a fragment on the site's host stays in the web view. load sends it again as
        // a request of its own, which comes back here as Other and passes because it is not an own
        // article.
        if (link->fragment()) load(link);
        else promptLaunchInBrowser();
    } else {
        url_ = link;
        promptLaunchInBrowser();
    }
    os::log(os::LogLevel::Info, "url=" + (url_ ? url_->absoluteString() : std::string()));
    // The clicked request is cancelled in each case, since its replacement has been started or the
    // alert's answer is awaited.
    return false;
}

void ZHArticleController::webViewDidFinishLoad(os::WebView& web) {
    if (auto b = backButton()) b->setEnabled(web.canGoBack());
    if (auto f = forwardButton()) f->setEnabled(web.canGoForward());
    setTitle(web.stringByEvaluatingJavaScriptFromString("document.title"));
    // The screen is tracked on the first finished load only; later pages in the same view find the
    // flag set.
    if (!hasWebViewLoaded_) trackScreen();
    hasWebViewLoaded_ = true;
}

void ZHArticleController::promptLaunchInBrowser() {
    auto me = self<ZHArticleController>();
    // alert_ keeps the alert alive until a button is pressed.
    alert_ = os::make<os::AlertView>("Warning!", "You are now leaving the Zemvale App.",
                                     std::shared_ptr<os::AlertViewDelegate>(me, static_cast<os::AlertViewDelegate*>(this)),
                                     "Cancel", std::vector<std::string>{"OK"});
    alert_->show();
}

void ZHArticleController::alertViewClickedButtonAtIndex(os::AlertView&, long buttonIndex) {
    alert_ = nullptr;
    // Index 0 is Cancel and 1 is OK, the first title after it. url_ was set to the clicked link
    // before the alert was shown.
    if (buttonIndex != 1 || !url_) return;
    os::Application::sharedApplication()->openURL(url_->absoluteString());
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName("advice_article"), ZCTrackingName("link_click"), style() ? style()->trackedStyle() : nullptr,
        nullptr, std::nullopt));
}

void ZHArticleController::donePressed() {
    // With a live delegate, closing the browser is left to it; the controller dismisses itself
    // only when there is none.
    if (auto d = delegate()) d->articleControllerWasDismissed(*this);
    else dismissViewControllerAnimated(true);
}

void ZHArticleController::didRotateFromInterfaceOrientation(os::InterfaceOrientation from) {
    ZHViewController::didRotateFromInterfaceOrientation(from);
    // load ignores a null url_, so turning the device before an address is set requests nothing.
    load(url_);
}
