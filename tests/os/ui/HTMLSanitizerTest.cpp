// Service HTML read as a browser reads it and made safe on an allow-list: attributes and
// references as the tokenizer reads them, the sanitiser's output, and hostile payloads through
// the sanitiser and a real web view, which must get no handler, no unsafe address and no
// navigation without a click.
#include <gtest/gtest.h>

#include <algorithm>

#include "os/base/Log.h"
#include "os/testing/Testing.h"
#include "os/ui/HTMLDocument.h"
#include "os/ui/HTMLSanitizer.h"
#include "os/ui/HTMLTokenizer.h"
#include "os/ui/WebView.h"
#include "os/ui/Window.h"

namespace {

using os::HTMLDocument;
using os::HTMLSanitizer;

// Lowers A to Z only and leaves other bytes as they are, so UTF-8 text passes through whole and
// the result does not depend on the locale.
std::string lowerCopy(std::string s) {
    for (auto& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

TEST(HTMLTokenizer, AttributesAreReadAsABrowserReadsThem) {
    struct Case {
        const char* html;
        const char* attribute;
        const char* value;  // nullptr: the attribute is absent
    };
    // Each row names one attribute to look up in one tag. A numeric reference may lack its
    // semicolon and ends at the first character that is no digit, so "&#106avascript" starts with
    // "j". When an attribute is repeated, the first one counts. Inside a value, "&copy=3" stays as
    // written because "=" follows the name, while "&lt" at the very end is decoded. Code points
    // that cannot stand in text become U+FFFD, and 128 becomes the euro sign.
    const Case cases[] = {
        {"<a title=\"see href=/wrong\" href=\"/right\">", "href", "/right"},
        {"<a title='see href=/wrong' href='/right'>", "href", "/right"},
        {"<a title=\" href=javascript:alert(1) \">", "href", nullptr},
        {"<p title=\" onclick=location='style://5' \">", "onclick", nullptr},
        {"<a href=/plain title=x>", "href", "/plain"},
        {"<a href=/plain>", "href", "/plain"},
        {"<a HREF = \"/spaced\" >", "href", "/spaced"},
        {"<a href=\"/first\" href=\"/second\" HREF=/third>", "href", "/first"},
        {"<a/href=\"/slash\">", "href", "/slash"},
        {"<a title=\"x\"href=\"/joined\">", "href", "/joined"},
        {"<a href=\"&#106avascript:x\">", "href", "javascript:x"},
        {"<a href=\"&#000000000000106;avascript:x\">", "href", "javascript:x"},
        {"<a href=\"&#x6A&#X61;vascript&colon;x\">", "href", "javascript:x"},
        {"<a href=\"/q?a=1&amp;b=2&copy=3&lt\">", "href", "/q?a=1&b=2&copy=3<"},
        {"<a href=\"&#0;&#x110000;&#xD800;&#128;\">", "href", "\uFFFD\uFFFD\uFFFD\u20AC"},
        {"<a href=\"&unknown;&\">", "href", "&unknown;&"},
        {"<a alt>", "alt", ""},
        {"<a href=\"/cut", "href", nullptr},  // a tag cut off by the end is dropped
    };
    for (const auto& c : cases) {
        os::HTMLTokenizer tokenizer(c.html);
        os::HTMLToken token;
        // Doubles as the found flag: it stays null until a start tag carries the attribute. That
        // keeps an attribute without a value, such as alt in "<a alt>", which reads as an empty
        // string, apart from one that is absent.
        const std::string* value = nullptr;
        std::string copy;
        while (tokenizer.next(token))
            if (token.kind == os::HTMLToken::Kind::StartTag)
                if (auto v = token.attribute(c.attribute)) copy = *v, value = &copy;
        if (c.value) {
            // An ASSERT, since the next line dereferences the pointer.
            ASSERT_NE(value, nullptr) << c.html;
            EXPECT_EQ(*value, c.value) << c.html;
        } else {
            EXPECT_EQ(value, nullptr) << c.html;
        }
    }
    // In text, the old names are read without ";" too.
    EXPECT_EQ(os::HTMLTokenizer::decodeReferences("&copy=2 &notit; &amp &#65&#x42;"), "\u00A9=2 \u00ACit; & AB");
}

TEST(HTMLDocument, QuotedValuesNeverBecomeHandlersOrLinks) {
    // The words "href=" and "onclick=" stand inside title values or inside script text here,
    // except for the one real link to /right.
    auto doc = HTMLDocument::parse(
        "<p title=\" onclick=location='style://5' \">Tap</p><a title=\"see href=/wrong\" href=\"/right\">Go</a>"
        "<a title=\" href=javascript:alert(1) \">Read</a><img title=\" onclick=imageClick(this, 7) \" src=x>"
        "<script>if (a < b) document.write('<a href=/s>s</a>')</script><STYLE>p{}</STYLE >after");
    EXPECT_TRUE(doc.clickables().empty());
    ASSERT_EQ(doc.links().size(), 1u);
    EXPECT_EQ(doc.links()[0].href, "/right");
    // The paragraph ends with a line break, while the inline links run together. Script and style
    // contents stay out of the text, so the "<a href=/s>" written by the script gives neither text
    // nor a link.
    EXPECT_EQ(doc.text(), "Tap\nGoReadafter");
    // The closing tag is matched in spite of its capitals and the space in "</STYLE >".
    EXPECT_EQ(doc.styleSheetText(), "p{}\n");
}

TEST(HTMLSanitizer, KeepsTheListedMarkupAndWritesItAnew) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Output is built from what was parsed, so quoting and escaping come out uniform: start=2
    // becomes start="2", and a ">" in alt becomes "&gt;". Unlisted attributes such as target, id
    // and onerror go. Script, style, iframe and object go with their contents, while font and
    // table lose their tags and keep their text. Open elements are closed at the end. With crossed
    // tags, "</b>" first closes the inner i, so "<b><i>x</b>y</i>" gives "<b><i>x</i></b>y" and
    // the late "</i>" is dropped.
    const Case cases[] = {
        {"<p>Fine <b>bold</b> <i>it</i></p><ul><li>one</li></ul>", "<p>Fine <b>bold</b> <i>it</i></p><ul><li>one</li></ul>"},
        {"<h1>T</h1><h3 class=\"x\">S</h3><ol start=2><li>a<br>b</li></ol><em>e</em><strong>s</strong>",
         "<h1>T</h1><h3 class=\"x\">S</h3><ol start=\"2\"><li>a<br>b</li></ol><em>e</em><strong>s</strong>"},
        {"<a href='http://www.zemvale.test/a?x=1&amp;b=2' title=t target=_blank id=i>ok</a>",
         "<a href=\"http://www.zemvale.test/a?x=1&amp;b=2\" title=\"t\">ok</a>"},
        {"<img src=/p.jpg alt=\"a>b\" width=10 srcset=\"/a.jpg 1x, /b.jpg 2x\" onerror=alert(1)>",
         "<img src=\"/p.jpg\" alt=\"a&gt;b\" width=\"10\" srcset=\"/a.jpg 1x, /b.jpg 2x\">"},
        {"<a href=\"mailto:desk@zemvale.test\">m</a><a href=\"#top\">t</a>",
         "<a href=\"mailto:desk@zemvale.test\">m</a><a href=\"#top\">t</a>"},
        {"<p style=\"color: red; margin-left: 4px\">x</p>", "<p style=\"color: red; margin-left: 4px\">x</p>"},
        {"<p>a<script>alert(1)</script>b</p>", "<p>ab</p>"},
        {"<p>a<SCRIPT type=x>alert('</p>')</SCRIPT >b</p>", "<p>ab</p>"},
        {"<style>p{}</style><iframe src=x>inner</iframe><object>o</object><embed src=y>z", "z"},
        {"<font color=red>kept text</font><table><tr><td>cell</td></tr></table>", "kept textcell"},
        {"3 < 4 & 5 > 2 <!-- <script>x</script> --> and <!doctype html>", "3 &lt; 4 &amp; 5 &gt; 2  and "},
        {"caf&eacute; &nbsp;&amp;&lt;b&gt;", "caf\u00E9 \u00A0&amp;&lt;b&gt;"},
        {"<p>cut <b", "<p>cut </p>"},
        {"<p>open <b>bold", "<p>open <b>bold</b></p>"},
        {"</div></p>stray<b><i>x</b>y</i>", "stray<b><i>x</i></b>y"},
        {"<script>never closed <p>text</p>", ""},
        {"<br/><hr /></br>", "<br><hr>"},
    };
    // The input is streamed with each comparison, because a failure inside the loop would not
    // otherwise say which row it came from.
    for (const auto& c : cases) EXPECT_EQ(HTMLSanitizer::sanitized(c.in), c.out) << c.in;
}

// Payloads that try to get a handler, an unsafe address or a navigation past the sanitiser.
const char* const kPayloads[] = {
    "<p title=\" onclick=location='style://5' \">Tap me</p>",
    "<a title=\" href=javascript:alert(1) \">Read</a>",
    "<img title=\" onclick=imageClick(this, 7) \" src=\"/p.jpg\" alt=Photo>",
    "<a title=\"see href=/wrong\" href=\"/right\" onclick=\"location='style://5'\">Right</a>",
    "<a href=\"javascript:alert(1)\">j1</a>",
    "<a href=\"JaVaScRiPt:alert(1)\">j2</a>",
    "<a href=\"&#106avascript:alert(1)\">j3</a>",
    "<a href=\"&#000000106;avascript:alert(1)\">j4</a>",
    "<a href=\"&#x6A;ava&#x53;cript&colon;alert(1)\">j5</a>",
    "<a href=\" &#14;&#9; java&#x09;scr&NewLine;ipt:alert(1)\">j6</a>",
    "<a href=\"java&Tab;script:alert(1)\">j7</a>",
    "<a href=javascript&colon;alert(1)>j8</a>",
    "<a/href=\"javascript:alert(1)\">j9</a>",
    "<<a href=\"javascript:alert(1)\">j10</a>",
    "<!--><a href=\"javascript:alert(1)\">j11</a>-->",
    "<a href=\"VBScript:MsgBox(1)\">v1</a>",
    "<a href=\"data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==\">d1</a>",
    "<a href=\"DaTa&#58;text/html,x\">d2</a>",
    "<img src=\"data:image/svg+xml,&lt;svg onload=alert(1)&gt;\" alt=d3>",
    "<img srcset=\"/a.jpg 1x, javascript:alert(1) 2x\" alt=s1>",
    "<img srcset=\"/a.jpg 1x,data:image/png;base64,AAAA 2x\" alt=s2>",
    "<img srcset=\"&#106;avascript:alert(1)\" alt=s3>",
    "<a href=\"style://5\">custom1</a><a href=\"image://7\">custom2</a>",
    "<p style=\"width: expression(alert(1))\">c1</p>",
    "<p style=\"background:url(javascript:alert(1))\">c2</p>",
    "<p style=\"background:u\\72l(jav\\61script:alert(1))\">c3</p>",
    "<p style=\"x:\\65 xpression(alert(1))\">c4</p>",
    "<p style=\"x:expr/**/ession(alert(1))\">c5</p>",
    "<p style=\"background:url(&#106;avascript:alert(1))\">c6</p>",
    "<p style=\"background:url('vbscript:x')\">c7</p>",
    "<p style=\"behavior:url(x.htc)\">c8</p><p style=\"-moz-binding:url(/x.xml#x)\">c9</p>",
    "<meta http-equiv=\"refresh\" content=\"0;url=javascript:alert(1)\">",
    "<META HTTP-EQUIV=refresh CONTENT=\"0; url=style://5\">",
    "<form action=\"javascript:alert(1)\"><input type=submit value=Go><button formaction=style://5>B</button></form>",
    "<applet code=\"X.class\"><param name=x value=y>Applet</applet>",
    "<svg><animate attributeName=\"href\" values=\"javascript:alert(1)\"/><a><text>svg</text></a></svg>",
    "<svg><set attributeName=\"onmouseover\" to=\"alert(1)\"/><animate href=#x attributeName=href to=\"javascript:x\"/></svg>",
    "<iframe src=\"javascript:alert(1)\"></iframe><object data=\"javascript:x\"></object><embed src=\"javascript:x\">",
    "<scr<script>ipt>alert(1)</script>",
    "<a href=\"/ok\" onclick=\"x()\" ONMOUSEOVER=y onfocus = z>ok</a>",
    "<img src=x onerror=alert(1)//>",
    "<body onload=alert(1)><div onmouseover=\"location='image://3'\">d</div>",
    "<base href=\"javascript:/\"><link rel=stylesheet href=\"javascript:x\">",
    "<a href=\"http://x.test/\" style=\"position:fixed;top:0\" onclick=\"location='style://9'\">fixed</a>",
};

// What no sanitised payload may hold, read independently of the sanitiser's own judgement.
void expectNothingUnsafe(const std::string& html, const std::string& payload) {
    // Works on tokens rather than on the raw string, so words such as "javascript:" in plain text
    // or in a title do not count; they matter only as a tag name or in an attribute that is acted
    // on.
    os::HTMLTokenizer tokenizer(html);
    os::HTMLToken token;
    while (tokenizer.next(token)) {
        // Attributes are looked at on start tags only; text, comments and end tags are passed
        // over.
        if (token.kind != os::HTMLToken::Kind::StartTag) continue;
        for (const char* banned : {"script", "style", "iframe", "object", "embed", "applet", "form", "input", "button",
                                   "meta", "svg", "animate", "set", "base", "link", "body", "param"})
            EXPECT_NE(token.name, banned) << payload << " gave " << html;
        for (const auto& a : token.attributes) {
            // rfind with position 0 can match at the start only, so the result is 0 exactly when
            // the name begins with "on". This covers handler names without a list of them.
            EXPECT_NE(a.name.rfind("on", 0), 0u) << payload << " gave " << html;
            // Spaces and control characters are dropped before the comparison, since browsers
            // ignore tabs and line breaks within a scheme. "java", a tab and "script:" compares as
            // "javascript:".
            std::string compact;
            for (char c : a.value)
                if (static_cast<unsigned char>(c) > 0x20) compact += c;
            // Schemes are matched without regard to case, so the value is lowered once here and
            // compared with lower-case names below.
            compact = lowerCopy(compact);
            for (const char* scheme : {"javascript:", "vbscript:", "data:", "style:", "image:"}) {
                // In a single address a scheme counts only at the start, so a path or query that
                // merely contains "data:" is allowed.
                if (a.name == "href" || a.name == "src") { EXPECT_NE(compact.rfind(scheme, 0), 0u) << payload << " gave " << html; }
                // A srcset lists several addresses and a style may hold one in the middle of a
                // declaration, so here the scheme may not occur at any position.
                if (a.name == "srcset" || a.name == "style") {
                    EXPECT_EQ(compact.find(scheme), std::string::npos) << payload << " gave " << html;
                }
            }
            // A backslash is banned outright because CSS escapes can spell a word without showing
            // it, as "u\72l(" does for "url(". As white space is already gone, a split word is
            // found as well.
            if (a.name == "style") {
                for (const char* banned : {"\\", "expression", "url(", "binding"})
                    EXPECT_EQ(compact.find(banned), std::string::npos) << payload << " gave " << html;
            }
        }
    }
}

// Two properties are checked for each payload: the output holds nothing from the banned lists, and
// it is a fixed point of the sanitiser.
TEST(HTMLSanitizer, PayloadsKeepNoHandlerNoUnsafeAddressAndSanitisingTwiceChangesNothing) {
    for (const char* payload : kPayloads) {
        std::string clean = HTMLSanitizer::sanitized(payload);
        expectNothingUnsafe(clean, payload);
        // A second pass must return the same bytes. Escaping an already escaped "&amp;" again, or
        // markup that only takes shape once something around it has been removed, would show up
        // here.
        EXPECT_EQ(HTMLSanitizer::sanitized(clean), clean) << payload;
    }
    // What stays of the quoted-attribute payloads: their text and their own safe attributes.
    EXPECT_EQ(HTMLSanitizer::sanitized(kPayloads[0]), "<p title=\" onclick=location='style://5' \">Tap me</p>");
    // Payloads are picked by position, so the entries at 0 and 3 must keep their places in the
    // table. Here the onclick is gone, while the title still holds its "href=/wrong" as mere text.
    EXPECT_EQ(HTMLSanitizer::sanitized(kPayloads[3]), "<a title=\"see href=/wrong\" href=\"/right\">Right</a>");
}

// Stands in the web view's way: it notes each request it is asked about and refuses it, so a test
// can read what would have been loaded without leaving the page.
class RecordingDelegate : public os::WebViewDelegate {
public:
    // Address and navigation type in the order asked. A request without a URL is kept as an empty
    // string, so it still counts as a navigation and fails the scheme check in the test below.
    std::vector<std::pair<std::string, os::WebViewNavigationType>> asked;
    bool webViewShouldStartLoadWithRequest(os::WebView&, const os::URLRequest& r, os::WebViewNavigationType t) override {
        asked.emplace_back(r.url() ? r.url()->absoluteString() : std::string(), t);
        return false;  // nothing leaves the page
    }
};

// A single web view and a single delegate serve all payloads, so each round has to clear the
// record and load its own page before it checks anything.
TEST(HTMLSanitizer, PayloadsInARealWebViewNavigateOnlyOnAClickAndOnlyToWebAddresses) {
    auto window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
    auto web = os::make<os::WebView>(os::Rect(0, 0, 320, 480));
    window->addSubview(web);
    auto delegate = std::make_shared<RecordingDelegate>();
    web->setDelegate(delegate);
    // The page's own functions, as the research pages describe them: each would navigate.
    web->setScriptFunction("imageClick", [](const std::vector<std::string>&) { return std::string("image://7"); });
    web->setScriptFunction("alert", [](const std::vector<std::string>&) { return std::string("javascript:alert(1)"); });
    // Gives relative links something to resolve against: "/right" turns into an address on this
    // host and so meets the http check at the end of the round.
    auto base = os::URL::URLWithString("http://www.zemvale.test/review/");
    for (const char* payload : kPayloads) {
        // The sanitised payload sits inside a page with a style element of its own, much as a
        // service's field is placed in a template. Only the payload goes through the sanitiser,
        // not the frame around it.
        std::string page = "<html><style>p{margin:0}</style><body><div class='review'>" +
                           HTMLSanitizer::sanitized(payload) + "</div></body></html>";
        delegate->asked.clear();
        // Let the page in: the recording delegate refuses everything else.
        web->setDelegate(nullptr);
        web->loadHTMLStringBaseURL(page, base);
        // The wait comes before the delegate is put back, so that no part of the page's own load
        // is still pending when the refusals begin.
        os::testing::waitForIdle();
        web->setDelegate(delegate);
        EXPECT_TRUE(delegate->asked.empty()) << payload;
        const auto& doc = web->document();
        EXPECT_TRUE(doc.clickables().empty()) << payload;
        EXPECT_TRUE(doc.formActions().empty()) << payload;
        // Tapping by index must find nothing at 0 to 3, which agrees with the empty list of
        // clickables above.
        for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(web->tapElementAtIndex(i)) << payload;
        EXPECT_TRUE(delegate->asked.empty()) << payload << ": a navigation without a click";
        // From here on requests are expected, because each link left in the page is clicked. The
        // delegate refuses them all, so the page stays in place while its links are walked.
        for (const auto& link : doc.links()) web->clickLink(link.href);
        // Checks whatever the clicks produced. A payload that kept no link leaves the record empty
        // and passes without entering the loop.
        for (const auto& [url, type] : delegate->asked) {
            EXPECT_EQ(type, os::WebViewNavigationType::LinkClicked) << payload;
            EXPECT_TRUE(url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("mailto:", 0) == 0)
                << payload << " navigates to " << url;
        }
    }
    os::testing::waitForIdle();
}

TEST(HTMLSanitizer, AnOversizedFieldIsCutAtACharacterWithALogLine) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it must be taken out again before that vector goes.
    os::setLogSink([&](os::LogLevel, const std::string& line) { lines.push_back(line); });
    std::string small = "<p>short</p>";
    // A field below the limit comes back the same and logs nothing; the empty list of lines is
    // checked before the big field adds one.
    EXPECT_EQ(HTMLSanitizer::sanitizedField(small, "Review"), small);
    EXPECT_TRUE(lines.empty());
    // "é" is two bytes: the limit falls inside one at an odd offset.
    std::string big = "<p>x";
    while (big.size() < HTMLSanitizer::kFieldLimit + 100) big += "\u00E9";
    std::string clean = HTMLSanitizer::sanitizedField(big, "Review");
    // Removed before the first ASSERT, which could leave the test early with the sink still
    // pointing at the local vector.
    os::setLogSink(nullptr);
    // The four bytes on top of the limit are the "</p>" that closes the paragraph left open by the
    // cut.
    EXPECT_LE(clean.size(), HTMLSanitizer::kFieldLimit + 4);
    // The last six bytes are one whole two-byte "é" and the four of "</p>". Half a character left
    // by the cut would break this match.
    EXPECT_EQ(clean.substr(clean.size() - 6), "\u00E9</p>");
    ASSERT_EQ(lines.size(), 1u);
    // The line names the field and gives its size before the cut, not what was kept.
    EXPECT_NE(lines[0].find("Review: " + std::to_string(big.size()) + " bytes of HTML, cut"), std::string::npos);
}

}  // namespace
