/*
 * Checks the HTML reader on its own and the web view that shows its text, over HTML strings, a
 * local HTTP server and taps. WebViewTest puts a web view in a window and gives it a Recorder,
 * whose list of calls is the main evidence for which navigations were asked about, started,
 * finished or failed. Asking the delegate and reporting the start happen inside the load call,
 * while the outcome arrives later. The tests therefore wait for idle before they look at the
 * result, and clear the list to isolate a step.
 */
#include "os/ui/WebView.h"

#include <gtest/gtest.h>

#include "os/gfx/Image.h"
#include "os/net/URLError.h"
#include "backend/testing/FixtureServer.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/HTMLDocument.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Window.h"

namespace {

using os::make;
using os::Rect;
using os::Ref;
using os::URL;
using os::URLRequest;
using os::WebView;
using os::WebViewNavigationType;
using Calls = std::vector<std::string>;

// Gives each navigation type the short word used in the recorded calls. There is no default case,
// so compilers that warn about unhandled enumerators can point out a new one; the final return
// covers values outside the enumeration.
const char* typeName(WebViewNavigationType t) {
    switch (t) {
        case WebViewNavigationType::LinkClicked: return "link";
        case WebViewNavigationType::FormSubmitted: return "form";
        case WebViewNavigationType::BackForward: return "backforward";
        case WebViewNavigationType::Reload: return "reload";
        case WebViewNavigationType::FormResubmitted: return "resubmit";
        case WebViewNavigationType::Other: return "other";
    }
    return "?";
}

// Writes each delegate call as one line of text, so a whole sequence can be compared at once. It
// refuses schemes found in its list and allows the others.
class Recorder : public os::WebViewDelegate {
public:
    Calls calls;
    // Navigations to these schemes are refused, as a presenter that handles them itself does.
    std::vector<std::string> refuse{"style", "image"};
    bool webViewShouldStartLoadWithRequest(WebView&, const URLRequest& r, WebViewNavigationType t) override {
        // The URL is dereferenced unchecked, so this relies on the view not asking about a request
        // that has none.
        std::string url = r.url()->absoluteString();
        // Recorded before the decision, so refused navigations show up too.
        calls.push_back(std::string("should ") + typeName(t) + " " + url);
        return std::find(refuse.begin(), refuse.end(), r.url()->scheme()) == refuse.end();
    }
    void webViewDidStartLoad(WebView&) override { calls.push_back("start"); }
    // Adding the title shows which page finished, as in "finish Specs".
    void webViewDidFinishLoad(WebView& w) override { calls.push_back("finish " + w.stringByEvaluatingJavaScriptFromString("document.title")); }
    void webViewDidFailLoadWithError(WebView&, const os::Error& e) override {
        calls.push_back("fail " + std::to_string(e.code));
    }
};

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = make<os::Window>(Rect(0, 0, 320, 480));
        web = make<WebView>(Rect(0, 0, 320, 480));
        window->addSubview(web);
        recorder = std::make_shared<Recorder>();
        web->setDelegate(recorder);
    }
    // Lets outstanding work end while the window, view and recorder still exist.
    void TearDown() override { os::testing::waitForIdle(); }
    Ref<os::Window> window;
    Ref<WebView> web;
    // The fixture keeps its own reference, so the calls can still be read after the web view is
    // gone.
    std::shared_ptr<Recorder> recorder;
};

TEST(HTMLDocument, TitleTextAndLinksComeFromThePageWithoutRunningIt) {
    auto doc = os::HTMLDocument::parse(
        "<!DOCTYPE html><html><head><title> Road &amp; Track </title><style>p{color:red}</style>"
        "<script>document.write('<p>injected</p>')</script></head><body>"
        "<h1>Safety</h1><p>Five&nbsp;stars   for\n the <b>sedan</b>.</p><!-- <p>hidden</p> -->"
        "<a href=\"/styles/1?a=1&amp;b=2\">First <i>style</i></a><br><a href='image://index/2/3'>Photo</a>"
        "<form action=\"/lead\"></form>&#x263A; &#9731; &bogus; 3 < 4</body></html>");
    // The outer spaces are trimmed and the entity is decoded.
    EXPECT_EQ(doc.title(), "Road & Track");
    // Style, script and comment contents add nothing. Runs of white space shrink to one space, and
    // block ends and br become line breaks. Character references work in hexadecimal and decimal
    // (9731 is 0x2603), while an unknown entity and a lone less-than sign stay as written.
    EXPECT_EQ(doc.text(), "Safety\nFive stars for the sedan.\nFirst style\nPhoto\n\u263A \u2603 &bogus; 3 < 4");
    ASSERT_EQ(doc.links().size(), 2u);
    // Entities are decoded inside attribute values as well.
    EXPECT_EQ(doc.links()[0].href, "/styles/1?a=1&b=2");
    EXPECT_EQ(doc.links()[0].text, "First style");
    EXPECT_EQ(doc.links()[1].href, "image://index/2/3");
    EXPECT_EQ(doc.formActions(), std::vector<std::string>{"/lead"});
}

TEST(HTMLDocument, BrokenMarkupGivesTextNeverAnError) {
    // The inputs break off inside a tag, an attribute, a script or a title, or name a character
    // number far beyond Unicode.
    for (const char* html : {"<", "<p", "<a href=\"x", "<script>never closed", "&#99999999999;", "<<>>", "<title>t"}) {
        SCOPED_TRACE(html);
        // The result is not compared; the case passes if parsing and reading the text both return.
        auto doc = os::HTMLDocument::parse(html);
        (void)doc.text();
    }
    EXPECT_EQ(os::HTMLDocument::parse("<html></html>").text(), "");
    // A less-than sign followed by a space does not open a tag.
    EXPECT_EQ(os::HTMLDocument::parse("a < b").text(), "a < b");
}

TEST_F(WebViewTest, HTMLStringsLoadAfterTheDelegateAgreesAndShowAsText) {
    web->loadHTMLStringBaseURL("<title>Specs</title><p>Engine: V6</p>", URL::URLWithString("http://example.test/root/"));
    // These two calls are already there before the loop has run; the finish comes only after the
    // idle wait.
    EXPECT_EQ(recorder->calls, (Calls{"should other http://example.test/root/", "start"}));
    EXPECT_TRUE(web->isLoading());
    os::testing::runUntilIdle();
    EXPECT_EQ(recorder->calls.back(), "finish Specs");
    EXPECT_FALSE(web->isLoading());
    // The title is kept out of the page text.
    EXPECT_EQ(web->pageText(), "Engine: V6");
    // Scripts are not really run: document.title gives an answer elsewhere in these tests, while
    // this one gives an empty string.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("alert(1)"), "");

    // The scroll view is the first subview; the page text lives inside it.
    ASSERT_FALSE(web->subviews().empty());
    EXPECT_EQ(web->subviews().front(), web->scrollView());

    web->loadHTMLStringBaseURL("<html></html>", nullptr);
    os::testing::runUntilIdle();
    EXPECT_EQ(web->pageText(), "");
    // Without a base URL the page counts as about:blank.
    EXPECT_EQ(web->request().url()->absoluteString(), "about:blank");
}

TEST_F(WebViewTest, LinksAndScriptNavigationsAskTheDelegateWithTheirTypeAndARefusalStartsNothing) {
    web->loadHTMLStringBaseURL("<a href=\"detail.html\">More</a>", URL::URLWithString("http://example.test/web/"));
    os::testing::runUntilIdle();
    recorder->calls.clear();
    // Added only after the page has loaded, because the base URL is http too and the first load
    // would have been refused.
    recorder->refuse.push_back("http");

    // True means that the link was found, even though the delegate then refuses the navigation.
    EXPECT_TRUE(web->clickLinkWithText("More"));
    EXPECT_FALSE(web->clickLinkWithText("Nothing"));
    web->navigateFromScript("style://12345");
    web->navigateFromScript("image://index/1/2/2.0");
    // The relative link is resolved against the base, so detail.html becomes /web/detail.html.
    EXPECT_EQ(recorder->calls, (Calls{"should link http://example.test/web/detail.html", "should other style://12345",
                                      "should other image://index/1/2/2.0"}));
    EXPECT_FALSE(web->isLoading());
    // The first page load and three refused navigations make four; the link that was not found
    // leaves no entry.
    ASSERT_EQ(web->navigations().size(), 4u);
    EXPECT_FALSE(web->navigations().back().allowed);

    // An allowed navigation to a scheme nothing can load fails instead of hanging.
    recorder->refuse.clear();
    recorder->calls.clear();
    web->navigateFromScript("style://12345");
    os::testing::runUntilIdle();
    EXPECT_EQ(recorder->calls, (Calls{"should other style://12345", "start",
                                      "fail " + std::to_string(os::URLErrorCode::UnsupportedURL)}));
    EXPECT_EQ(web->pageText(), "More");  // the page stays
}

TEST_F(WebViewTest, RequestsLoadOverHTTPWithHistoryRedirectsAndFailures) {
    os::testing::FixtureServer server;
    backend::ScriptedReply page1{.status = 200, .body = "<title>One</title>first", .contentType = "text/html"};
    backend::ScriptedReply page2{.status = 200, .body = "<title>Two</title>second", .contentType = "text/html"};
    server.backend().script("GET", "/web/1", page1);
    server.backend().script("GET", "/web/2", page2);
    backend::ScriptedReply moved{.status = 302};
    // The redirect leads to the second page, so its title shows that the redirect was followed.
    moved.headers["Location"] = server.baseUrl() + "/web/2";
    server.backend().script("GET", "/web/old", moved);
    std::string base = server.baseUrl();

    web->loadRequest(URLRequest(URL::URLWithString(base + "/web/1")));
    os::testing::waitForIdle();
    // Takes the address itself, so the page needs no such link in its markup. The path is resolved
    // against the current page, and the load adds the history entry that goBack relies on.
    web->clickLink("/web/2");
    os::testing::waitForIdle();
    EXPECT_EQ(web->pageText(), "second");
    ASSERT_TRUE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());

    recorder->calls.clear();
    web->goBack();
    os::testing::waitForIdle();
    // Going back is a full navigation: the delegate is asked, and a start and a finish follow.
    EXPECT_EQ(recorder->calls, (Calls{"should backforward " + base + "/web/1", "start", "finish One"}));
    EXPECT_TRUE(web->canGoForward());
    web->goForward();
    os::testing::waitForIdle();
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Two");
    EXPECT_FALSE(web->canGoForward());

    // A redirect is put to the delegate as well.
    recorder->calls.clear();
    web->loadRequest(URLRequest(URL::URLWithString(base + "/web/old")));
    os::testing::waitForIdle();
    // The delegate is asked twice, once for each address, but the load starts only once.
    EXPECT_EQ(recorder->calls, (Calls{"should other " + base + "/web/old", "start", "should other " + base + "/web/2",
                                      "finish Two"}));
    // After a redirect the request names the final address, not the one asked for.
    EXPECT_EQ(web->request().url()->absoluteString(), base + "/web/2");

    recorder->calls.clear();
    web->loadRequest(URLRequest(URL::URLWithString(os::testing::FixtureServer::refusingBaseUrl() + "/x")));
    os::testing::waitForIdle();
    // Checked before the third entry is read. The next check looks only at the prefix, so the
    // exact error code is left open.
    ASSERT_EQ(recorder->calls.size(), 3u);
    EXPECT_EQ(recorder->calls[2].rfind("fail ", 0), 0u);
    // A failed load leaves the page already shown in place.
    EXPECT_EQ(web->pageText(), "second");
}

TEST_F(WebViewTest, ARequestWithoutAURLLoadsNothingAndADeadViewIgnoresItsLateReply) {
    // The text yields no usable URL, so the load is dropped before the delegate is asked.
    web->loadRequest(URLRequest(URL::URLWithString("not a url")));
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_FALSE(web->isLoading());

    web->loadHTMLStringBaseURL("<p>late</p>", nullptr);
    // The window holds the view as well, so it must be taken out there before dropping the
    // fixture's reference can end its life.
    web->removeFromSuperview();
    web.reset();
    os::testing::runUntilIdle();
    // Neither a finish nor a fail follows the start, because the view was gone when its reply came
    // due.
    EXPECT_EQ(recorder->calls, (Calls{"should other about:blank", "start"}));
}

TEST_F(WebViewTest, AReplacedOrStoppedLoadFailsAsCancelledSoStartsAndEndsBalance) {
    web->loadHTMLStringBaseURL("<p>one</p>", nullptr);
    // The delegate is asked about the new load first. Only after it agrees is the old one reported
    // as cancelled and the new one started.
    web->loadHTMLStringBaseURL("<p>two</p>", nullptr);
    web->stopLoading();
    web->loadHTMLStringBaseURL("<title>Three</title><p>three</p>", nullptr);
    os::testing::runUntilIdle();
    std::string cancelled = "fail " + std::to_string(os::URLErrorCode::Cancelled);
    // Three starts meet three ends: the first load is cancelled by the second, the second by
    // stopLoading, and the third finishes.
    EXPECT_EQ(recorder->calls, (Calls{"should other about:blank", "start", "should other about:blank", cancelled, "start",
                                      cancelled, "should other about:blank", "start", "finish Three"}));
    EXPECT_EQ(web->pageText(), "three");
    EXPECT_FALSE(web->canGoBack());  // the cancelled loads left no history
}

TEST_F(WebViewTest, SnapshotsShowThePageAsDarkTextOnWhite) {
    window->makeKeyAndVisible();
    web->loadHTMLStringBaseURL("<p>MMMMMMMMMMMM MMMMMMMMMMMM</p>", nullptr);
    os::testing::runUntilIdle();
    os::testing::UIDriver ui(window);
    // Layout has to be settled before the snapshot, or the text might not be in place yet.
    ui.layout();
    auto image = ui.snapshot();
    ASSERT_TRUE(image);
    double scale = image->scale();
    // Takes points and turns them into pixels: at a scale of 2, point 8 reads pixel 16.
    auto at = [&](double x, double y) { return image->pixelAt(int(x * scale), int(y * scale)); };
    // Counts dark samples among 192 by 22 points where the first line of text lies. The limit of
    // 50 is low on purpose, so the test does not hang on exact glyph shapes.
    int dark = 0;
    for (double x = 8; x < 200; x += 1)
        for (double y = 8; y < 30; y += 1)
            if (at(x, y).r() < 0.5) ++dark;
    EXPECT_GT(dark, 50);
    EXPECT_GT(at(300, 400).r(), 0.95);  // the blank rest of the page
}

}  // namespace

TEST(HTMLDocument, OnclickHandlersAreReadWithoutRunningThem) {
    // The read flag says whether the handler should be understood at all. An understood handler
    // gives either a location or a function with its arguments, and the other stays empty.
    struct Case { std::string handler; std::optional<std::string> location; std::string function; std::vector<std::string> arguments; bool read; };
    // Accepted are one assignment of a quoted address or one call with plain arguments, with or
    // without the javascript: prefix and a closing semicolon. Quotes are removed and numbers stay
    // text. A second statement, an unquoted value, a nested call or a name starting with a digit
    // makes the whole handler unreadable.
    for (const auto& c : std::vector<Case>{
             {"javascript:window.location='shape://7';", "shape://7", "", {}, true},
             {"location.href = \"page.html\"", "page.html", "", {}, true},
             {"document.location='a'", "a", "", {}, true},
             {"showPicture(this, 3);", std::nullopt, "showPicture", {"this", "3"}, true},
             {"javascript:go('x', 2)", std::nullopt, "go", {"x", "2"}, true},
             {"run()", std::nullopt, "run", {}, true},
             {"window.location='a'; steal()", std::nullopt, "", {}, false},
             {"window.location=somewhere", std::nullopt, "", {}, false},
             {"f(g(1))", std::nullopt, "", {}, false},
             {"1bad(2)", std::nullopt, "", {}, false},
             {";(h);", std::nullopt, "", {}, false},
             {"", std::nullopt, "", {}, false},
         }) {
        auto read = os::HTMLDocument::readOnclick(c.handler);
        ASSERT_EQ(read.has_value(), c.read) << c.handler;
        // A handler that was rightly refused has no fields to compare.
        if (!read) continue;
        EXPECT_EQ(read->location, c.location) << c.handler;
        EXPECT_EQ(read->function, c.function) << c.handler;
        EXPECT_EQ(read->arguments, c.arguments) << c.handler;
    }
    auto doc = os::HTMLDocument::parse(
        "<ul><li onclick=\"javascript:window.location='shape://7';\">Seven <b>sides</b></li>"
        "<li>plain</li><img onclick='showPicture(this, 2);' alt='Front' src='f.png'/><div onclick='x()'><div>in</div>out</div>");
    // The li, the img and the outer div count. The plain li and the inner div have no handler of
    // their own.
    ASSERT_EQ(doc.clickables().size(), 3u);
    EXPECT_EQ(doc.clickables()[0].text, "Seven sides");
    EXPECT_EQ(doc.clickables()[1].tag, "img");
    // An image has no text inside, so its alt text stands in.
    EXPECT_EQ(doc.clickables()[1].text, "Front");
    // Text from a nested block is joined with a space, so the words do not run together.
    EXPECT_EQ(doc.clickables()[2].text, "in out");
}

TEST_F(WebViewTest, ATapOnAnOnclickElementReachesTheDelegateAsAClickedLink) {
    web->loadHTMLStringBaseURL("<p onclick=\"window.location='style://12';\">Twelve</p>"
                               "<img onclick='showPicture(this, 4);' alt='Side'/><p onclick='unknown(1)'>Odd</p>",
                               URL::URLWithString("http://example.test/web/"));
    os::testing::runUntilIdle();
    recorder->calls.clear();
    EXPECT_TRUE(web->tapElementWithText("Twelve"));
    EXPECT_FALSE(web->tapElementWithText("Side"));  // no host description of showPicture yet
    web->setScriptFunction("showPicture", [](const std::vector<std::string>& a) -> std::optional<std::string> {
        return a.size() == 2 ? std::optional<std::string>("image://" + a[1]) : std::nullopt;
    });
    os::testing::UIDriver ui(window);
    EXPECT_TRUE(ui.tapWebElement(web, "Side"));
    // No function is registered under the name unknown, so the tap leads nowhere.
    EXPECT_FALSE(web->tapElementWithText("Odd"));
    // The page has three elements with handlers, so index 9 is out of range and gives false.
    EXPECT_FALSE(web->tapElementAtIndex(9));
    // Only the two taps that produced an address were put to the delegate. No start follows,
    // because the recorder refuses both schemes by default.
    EXPECT_EQ(recorder->calls, (Calls{"should link style://12", "should link image://4"}));
}
