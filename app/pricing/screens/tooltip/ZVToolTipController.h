#pragma once
// Shows one explanation card at a time over a host view: it pops out from the centre in 0.2 s,
// and any tap on it shrinks it away again. Links tapped in HTML content open outside.

#include <string>

#include "os/base/Object.h"
#include "os/ui/WebViewDelegate.h"

class ZVToolTipView;
namespace os {
class URL;
class View;
}  // namespace os

class ZVToolTipController : public os::Object, public os::WebViewDelegate {
public:
    static constexpr double kAnimationDuration = 0.2;

    const std::string& tooltipNibName() const { return tooltipNibName_; }
    void setTooltipNibName(std::string name) { tooltipNibName_ = std::move(name); }
    const os::Ref<ZVToolTipView>& tooltipView() const { return tooltipView_; }
    void setTooltipView(os::Ref<ZVToolTipView> view) { tooltipView_ = std::move(view); }
    bool isPresenting() const;

    void presentInViewWithTitleAndBody(const os::Ref<os::View>& host, const std::string& title, const std::string& body);
    void presentInViewWithHTMLAndBaseURL(const os::Ref<os::View>& host, const std::string& html,
                                         const os::Ref<os::URL>& baseURL);
    void presentInViewWithUrl(const os::Ref<os::View>& host, const os::Ref<os::URL>& url);
    void dismiss();
    void dimissPressed() { dismiss(); }
    void tapped() { dismiss(); }

    bool webViewShouldStartLoadWithRequest(os::WebView& webView, const os::URLRequest& request,
                                           os::WebViewNavigationType type) override;

    std::string className() const override { return "ZVToolTipController"; }

private:
    bool loadView();
    void animateTooltipInViewWithContainerView(const os::Ref<os::View>& host);

    std::string tooltipNibName_ = "ZVToolTip";
    os::Ref<ZVToolTipView> tooltipView_;
};
