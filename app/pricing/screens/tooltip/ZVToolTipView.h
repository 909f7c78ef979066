#pragma once
// The explanation card of the tooltip presenter: a bordered, shadowed card with a title bar and a
// scrolling body (or a web view), centred in a view that covers the host.

#include <string>

#include "os/ui/View.h"

class ZVToolTipController;
namespace os {
class Label;
class ScrollView;
class URL;
class WebView;
}  // namespace os

class ZVToolTipView : public os::View {
public:
    static constexpr const char* kNibName = "ZVToolTip";
    static constexpr const char* kWebNibName = "ZVToolTip_Web";

    using os::View::View;

    os::Ref<os::Label> titleLabel() const { return titleLabel_; }
    os::Ref<os::Label> bodyLabel() const { return bodyLabel_; }
    os::Ref<os::View> shadowedView() const { return shadowedView_; }
    os::Ref<os::ScrollView> scrollView() const { return scrollView_; }
    os::Ref<os::WebView> webview() const { return webview_; }
    os::Ref<os::View> containerView() const { return containerView_; }
    os::Ref<os::View> closeButton() const { return closeButton_; }
    double containerWidth() const { return containerWidth_; }

    void awakeFromNib() override;
    void setTitleAndBody(const std::string& title, const std::string& body);
    void setHTMLWithBaseURL(const std::string& html, const os::Ref<os::URL>& baseURL);
    void loadRequest(const os::Ref<os::URL>& url);
    void hideCloseButton(bool hide);

    // The nibs "ZVToolTip" (title and body) and "ZVToolTip_Web"; the owner's tooltipView is set.
    static void registerNibs();

    std::string className() const override { return "ZVToolTipView"; }

private:
    static os::Ref<ZVToolTipView> build(bool web, const os::Ref<os::Object>& owner);

    os::Ref<os::Label> titleLabel_, bodyLabel_;
    os::Ref<os::View> shadowedView_, containerView_, closeButton_, titleBar_;
    os::Ref<os::ScrollView> scrollView_;
    os::Ref<os::WebView> webview_;
    double containerWidth_ = 0;
};
