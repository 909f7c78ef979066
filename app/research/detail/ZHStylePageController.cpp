/*
 * Gives the pages of the style screen their common behaviour: an HTML view, an optional header
 * photo, fading edges on scroll views, tracking and link handling. viewDidLoad() collects the web
 * view's scroll view and builds its fade strips, and each layout pass then loads the HTML and
 * refreshes the strips. A tapped link travels through webViewShouldStartLoadWithRequest() to
 * ZHPageLink::read(), which only classifies it; the page then acts on the result, mostly by asking
 * the parent ZHStyleController. The scroll views and the two mask lists are matched by index, so
 * they have to be filled in the same order.
 */
#include "app/research/detail/ZHStylePageController.h"

#include <algorithm>
#include <cstdlib>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/finder/model/ZHStyle.h"
#include "app/research/detail/ZHStyleController.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/media/ZCAsset.h"
#include "app/widgets/views/ZCCamoflageView.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/base/Log.h"
#include "os/net/URL.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/Bundle.h"
#include "os/text/NumberFormatter.h"
#include "os/ui/Application.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/WebView.h"
#include "os/ui/Window.h"

namespace {

// The search resumes behind the inserted text, so a replacement that contains the search text is
// not replaced again. The search text must not be empty: an empty string is found at every
// position and the loop would not end.
std::string replaceAllOf(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A whole number written in plain digits (a sign allowed), as the number formatter reads it.
std::optional<long> readWholeNumber(const std::string& text) {
    // The length limit keeps plain digits below 10^18, which fits a 64-bit long.
    if (text.empty() || text.size() > 18) return std::nullopt;
    auto number = os::NumberFormatter().numberFromString(text);
    // The trip through long cuts off any fraction, so 12.5 comes back as 12, differs and is
    // refused, while 12 passes.
    if (!number || *number != static_cast<double>(static_cast<long>(*number))) return std::nullopt;
    return static_cast<long>(*number);
}

// Keeps empty parts, so a leading slash produces an empty first one: "/120/340/256" gives "",
// "120", "340" and "256". Callers therefore find the first real value at index 1.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto at = path.find('/', start);
        parts.push_back(path.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// Text that is not a number counts as 0, so a malformed coordinate does not discard the whole
// link.
double readReal(const std::string& text) {
    auto number = os::NumberFormatter().numberFromString(text);
    return number ? *number : 0.0;
}

}  // namespace

// Replaces the ending wherever it occurs, not just at the end, so an address with a query still
// changes: "review.html?a=1" becomes "review.app?a=1".
std::string ZHPageLink::articleAddress(std::string text) { return replaceAllOf(std::move(text), ".html", ".app"); }

// Turns a navigation into an action and its values without touching the page, so the caller
// decides what to do. A click whose scheme matches none of the branches, or whose number cannot be
// read, keeps the default action.
ZHPageLink ZHPageLink::read(const std::string& text, os::WebViewNavigationType type, const std::string& siteHost,
                            double contentOffsetY) {
    ZHPageLink link;
    bool clicked = type == os::WebViewNavigationType::LinkClicked;
    // Clicks are refused as loads even when no branch below recognises them, so the web view stays
    // on its page. The HTML loaded by reload() is not a click and goes through.
    link.allowLoad = !clicked;
    // Only the shopper's clicks act; other navigations are only answered.
    auto url = clicked ? os::URL::URLWithString(text) : nullptr;
    if (!url) return link;
    const std::string& scheme = url->scheme();
    if (scheme == "style") {
        if (auto id = readWholeNumber(url->host())) {
            link.action = Action::Style;
            link.number = *id;
        }
    } else if (scheme == "image") {
        auto index = readWholeNumber(url->host());
        if (!index) return link;
        link.action = Action::Image;
        link.number = *index;
        auto path = url->path();
        if (!path.empty()) {
            auto parts = splitPath(path);
            if (parts.size() > 2) link.point = os::Point{readReal(parts[1]), readReal(parts[2]) - contentOffsetY};
            // Still a plain width at this stage, 256 in the example above; the page divides it by
            // the window width later.
            if (parts.size() >= 4) link.scale = readReal(parts[3]);
        }
    } else if (scheme == "article") {
        link.action = Action::Article;
        link.url = articleAddress(replaceAllOf(url->absoluteString(), "article://http", "http:"));
    } else if (scheme == "http") {
        static const char* kExcluded[] = {"index.html", "article.html", "prices.html", "features-specs.html"};
        std::string last = url->lastPathComponent();
        // A link opens inside the app only when it points to an .html page on the configured host
        // that is not in the list above. So review.html on that host becomes an article, while
        // prices.html there, or a page on another host, leaves the app. Without a configured host
        // nothing counts as the app's own.
        bool own = !siteHost.empty() && url->host() == siteHost && url->pathExtension() == "html" &&
                   std::none_of(std::begin(kExcluded), std::end(kExcluded), [&](const char* e) { return last == e; });
        link.action = own ? Action::Article : Action::Leave;
        link.url = own ? articleAddress(url->absoluteString()) : url->absoluteString();
    }
    return link;
}

ZHStylePageController::ZHStylePageController() = default;

// The web view and the scroll views may outlive this page, so the delegates it set are cleared.
// Table views are skipped because layoutFadedScrollViews() does not set theirs.
ZHStylePageController::~ZHStylePageController() {
    if (auto web = webView_.lock()) {
        web->setDelegate(nullptr);
    }
    for (auto& scroll : fadedScrollViews_)
        if (scroll && !os::cast<os::TableView>(scroll)) scroll->setDelegate(nullptr);
}

// The result is both the base address for the page's HTML and the host that marks a link as the
// app's own. It is null when the setting is absent or is not text; http links are then all treated
// as leaving the app.
os::Ref<os::URL> ZHStylePageController::webSiteRoot() {
    auto value = os::Bundle::mainBundle()->objectForInfoDictionaryKey(kWebSiteSetting);
    if (!value || !value->text()) return nullptr;
    return os::URL::URLWithString(ZCNetworkConfiguration::withLocalBase(*value->text()));
}

os::Ref<ZCTrackingService> ZHStylePageController::trackingService() const { return ZCTrackingService::sharedInstance(); }

// Gives null while the page is not a direct child of a ZHStyleController. The forwarding methods
// below test for that and then do nothing.
ZHStyleController* ZHStylePageController::styleController() const {
    return dynamic_cast<ZHStyleController*>(parentViewController());
}

void ZHStylePageController::viewDidLoad() {
    ZHViewController::viewDidLoad();
    auto me = self<ZHStylePageController>();
    if (auto image = imageView()) image->setImage(nullptr);
    if (auto web = webView()) {
        // The pointer shares ownership with the page but points at its delegate base, so no second
        // owner count is created for the same object.
        web->setDelegate(std::shared_ptr<os::WebViewDelegate>(me, static_cast<os::WebViewDelegate*>(this)));
        // Starts transparent so the empty web view is not seen; fadeWebViewIn() raises the alpha
        // again on reload.
        web->setAlpha(0);
        // The bundle's offset.js turns a picture tap into the image link of its index.
        web->setScriptFunction("imageClick", [](const std::vector<std::string>& arguments) -> std::optional<std::string> {
            if (arguments.size() < 2) return std::nullopt;
            return "image://" + arguments[1];
        });
        fadedScrollViews_.push_back(web->scrollView());
    }
    // The header photo needs its asset before the view loads; setting it later adds neither the
    // tap nor the download.
    if (asset_ && imageView()) {
        auto image = imageView();
        image->setUserInteractionEnabled(true);
        // The image view holds the recogniser and its block, and the page's view holds the image
        // view, so a strong capture would keep the page alive in a cycle.
        os::Weak<ZHStylePageController> weak = me;
        image->addGestureRecognizer(os::make<os::TapGestureRecognizer>(
            [weak](const os::Ref<os::GestureRecognizer>&) {
                if (auto s = weak.lock()) s->imageTapped();
            },
            this));
        loadHeaderPhoto();
    }
    // Comes last because the strips are built from the list filled above.
    layoutFadedScrollViews();
}

void ZHStylePageController::loadHeaderPhoto() {
    auto path = asset_ ? asset_->enlargementPath() : std::nullopt;
    auto image = imageView();
    if (!path || !image) return;
    os::Weak<os::ImageView> weakImage = image;
    // The page itself is the download key; viewDidDisappear() cancels with the same key, so the
    // two have to stay in step.
    ZCImageRepository::sharedInstance()->downloadImageByPathKeySizeCallbackRetina(
        *path, self<ZHStylePageController>(), image->frame().size,
        [weakImage](os::Ref<os::Image> photo, std::optional<os::Error>) {
            auto view = weakImage.lock();
            // A failed download, or an image view that has gone in the meantime, leaves things as
            // they are.
            if (!view || !photo) return;
            view->setImage(photo);
            os::ViewAnimation::transitionWithView(view, 0.2, os::ViewAnimationOptionTransitionCrossDissolve, {});
        },
        false);
}

// Discards the old strips and builds new ones, so it can run again without stacking them. New
// strips have no target until the next viewWillLayoutSubviews().
void ZHStylePageController::layoutFadedScrollViews() {
    if (fadedScrollViews_.empty()) return;
    for (auto& mask : upperFadeMasks_) mask->removeFromSuperview();
    for (auto& mask : lowerFadeMasks_) mask->removeFromSuperview();
    upperFadeMasks_.clear();
    lowerFadeMasks_.clear();
    auto me = self<ZHStylePageController>();
    double F = faderHeight();
    for (auto& scroll : fadedScrollViews_) {
        if (!scroll) continue;
        // A table view keeps its own delegate, since replacing it would cut off its row handling.
        if (!os::cast<os::TableView>(scroll))
            scroll->setDelegate(std::shared_ptr<os::ScrollViewDelegate>(me, static_cast<os::ScrollViewDelegate*>(this)));
        auto super = scroll->superview();
        os::Ref<os::View> host = super;
        os::Rect frame = scroll->frame();
        // A web view's scroll view sits inside the web view. The strips go beside the web view
        // instead, in its superview, so their frame has to come from the web view in that parent's
        // coordinates.
        if (auto web = os::cast<os::WebView>(super)) {
            host = web->superview();
            frame = web->frame();
        }
        auto upper = os::make<ZCCamoflageView>(os::Rect(frame.origin.x, frame.origin.y, frame.size.width, F));
        upper->setOpaque(false);
        upper->setDirection(1);
        // The flexible bottom margin pins this strip to the top edge on resize; the lower strip
        // uses a flexible top margin to stay at the bottom.
        upper->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleBottomMargin);
        // Ends flush with the scroll area's bottom edge: with a top of 100, a height of 600 and a
        // fader height of 40 it starts at 660.
        auto lower = os::make<ZCCamoflageView>(
            os::Rect(frame.origin.x, frame.origin.y + frame.size.height - F, frame.size.width, F));
        lower->setOpaque(false);
        lower->setDirection(0);
        lower->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
        upperFadeMasks_.push_back(upper);
        lowerFadeMasks_.push_back(lower);
        if (host) {
            host->addSubview(upper);
            host->addSubview(lower);
        }
    }
}

void ZHStylePageController::viewWillLayoutSubviews() {
    ZHViewController::viewWillLayoutSubviews();
    auto view = viewIfLoaded();
    os::Ref<os::View> target = view ? view->superview() : nullptr;
    // Together with the first step above, this climbs three levels from the page's view. If the
    // hierarchy is still shorter than that, the method returns and a later layout pass tries
    // again.
    for (int i = 0; i < 2 && target; ++i) target = target->superview();
    if (!target) return;
    for (auto* list : {&upperFadeMasks_, &lowerFadeMasks_})
        for (auto& mask : *list)
            if (!mask->target()) mask->setTarget(target);
}

void ZHStylePageController::viewDidLayoutSubviews() {
    ZHViewController::viewDidLayoutSubviews();
    // Runs on every layout pass, so html() is asked for and loaded again each time the view is
    // laid out.
    reload();
    for (auto& scroll : fadedScrollViews_)
        if (scroll) updateFadedScrollView(*scroll);
    for (auto* list : {&upperFadeMasks_, &lowerFadeMasks_})
        for (auto& mask : *list) mask->setNeedsDisplay();
}

// Makes each strip as strong as the amount of content hidden behind its edge, up to the fader
// height. Scroll views that are not in the list are ignored, as are calls made before their strips
// exist.
void ZHStylePageController::updateFadedScrollView(os::ScrollView& scroll) {
    auto it = std::find_if(fadedScrollViews_.begin(), fadedScrollViews_.end(),
                           [&](const os::Ref<os::ScrollView>& s) { return s.get() == &scroll; });
    if (it == fadedScrollViews_.end()) return;
    auto i = static_cast<std::size_t>(it - fadedScrollViews_.begin());
    if (i >= upperFadeMasks_.size() || i >= lowerFadeMasks_.size()) return;
    double F = faderHeight();
    double y = scroll.contentOffset().y;
    auto& upper = upperFadeMasks_[i];
    upper->setHidden(y <= 0);
    // With a fader height of 40, an offset of 10 gives an alpha of 0.25, and from 40 on the strip
    // is fully opaque. At the top, or when pulled beyond it, the strip is hidden.
    if (y > 0) upper->setAlpha(std::min(y, F) / F);
    double contentBottom = scroll.contentSize().height + scroll.contentInset().bottom;
    double visibleBottom = y + scroll.frame().size.height;
    auto& lower = lowerFadeMasks_[i];
    lower->setHidden(contentBottom <= visibleBottom);
    // For content 1000 high in a frame of 600, an offset of 390 leaves 10 below the edge, so a
    // fader height of 40 gives 0.25; at 400 the strip is hidden.
    if (contentBottom > visibleBottom) lower->setAlpha(std::min(contentBottom - visibleBottom, F) / F);
}

void ZHStylePageController::fadeWebViewIn() {
    os::Weak<os::WebView> weak = webView();
    // Deferred to a later turn of the main queue, so the fade starts after the load that reload()
    // issues next. It does not wait for that load to finish.
    os::DispatchQueue::main()->async([weak] {
        auto web = weak.lock();
        if (!web) return;
        os::ViewAnimation::animateWithDuration(0.2, [web] { web->setAlpha(1); });
    });
}

// Does nothing on pages without a web view. A page with no HTML loads an empty string, which
// clears what was shown before.
void ZHStylePageController::reload() {
    auto web = webView();
    if (!web) return;
    fadeWebViewIn();
    web->loadHTMLStringBaseURL(html().value_or(""), webSiteRoot());
}

bool ZHStylePageController::webViewHidden() const {
    auto web = webView();
    return web && web->alpha() == 0;
}

// Hiding is a round trip: the content is blanked, the view fades out, and the completion calls
// reload(), which fades it back in. Passing false only fades in whatever is loaded.
void ZHStylePageController::setWebViewHidden(bool hidden) {
    auto web = webView();
    if (!web) return;
    if (hidden) web->loadHTMLStringBaseURL("<html></html>", nullptr);
    os::Weak<ZHStylePageController> weak = self<ZHStylePageController>();
    os::ViewAnimation::animateWithDuration(
        0.2, [web, hidden] { web->setAlpha(hidden ? 0 : 1); },
        [weak, hidden](bool finished) {
            // An interrupted fade-out skips the reload.
            if (!hidden || !finished) return;
            if (auto s = weak.lock()) s->reload();
        });
}

void ZHStylePageController::willRotateToInterfaceOrientation(os::InterfaceOrientation o, double duration) {
    ZHViewController::willRotateToInterfaceOrientation(o, duration);
    // Takes the HTML out of sight while the width changes; the fade runs for its own 0.2 seconds,
    // not for the rotation's duration.
    setWebViewHidden(true);
}

void ZHStylePageController::parentDidEndScrolling() {
    if (auto controller = styleController()) controller->refreshAd();
}

// Falls back to the page's own view when there is no window, and to null when the view is not
// loaded, so callers check before converting points.
os::Ref<os::View> ZHStylePageController::windowRootView() const {
    auto view = viewIfLoaded();
    auto window = view ? view->window() : nullptr;
    auto root = window ? window->rootViewController() : nullptr;
    return root ? root->view() : view;
}

double ZHStylePageController::windowWidth() const {
    auto view = viewIfLoaded();
    auto window = view ? view->window() : nullptr;
    double width = window ? window->bounds().size.width : (view ? view->bounds().size.width : 0);
    // Callers divide by this value, so it must not be 0.
    return width > 0 ? width : 1;
}

// Returns -1 without a style or an asset, and when the asset is not in the style's list.
// imageTapped() passes that value on unchanged.
long ZHStylePageController::indexOfAsset(const os::Ref<ZCAsset>& asset) const {
    if (!style() || !asset) return -1;
    const auto& assets = style()->assets();
    auto it = std::find(assets.begin(), assets.end(), asset);
    return it == assets.end() ? -1 : static_cast<long>(it - assets.begin());
}

void ZHStylePageController::imageTapped() {
    auto image = imageView();
    if (!image) return;
    auto root = windowRootView();
    os::Point centre = image->center();
    auto super = image->superview();
    // The centre is expressed in the superview's coordinates, so the superview has to do the
    // conversion, not the image view.
    os::Point point = super && root ? super->convertPointToView(centre, root) : centre;
    presentPhotoFlipperFromPointIndexScale(point, indexOfAsset(asset_), image->frame().size.width / windowWidth());
}

void ZHStylePageController::presentPhotoFlipperFromPointIndexScale(os::Point point, long index, double scale) {
    if (auto c = styleController()) c->presentPhotoFlipperFromPointIndexScale(point, index, scale);
}
void ZHStylePageController::presentPhotoFlipperFromPointIndexScaleWithAssets(
    os::Point point, long index, double scale, const std::vector<os::Ref<ZCAsset>>& assets) {
    if (auto c = styleController()) c->presentPhotoFlipperFromPointIndexScaleWithAssets(point, index, scale, assets);
}
void ZHStylePageController::presentPhotoFlipperFromPointIndexScaleWithInventory(
    os::Point point, long index, double scale, const os::Ref<ZVVehicleInventory>& inventory) {
    if (auto c = styleController()) c->presentPhotoFlipperFromPointIndexScaleWithInventory(point, index, scale, inventory);
}
void ZHStylePageController::presentArticleControllerFromPointUrlScale(os::Point point, const os::Ref<os::URL>& url,
                                                                      double scale) {
    if (auto c = styleController()) c->presentArticleControllerFromPointUrlScale(point, url, scale);
}

// The alert is kept in alert_ until it is answered. url_ must be set before this is called,
// because the answer handler reads it.
void ZHStylePageController::promptLaunchInBrowser() {
    auto me = self<ZHStylePageController>();
    alert_ = os::make<os::AlertView>("Warning!", "You are now leaving the Zemvale App.",
                                     std::shared_ptr<os::AlertViewDelegate>(me, static_cast<os::AlertViewDelegate*>(this)),
                                     "Cancel", std::vector<std::string>{"OK"});
    alert_->show();
}

void ZHStylePageController::alertViewClickedButtonAtIndex(os::AlertView&, long buttonIndex) {
    alert_ = nullptr;
    // Index 0 is Cancel and 1 is OK. The click-out event is sent only after OK, so a cancelled
    // prompt is not tracked.
    if (buttonIndex != 1 || !url_) return;
    os::Application::sharedApplication()->openURL(url_->absoluteString());
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName("app_click_out"), ZCTrackingName("link_click"), style() ? style()->trackedStyle() : nullptr,
        nullptr, std::nullopt));
}

void ZHStylePageController::trackScreen() {
    // Sends one page_enter event until the tracked flag is cleared again.
    if (isPageTracked()) return;
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(pageNameForTracking()), ZCTrackingName("page_enter"), style() ? style()->trackedStyle() : nullptr,
        nullptr, std::nullopt));
    setIsPageTracked(true);
}

// Missing values are logged as empty strings, so each key is present in every event.
void ZHStylePageController::logStyleContentView(const std::string& name, const std::string& identifier) const {
    auto s = style();
    os::Dictionary attributes;
    attributes.set("Make", os::Value(s ? s->makeName().value_or("") : ""));
    attributes.set("Model", os::Value(s ? s->modelName().value_or("") : ""));
    attributes.set("Year", os::Value(s && s->year() ? std::to_string(*s->year()) : std::string()));
    attributes.set("Submodel", os::Value(s ? s->subModelName().value_or("") : ""));
    // Needs a style whose publication state is 0; having no style at all also logs "no".
    attributes.set("isNew", os::Value(s && s->publicationState() == 0 ? "yes" : "no"));
    os::kit::CrashReporter::sharedInstance()->logContentView(name, "Research", identifier, attributes);
}

bool ZHStylePageController::webViewShouldStartLoadWithRequest(os::WebView& web, const os::URLRequest& request,
                                                               os::WebViewNavigationType type) {
    auto requestURL = request.url();
    // Gives the same answer as read() would: clicks are refused, other navigations are allowed.
    if (!requestURL) return type != os::WebViewNavigationType::LinkClicked;
    auto root = webSiteRoot();
    auto link = ZHPageLink::read(requestURL->absoluteString(), type, root ? root->host() : std::string(),
                                 web.scrollView()->contentOffset().y);
    auto view = viewIfLoaded();
    os::Point centre = view ? os::Point{view->bounds().size.width / 2, view->bounds().size.height / 2} : os::Point{};
    auto rootView = windowRootView();
    if (view && rootView) centre = view->convertPointToView(centre, rootView);
    switch (link.action) {
        case ZHPageLink::Action::Style:
            // The id has to be written first, since the reload call takes no id. Without a style
            // the parent still reloads.
            if (style()) style()->setStyleId(link.number);
            if (auto c = styleController()) c->reloadWithTitleAnimation(true);
            break;
        case ZHPageLink::Action::Image: {
            // Moves the point from the web view into its superview by adding the frame's origin,
            // then on to the root view. A link point of (120, 200) in a web view at (20, 50)
            // becomes (140, 250).
            os::Point point{link.point.x + web.frame().origin.x, link.point.y + web.frame().origin.y};
            auto super = web.superview();
            if (super && rootView) point = super->convertPointToView(point, rootView);
            // The link's width becomes a share of the window here: 256 in a window 1024 wide gives
            // 0.25.
            presentPhotoFlipperFromPointIndexScale(point, link.number, link.scale / windowWidth());
            break;
        }
        case ZHPageLink::Action::Article:
            presentArticleControllerFromPointUrlScale(centre, os::URL::URLWithString(link.url), 0.1);
            break;
        case ZHPageLink::Action::Leave:
            // Stored before the prompt because the address is opened only once the alert is
            // answered.
            url_ = os::URL::URLWithString(link.url);
            promptLaunchInBrowser();
            break;
        case ZHPageLink::Action::None:
            break;
    }
    return link.allowLoad;
}

void ZHStylePageController::webViewDidStartLoad(os::WebView&) { os::log(os::LogLevel::Debug, "started loading"); }

void ZHStylePageController::webViewDidFinishLoad(os::WebView& web) {
    os::log(os::LogLevel::Debug, "finish loading");
    // The content height can change once the HTML has loaded, so the strips are measured again
    // here.
    updateFadedScrollView(*web.scrollView());
}

void ZHStylePageController::viewDidDisappear(bool animated) {
    ZHViewController::viewDidDisappear(animated);
    // Uses the key from loadHeaderPhoto(), so a page that has left the screen stops its pending
    // photo downloads.
    ZCImageRepository::sharedInstance()->cancelDownloadsForKey(self<ZHStylePageController>());
}
