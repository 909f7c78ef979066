#pragma once
// The web view's delegate; every method is optional.
#include "os/base/Error.h"
#include "os/net/URLRequest.h"

namespace os {

class WebView;

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every navigation; false cancels it (nothing starts).
    virtual bool webViewShouldStartLoadWithRequest(WebView&, const URLRequest& request, WebViewNavigationType type) {
        (void)request;
        (void)type;
        return true;
    }
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webViewDidFailLoadWithError(WebView&, const Error& error) { (void)error; }
};

}  // namespace os
