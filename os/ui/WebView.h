#pragma once
// A web view without a script engine. It loads requests through the shared URL session and HTML
// strings directly, asks its delegate before every navigation (with the navigation's type),
// reports start, finish and failure on the main thread, and keeps a back/forward history.
// A page shows as its text in a label inside the view's scroll view; a page with a <style>
// element shows its blocks (headings, paragraphs, list items) as styled runs laid out with the
// sheet's fonts, colours, margins, padding and line heights, on a white page that scrolls with
// them (also over whatever shows through a clear web view). The only script it answers is
// "document.title". Links, form submissions and script navigations are triggered from code
// (tests and drivers), as a user's click or a page's script would.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/net/URL.h"
#include "os/net/URLRequest.h"
#include "os/gfx/AttributedString.h"
#include "os/ui/HTMLDocument.h"
#include "os/ui/HTMLStyle.h"
#include "os/ui/View.h"
#include "os/ui/WebViewDelegate.h"

namespace os {

class Label;
class ScrollView;
class URLSession;

class WebView : public View {
public:
    WebView();
    explicit WebView(const Rect& frame);
    ~WebView() override;

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<WebViewDelegate>& d) { delegate_ = d; }

    // A request without a URL loads nothing (logged); a scheme the session cannot load fails
    // with an unsupported-URL error after the delegate agreed.
    void loadRequest(const URLRequest& request);
    // `baseURL` may be nullptr (links then resolve against "about:blank").
    void loadHTMLStringBaseURL(const std::string& html, const Ref<URL>& baseURL);
    void reload();
    // A load in progress (stopped, or replaced by a new one) fails with a cancellation error.
    void stopLoading();
    bool canGoBack() const { return index_ > 0; }
    bool canGoForward() const { return index_ >= 0 && index_ + 1 < static_cast<long>(history_.size()); }
    void goBack();
    void goForward();
    bool isLoading() const { return loading_.has_value(); }

    // The request of the page shown (an empty request before the first page).
    const URLRequest& request() const { return page_.request; }
    // "document.title" gives the page's title; anything else gives "" (no script runs).
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);

    // Also the view's first subview (added once the view is used or enters a tree), with two
    // hidden shadow image views inside it.
    Ref<ScrollView> scrollView() const;
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool on) { scalesPageToFit_ = on; }

    // ---- What a user or the page does ----
    // A click on a link: the address resolves against the page; navigation type LinkClicked.
    void clickLink(const std::string& href);
    // Clicks the page's first link whose text is `text`; false when there is none.
    bool clickLinkWithText(const std::string& text);
    // A tap on the page's `index`th element with an onclick handler: a handler that sets the
    // window's location, or calls a page function the host described with setScriptFunction,
    // reaches the delegate as a clicked link to that address. False when nothing navigates.
    bool tapElementAtIndex(std::size_t index);
    // The first element with a handler whose text is `text`.
    bool tapElementWithText(const std::string& text);
    // How a page function navigates, since no script runs: its plain arguments give the address
    // (nullopt: it does not navigate).
    using ScriptFunction = std::function<std::optional<std::string>(const std::vector<std::string>& arguments)>;
    void setScriptFunction(const std::string& name, ScriptFunction function);
    // A page script setting window.location; navigation type Other.
    void navigateFromScript(const std::string& href);
    void submitForm(const std::string& action);

    // ---- What the page holds ----
    const std::string& pageHTML() const { return page_.html; }
    const HTMLDocument& document() const { return page_.document; }
    std::string pageText() const { return page_.document.text(); }
    // Every navigation the delegate was asked about, in order.
    struct Navigation {
        std::string url;
        WebViewNavigationType type;
        bool allowed;
    };
    const std::vector<Navigation>& navigations() const { return navigations_; }
    // The styled page's blocks as laid out: frame in the scroll view's content and the runs drawn.
    // Empty for a page shown as plain text.
    struct StyledBox {
        std::string element;
        Rect frame;
        AttributedString text;
    };
    std::vector<StyledBox> styledBoxes() const;

    void layoutSubviews() override;
    void didMoveToSuperview() override;
    std::string className() const override { return "WebView"; }

private:
    struct Entry {
        URLRequest request;
        std::optional<std::string> html;  // set for loaded HTML strings
    };
    struct Page {
        URLRequest request;
        std::string html;
        HTMLDocument document;
    };
    struct Load {
        std::uint64_t id;
        Entry entry;
        WebViewNavigationType type;
        long historyIndex;  // the entry a back/forward or reload lands on; -1 for a new one
    };

    void build();
    void buildStyledPage();
    double layoutStyledPage(double width);
    bool ask(const URLRequest& request, WebViewNavigationType type);
    void start(Entry entry, WebViewNavigationType type, long historyIndex);
    void cancelCurrentLoad();
    void finish(std::uint64_t id, std::optional<std::string> html, Ref<URL> finalURL, std::optional<Error> error);
    void show(const URLRequest& request, std::string html);
    void navigateTo(const std::string& href, WebViewNavigationType type);
    Ref<URL> pageURL() const;

    std::weak_ptr<WebViewDelegate> delegate_;
    Ref<ScrollView> scrollView_;
    Ref<Label> textLabel_;
    bool scalesPageToFit_ = false;
    std::vector<Entry> history_;
    long index_ = -1;
    Page page_;
    std::optional<Load> loading_;
    std::uint64_t nextId_ = 1;
    std::vector<Navigation> navigations_;
    bool built_ = false;
    struct Box {
        std::string element;
        HTMLBoxStyle style;
        double indent = 0;
        double lineExtra = 0;  // line height beyond the font's, half above and half below each line
        long lines = 0;
        Ref<Label> label;
    };
    HTMLBoxStyle bodyStyle_;
    Ref<View> pageBackground_;  // the styled page's white canvas under its blocks
    std::vector<Box> boxes_;
    std::map<std::string, ScriptFunction> scriptFunctions_;
};

}  // namespace os
