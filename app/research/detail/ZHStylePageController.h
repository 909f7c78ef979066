#pragma once
// The base of every research page of the style-detail screen: the style and header photo, an
// optional web view filled from the page's HTML on every layout pass, fading masks over the edges
// of its scrolling views, the links of its HTML and the hand-over of gallery and article requests
// to the screen that holds it.
#include <optional>
#include <string>
#include <vector>

#include "app/research/detail/ZHViewController.h"
#include "os/gfx/Geometry.h"
#include "os/ui/AlertView.h"
#include "os/ui/ScrollViewDelegate.h"
#include "os/ui/WebViewDelegate.h"

class ZCAsset;
class ZCCamoflageView;
class ZVVehicleInventory;
class ZHStyleController;
class ZCTrackingService;
namespace os {
class ImageView;
class ScrollView;
class URL;
class WebView;
}  // namespace os

// What a link of a page's HTML asks for.
struct ZHPageLink {
    enum class Action { None, Style, Image, Article, Leave };
    Action action = Action::None;
    bool allowLoad = true;         // the answer to the web view
    long number = 0;               // style id or photo index
    os::Point point;               // image: in the web view's content, offset applied
    double scale = 1;              // image: the link's scale part (1 without)
    std::string url;               // article or leave: the address to open
    bool operator==(const ZHPageLink&) const = default;

    // Reads a navigation: `siteHost` is the web site root's host, `contentOffsetY` the web view's
    // vertical scroll offset.
    static ZHPageLink read(const std::string& url, os::WebViewNavigationType type, const std::string& siteHost,
                           double contentOffsetY);
    // An address of the service's own articles: ".html" becomes ".app".
    static std::string articleAddress(std::string text);
};

class ZHStylePageController : public ZHViewController,
                              public os::WebViewDelegate,
                              public os::ScrollViewDelegate,
                              public os::AlertViewDelegate {
public:
    static constexpr const char* kWebSiteSetting = "Publisher Web Site URL";
    ZHStylePageController();
    ~ZHStylePageController() override;

    const os::Ref<ZCAsset>& asset() const { return asset_; }
    void setAsset(os::Ref<ZCAsset> asset) { asset_ = std::move(asset); }
    const os::Ref<os::URL>& url() const { return url_; }
    void setUrl(os::Ref<os::URL> url) { url_ = std::move(url); }
    bool swiped() const { return swiped_; }
    void setSwiped(bool on) { swiped_ = on; }

    os::Ref<os::ImageView> imageView() const { return imageView_.lock(); }
    void setImageView(const os::Ref<os::ImageView>& v) { imageView_ = v; }
    os::Ref<os::WebView> webView() const { return webView_.lock(); }
    void setWebView(const os::Ref<os::WebView>& v) { webView_ = v; }
    const std::vector<os::Ref<os::ScrollView>>& fadedScrollViews() const { return fadedScrollViews_; }
    void setFadedScrollViews(std::vector<os::Ref<os::ScrollView>> v) { fadedScrollViews_ = std::move(v); }
    const std::vector<os::Ref<ZCCamoflageView>>& upperFadeMasks() const { return upperFadeMasks_; }
    const std::vector<os::Ref<ZCCamoflageView>>& lowerFadeMasks() const { return lowerFadeMasks_; }

    // ---- Overridden by pages ----
    virtual std::optional<std::string> html() { return std::nullopt; }
    virtual void reload();
    virtual double faderHeight() const { return 40; }
    virtual std::string pageNameForTracking() const { return {}; }
    // Sends "page_enter" once per appearance with pageNameForTracking.
    void trackScreen() override;

    // ---- Base ----
    void layoutFadedScrollViews();
    void updateFadedScrollView(os::ScrollView& scrollView);
    void setWebViewHidden(bool hidden);
    bool webViewHidden() const;
    virtual void parentDidEndScrolling();
    void imageTapped();
    // The web site root (a setting) and its host.
    static os::Ref<os::URL> webSiteRoot();

    // ---- Hand-over to the screen ----
    void presentPhotoFlipperFromPointIndexScale(os::Point point, long index, double scale);
    void presentPhotoFlipperFromPointIndexScaleWithAssets(os::Point point, long index, double scale,
                                                           const std::vector<os::Ref<ZCAsset>>& assets);
    void presentPhotoFlipperFromPointIndexScaleWithInventory(os::Point point, long index, double scale,
                                                              const os::Ref<ZVVehicleInventory>& inventory);
    void presentArticleControllerFromPointUrlScale(os::Point point, const os::Ref<os::URL>& url, double scale);

    // ---- Leave prompt ----
    void promptLaunchInBrowser();
    void alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) override;

    // ---- Web view and scrolling ----
    bool webViewShouldStartLoadWithRequest(os::WebView& webView, const os::URLRequest& request,
                                           os::WebViewNavigationType type) override;
    void webViewDidStartLoad(os::WebView&) override;
    void webViewDidFinishLoad(os::WebView& webView) override;
    void scrollViewDidScroll(os::ScrollView& scrollView) override { updateFadedScrollView(scrollView); }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;
    void willRotateToInterfaceOrientation(os::InterfaceOrientation o, double duration) override;

    ZHStyleController* styleController() const;
    os::Ref<ZCTrackingService> trackingService() const;
    std::string className() const override { return "ZHStylePageController"; }

protected:
    // The index of `asset` in the style's assets; -1 when it is not among them.
    long indexOfAsset(const os::Ref<ZCAsset>& asset) const;
    // The root view of the window the page is in (the page's own view outside a window).
    os::Ref<os::View> windowRootView() const;
    double windowWidth() const;
    // Logs the page as content viewed, with the style's make, model, year, submodel and whether it is new.
    void logStyleContentView(const std::string& name, const std::string& identifier) const;

private:
    void loadHeaderPhoto();
    void fadeWebViewIn();

    os::Ref<ZCAsset> asset_;
    os::Ref<os::URL> url_;
    bool swiped_ = false;
    os::Weak<os::ImageView> imageView_;
    os::Weak<os::WebView> webView_;
    std::vector<os::Ref<os::ScrollView>> fadedScrollViews_;
    std::vector<os::Ref<ZCCamoflageView>> upperFadeMasks_, lowerFadeMasks_;
    os::Ref<os::AlertView> alert_;
};
