/*
 * Navigations pass through ask, which consults the delegate and records the answer, and then
 * start, which registers one pending load under a fresh id and fetches its content asynchronously.
 * The reply arrives on the main queue in finish, which drops it unless that id is still the
 * pending one. A good reply updates the history and goes to show, which parses the markup, fills
 * the labels and requests layout; layoutSubviews then places either the plain text or the styled
 * blocks. The page and the history position change only once a load succeeds, so a failed or
 * cancelled load leaves the old page in place.
 */
#include "os/ui/WebView.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "os/base/Log.h"
#include "os/net/URLError.h"
#include "os/net/URLSession.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/RunLoop.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"

namespace os {

namespace {
constexpr double kTextMargin = 8;
const char* const kBlankPage = "about:blank";

// Decides which requests start hands to the session; other schemes end in an unsupported-URL
// error. The URL is dereferenced unchecked, so it must not be null.
bool sessionCanLoad(const Ref<URL>& url) {
    const auto& s = url->scheme();
    return s == "http" || s == "https" || s == "file";
}
}  // namespace

WebView::WebView() : WebView(Rect::zero()) {}

// The subviews are created here but not attached. build does that on first use, when a shared
// pointer to this view can exist, which it cannot inside a constructor.
WebView::WebView(const Rect& frame) : View(frame) {
    scrollView_ = make<ScrollView>(Rect(0, 0, frame.width(), frame.height()));
    scrollView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    textLabel_ = make<Label>();
    textLabel_->setNumberOfLines(0);
    textLabel_->setFont(Font::systemFont(16));
    textLabel_->setTextColor(Color::black());
    setBackgroundColor(Color::white());
}

WebView::~WebView() = default;

void WebView::build() {
    if (built_) return;
    // Set before the insertions, so a call that comes back here while subviews are being added
    // returns at once instead of adding them twice.
    built_ = true;
    // Index 0 keeps subviews the owner added earlier in front of the page. The frame is set again
    // because the bounds may have changed since construction, while the scroll view had no parent
    // to resize it.
    insertSubviewAtIndex(scrollView_, 0);
    scrollView_->setFrame(bounds());
    scrollView_->addSubview(textLabel_);
    for (int i = 0; i < 2; ++i) {
        auto shadow = make<ImageView>();
        shadow->setHidden(true);
        scrollView_->addSubview(shadow);
    }
}

Ref<ScrollView> WebView::scrollView() const {
    // The getter is const, yet its first call may change the view tree by attaching the subviews.
    const_cast<WebView*>(this)->build();
    return scrollView_;
}

void WebView::didMoveToSuperview() {
    View::didMoveToSuperview();
    build();
}

void WebView::layoutSubviews() {
    build();
    // The boxes decide the path, not the style sheet: a page with a sheet but no blocks falls
    // through to the plain label, which buildStyledPage has hidden.
    if (!boxes_.empty()) {
        double height = layoutStyledPage(bounds().width());
        scrollView_->setContentSize({bounds().width(), height});
        // The canvas reaches the bottom of the view when the page is shorter.
        double visible = bounds().height() - scrollView_->contentInset().top;
        // The extra 1000 lies outside the content size set above, so it lengthens the white canvas
        // without adding scroll range. With a height of 300 and 480 visible, the canvas is 1480
        // high.
        if (pageBackground_) pageBackground_->setFrame(Rect(0, 0, bounds().width(), std::max(height, visible) + 1000));
        return;
    }
    // A 320-wide view gives the text 304. Below 16 the width stops at zero rather than turning
    // negative, and the huge height lets the text grow freely.
    double width = std::max(0.0, bounds().width() - 2 * kTextMargin);
    Size fit = textLabel_->sizeThatFits({width, 1e9});
    textLabel_->setFrame(Rect(kTextMargin, kTextMargin, width, fit.height));
    scrollView_->setContentSize({bounds().width(), fit.height + 2 * kTextMargin});
}

// Without a delegate the navigation is allowed. Refusals are recorded too, and the record is added
// after the delegate has answered, so a navigation the delegate makes from inside its callback is
// listed before this one.
bool WebView::ask(const URLRequest& request, WebViewNavigationType type) {
    bool allowed = true;
    if (auto d = delegate()) allowed = d->webViewShouldStartLoadWithRequest(*this, request, type);
    navigations_.push_back({request.url() ? request.url()->absoluteString() : std::string(), type, allowed});
    return allowed;
}

void WebView::loadRequest(const URLRequest& request) {
    if (!request.url()) {
        log(LogLevel::Warn, "WebView: a request without a URL loads nothing");
        return;
    }
    if (!ask(request, WebViewNavigationType::Other)) return;
    start({request, std::nullopt}, WebViewNavigationType::Other, -1);
}

void WebView::loadHTMLStringBaseURL(const std::string& html, const Ref<URL>& baseURL) {
    // The base URL becomes the request's URL, which is what pageURL later resolves links against.
    // The markup travels beside it in the entry, so start does not fetch the address.
    URLRequest request(baseURL ? baseURL : URL::URLWithString(kBlankPage));
    if (!ask(request, WebViewNavigationType::Other)) return;
    start({request, html}, WebViewNavigationType::Other, -1);
}

// Passing index_ makes finish stay on this entry instead of appending one. A page that came from
// an HTML string is shown again from its stored markup, without the session.
void WebView::reload() {
    if (index_ < 0) return;
    Entry entry = history_[index_];
    if (!ask(entry.request, WebViewNavigationType::Reload)) return;
    start(entry, WebViewNavigationType::Reload, index_);
}

// index_ is not moved here; finish does that on success. From index 2 of three entries, entry 1 is
// loaded and index_ becomes 1, with entry 2 kept for goForward. A second call before the reply
// cancels the first and aims at the same entry.
void WebView::goBack() {
    if (!canGoBack()) return;
    Entry entry = history_[index_ - 1];
    if (!ask(entry.request, WebViewNavigationType::BackForward)) return;
    start(entry, WebViewNavigationType::BackForward, index_ - 1);
}

void WebView::goForward() {
    if (!canGoForward()) return;
    Entry entry = history_[index_ + 1];
    if (!ask(entry.request, WebViewNavigationType::BackForward)) return;
    start(entry, WebViewNavigationType::BackForward, index_ + 1);
}

// A load that is stopped or replaced ends with a cancellation, so every start is balanced by a
// finish or a failure; its late reply finds no load with its id and is dropped.
void WebView::cancelCurrentLoad() {
    if (!loading_) return;
    // The address is copied out before the reset destroys the load. The reset comes before the
    // callback, so isLoading is already false when the delegate hears of the cancellation.
    std::string url = loading_->entry.request.url() ? loading_->entry.request.url()->absoluteString() : std::string();
    loading_.reset();
    if (auto d = delegate()) d->webViewDidFailLoadWithError(*this, makeURLError(URLErrorCode::Cancelled, url));
}

void WebView::stopLoading() { cancelCurrentLoad(); }

// Callers have already had consent through ask. The three branches below (markup, unsupported
// scheme, session) each report back through finish on the main queue, carrying the id that ties
// the reply to this load.
void WebView::start(Entry entry, WebViewNavigationType type, long historyIndex) {
    cancelCurrentLoad();
    std::uint64_t id = nextId_++;
    loading_ = Load{id, entry, type, historyIndex};
    if (auto d = delegate()) d->webViewDidStartLoad(*this);
    if (!loading_ || loading_->id != id) return;  // the delegate started or stopped another load
    // The queued closures hold a weak reference, so a pending reply neither keeps the view alive
    // nor touches it after it is gone.
    Weak<WebView> weak = self<WebView>();
    if (entry.html) {
        // HTML strings finish on the next turn, as a load would.
        DispatchQueue::main()->async([weak, id, html = *entry.html] {
            if (auto self = weak.lock()) self->finish(id, html, nullptr, std::nullopt);
        });
        return;
    }
    const auto& url = entry.request.url();
    if (!sessionCanLoad(url)) {
        // Queued rather than reported at once, so the caller has returned before the failure
        // reaches the delegate, as with a session load.
        DispatchQueue::main()->async([weak, id, text = url->absoluteString()] {
            if (auto self = weak.lock())
                self->finish(id, std::nullopt, nullptr, makeURLError(URLErrorCode::UnsupportedURL, text, "unsupported URL"));
        });
        return;
    }
    // The handler copies the bytes unconverted and hops to the main queue, because finish works on
    // views and calls the delegate. An empty body still gives an empty string, not nullopt, so
    // finish shows an empty page instead of reporting a missing one.
    auto task = URLSession::sharedSession()->dataTaskWithRequest(
        entry.request, [weak, id](std::optional<Data> data, Ref<URLResponse> response, std::optional<Error> error) {
            std::optional<std::string> html;
            if (data) html = std::string(data->begin(), data->end());
            Ref<URL> finalURL = response ? response->url() : nullptr;
            DispatchQueue::main()->async([weak, id, html = std::move(html), finalURL, error] {
                if (auto self = weak.lock()) self->finish(id, html, finalURL, error);
            });
        });
    task->resume();
}

void WebView::finish(std::uint64_t id, std::optional<std::string> html, Ref<URL> finalURL, std::optional<Error> error) {
    if (!loading_ || loading_->id != id) return;
    // The load is taken out and cleared before the callbacks below, so the delegate sees isLoading
    // false and can start the next load from within them.
    Load load = std::move(*loading_);
    loading_.reset();
    auto d = delegate();
    if (error || !html) {
        // A reply with neither an error nor a body still has to end in a failure, so one is made
        // up here. A given error wins even if data came with it.
        Error e = error.value_or(makeURLError(URLErrorCode::ZeroByteResource));
        if (d) d->webViewDidFailLoadWithError(*this, e);
        return;
    }
    URLRequest shown = load.entry.request;
    // A redirect is put to the delegate too, once the reply shows where it went.
    if (finalURL && load.entry.request.url() && !finalURL->isEqual(*load.entry.request.url())) {
        // The new request carries just the final URL; nothing else of the original request is
        // copied. For a new entry this is what goes into the history, so a reload asks for the
        // final address directly.
        URLRequest redirected(finalURL);
        if (!ask(redirected, WebViewNavigationType::Other)) {
            if (d) d->webViewDidFailLoadWithError(*this, makeURLError(URLErrorCode::Cancelled, finalURL->absoluteString()));
            return;
        }
        shown = redirected;
    }
    // A reload or back/forward moves to its entry and leaves the stored request as it was, even
    // after a redirect. The value -1 means a new page.
    if (load.historyIndex >= 0 && load.historyIndex < static_cast<long>(history_.size())) {
        index_ = load.historyIndex;
    } else {
        // A new page drops the forward entries. From index 1 of four, the list is cut to two,
        // grows to three and index_ becomes 2. With no history, -1 cuts to zero and the first page
        // lands at index 0.
        history_.resize(static_cast<std::size_t>(index_ + 1));
        history_.push_back({shown, load.entry.html});
        index_ = static_cast<long>(history_.size()) - 1;
    }
    // Shown before the delegate is told, so request() and document() already describe the new page
    // in webViewDidFinishLoad.
    show(shown, std::move(*html));
    if (d) d->webViewDidFinishLoad(*this);
}

void WebView::show(const URLRequest& request, std::string html) {
    build();
    page_.request = request;
    // Parsing must come before the next line, which moves the string away.
    page_.document = HTMLDocument::parse(html);
    page_.html = std::move(html);
    textLabel_->setText(page_.document.text());
    buildStyledPage();
    // A new page starts at its top, below any inset the owner gave the scroll view.
    auto inset = scrollView_->contentInset();
    // With a top inset of 64 the offset is -64, which puts the page's first line just below the
    // inset.
    scrollView_->setContentOffset({-inset.left, -inset.top});
    setNeedsLayout();
    setNeedsDisplay();
}

// Rebuilds the styled view from nothing. Leaving boxes_ empty for a page without a sheet is what
// sends layoutSubviews down the plain-text path.
void WebView::buildStyledPage() {
    for (auto& box : boxes_) box.label->removeFromSuperview();
    boxes_.clear();
    textLabel_->setHidden(page_.document.hasStyleSheet());
    if (pageBackground_) pageBackground_->removeFromSuperview();
    pageBackground_.reset();
    if (!page_.document.hasStyleSheet()) return;
    pageBackground_ = make<View>();
    pageBackground_->setBackgroundColor(Color::white());
    pageBackground_->setUserInteractionEnabled(false);
    scrollView_->insertSubviewAtIndex(pageBackground_, 0);
    HTMLStyleSheet sheet = HTMLStyleSheet::parse(page_.document.styleSheetText());
    bodyStyle_ = sheet.bodyStyle();
    // Each element's style and its links' style are worked out once for the page.
    struct ElementStyles {
        HTMLBoxStyle style;
        std::optional<HTMLBoxStyle> link;
    };
    std::map<std::string, ElementStyles, std::less<>> styles;
    for (const auto& block : page_.document.blocks()) {
        auto found = styles.find(block.element);
        if (found == styles.end()) found = styles.emplace(block.element, ElementStyles{sheet.styleFor(block.element), {}}).first;
        ElementStyles& element = found->second;
        Box box;
        box.element = block.element;
        box.style = element.style;
        // The list depth is held between 1 and 8: depth 0 or 1 indents by 26, depth 3 by 106, and
        // depth 8 or more by 306.
        if (block.element == "li") box.indent = 40.0 * std::max(1, std::min(block.listDepth, 8)) - 14;
        // Worked out at the first link run of an element and kept in its map entry, so later
        // blocks of that element reuse it.
        auto linkStyle = [&]() -> const HTMLBoxStyle& {
            if (!element.link) element.link = sheet.linkStyle(element.style);
            return *element.link;
        };
        Font blockFont = box.style.font();
        AttributedString text;
        ParagraphStyle paragraph;
        // A line height at or below the font's own is ignored. With 24 asked and a font line of
        // 19, the extra is 5; it becomes the spacing between lines here, and layoutStyledPage adds
        // the share above and below.
        if (box.style.lineHeight && *box.style.lineHeight > blockFont.lineHeight()) {
            box.lineExtra = *box.style.lineHeight - blockFont.lineHeight();
            paragraph.lineSpacing = box.lineExtra;
        }
        // A run can add bold or italic but not remove it, so a plain run inside a bold heading
        // stays bold.
        auto attributesFor = [&](const HTMLBoxStyle& base, bool bold, bool italic) {
            HTMLBoxStyle s = base;
            s.bold = s.bold || bold;
            s.italic = s.italic || italic;
            TextAttributes a;
            a.font = s.font();
            a.color = s.color;
            a.underline = s.underline;
            a.paragraphStyle = paragraph;
            return a;
        };
        if (block.element == "li") text.append("\u2022 ", attributesFor(box.style, false, false));
        for (const auto& run : block.runs)
            text.append(run.text, attributesFor(run.href ? linkStyle() : box.style, run.bold, run.italic));
        auto label = make<Label>();
        label->setNumberOfLines(0);
        label->setFont(blockFont);
        label->setTextColor(box.style.color);
        label->setAttributedText(std::move(text));
        box.label = label;
        scrollView_->addSubview(label);
        boxes_.push_back(std::move(box));
    }
}

// Returns the content height. Given body padding 10, body margin 8 and a first block margin of 16,
// that block starts at 26, not 34.
double WebView::layoutStyledPage(double width) {
    // Vertical margins of neighbouring blocks collapse into the larger one, as pages expect.
    const double right = 8;
    double left = bodyStyle_.marginLeft + bodyStyle_.paddingLeft;
    double y = bodyStyle_.paddingTop;
    double pendingMargin = bodyStyle_.marginTop;
    for (auto& box : boxes_) {
        const auto& s = box.style;
        y += std::max(pendingMargin, s.marginTop);
        double x = left + s.marginLeft + s.paddingLeft + box.indent;
        double w = std::max(1.0, width - x - right);
        Size fit = box.label->sizeThatFits({w, 1e9});
        double lineHeight = box.label->font().lineHeight() + box.lineExtra;
        // The measured height has one spacing fewer than it has lines, so one is added back before
        // dividing. Three lines of 19 with 5 extra measure 67, and 72 / 24 gives 3. Rounding
        // absorbs small measuring differences, and an empty block still counts as one line.
        long lines = lineHeight > 0 ? std::max(1L, std::lround((fit.height + box.lineExtra) / lineHeight)) : 1;
        box.lines = lines;
        // In that example the label starts 2.5 down and is 67 high, leaving 2.5 of the 72 below
        // it.
        double top = y + s.paddingTop + box.lineExtra / 2;
        box.label->setFrame(Rect(x, top, w, std::ceil(fit.height)));
        y += s.paddingTop + static_cast<double>(lines) * lineHeight + s.paddingBottom;
        pendingMargin = s.marginBottom;
    }
    return y + std::max(pendingMargin, bodyStyle_.marginBottom) + bodyStyle_.paddingBottom;
}

// Frames date from the last layout pass, so blocks of a page just shown have no position until
// layoutSubviews has run.
std::vector<WebView::StyledBox> WebView::styledBoxes() const {
    std::vector<StyledBox> out;
    for (const auto& box : boxes_) out.push_back({box.element, box.label->frame(), box.label->attributedText()});
    return out;
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    std::string s = script;
    // Stripping spaces and semicolons makes "document.title;" match as well; the rest must be
    // identical.
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == ';'; }), s.end());
    if (s == "document.title") return page_.document.title();
    return "";
}

Ref<URL> WebView::pageURL() const {
    if (page_.request.url()) return page_.request.url();
    return URL::URLWithString(kBlankPage);
}

// An absolute address is used as it stands; others resolve against the page on show, not one still
// loading. An address that cannot be resolved is logged before the delegate is asked. The -1 makes
// a successful load a new history entry.
void WebView::navigateTo(const std::string& href, WebViewNavigationType type) {
    Ref<URL> url = URL::URLWithString(href);
    if (!url || !url->isAbsolute()) url = URL::URLWithStringRelativeToURL(href, pageURL());
    if (!url) {
        log(LogLevel::Warn, "WebView: ignoring a navigation to an invalid address: " + href);
        return;
    }
    URLRequest request(url);
    if (!ask(request, type)) return;
    start({request, std::nullopt}, type, -1);
}

void WebView::clickLink(const std::string& href) { navigateTo(href, WebViewNavigationType::LinkClicked); }

bool WebView::clickLinkWithText(const std::string& text) {
    for (const auto& link : page_.document.links())
        if (link.text == text) {
            // The text must match exactly. The result is true even if the delegate then refuses
            // the navigation.
            clickLink(link.href);
            return true;
        }
    return false;
}

void WebView::setScriptFunction(const std::string& name, ScriptFunction function) {
    if (function) scriptFunctions_[name] = std::move(function);
    else scriptFunctions_.erase(name);
}

// A location set by the handler takes precedence over a function call. True means an address was
// passed to clickLink, which the delegate may still refuse; an unreadable handler, an unknown
// function or an empty address gives false.
bool WebView::tapElementAtIndex(std::size_t index) {
    const auto& clickables = page_.document.clickables();
    if (index >= clickables.size()) return false;
    auto handler = HTMLDocument::readOnclick(clickables[index].onclick);
    if (!handler) return false;
    std::optional<std::string> address = handler->location;
    if (!address) {
        auto function = scriptFunctions_.find(handler->function);
        if (function == scriptFunctions_.end()) return false;
        address = function->second(handler->arguments);
    }
    if (!address || address->empty()) return false;
    clickLink(*address);
    return true;
}

bool WebView::tapElementWithText(const std::string& text) {
    const auto& clickables = page_.document.clickables();
    // The first match settles the result: if its handler leads nowhere, later elements with the
    // same text are not tried.
    for (std::size_t i = 0; i < clickables.size(); ++i)
        if (clickables[i].text == text) return tapElementAtIndex(i);
    return false;
}

void WebView::navigateFromScript(const std::string& href) { navigateTo(href, WebViewNavigationType::Other); }

void WebView::submitForm(const std::string& action) { navigateTo(action, WebViewNavigationType::FormSubmitted); }

}  // namespace os
