/*
 * Turns the style's editorial review into one HTML string and sizes the web view that shows it.
 * html writes the head with the bundled script and style sheet, then either a short page saying
 * there is no review or the summary followed by the sections that have text. Review texts are
 * markup and pass through the sanitizer, while photo addresses are escaped as attribute values.
 * reload fits the web view's height before the base class reloads the page.
 */
#include "app/research/pages/ZHReviewPage.h"

#include <cmath>

#include "app/finder/model/ZHStyle.h"
#include "app/research/pages/ZHPageScenes.h"
#include "app/research/pages/ZHPageHTML.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/reviews/ZVReview.h"
#include "os/net/URL.h"
#include "os/ui/HTMLSanitizer.h"
#include "os/ui/WebView.h"
#include "os/ui/Window.h"

namespace {

// An unset text and an empty one count the same, so neither leaves a heading with nothing under
// it.
bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

// Until the view is in a window with a root controller, the global current orientation is used.
// Both upright orientations give "portrait", and any other value gives "landscape".
std::string ZHReviewPage::bodyClass() const {
    auto view = viewIfLoaded();
    auto window = view ? view->window() : nullptr;
    auto root = window ? window->rootViewController() : nullptr;
    auto o = root ? root->interfaceOrientation() : os::ViewController::currentOrientation();
    return o == os::InterfaceOrientation::Portrait || o == os::InterfaceOrientation::PortraitUpsideDown ? "portrait"
                                                                                                        : "landscape";
}

std::optional<std::string> ZHReviewPage::html() {
    std::string out = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><html><head><script>" +
                      zhhtml::bundleText("offset", "js", "Error loading offset.js") +
                      "</script><style type='text/css'>" + zhhtml::bundleText("review", "css", "Error loading css") +
                      "</style><title></title></head><body class='" + bodyClass() + "'>";
    auto s = style();
    auto review = s ? s->review() : nullptr;
    auto images = ZCImageRepository::sharedInstance();
    // Covers a missing style as well as a style without a review, so the code after this block can
    // use s and review unchecked.
    if (!review) {
        std::string path = s ? s->photoURLPath().value_or("") : std::string();
        out += "<div class='body'><div class='review-info'><div class='verticalDivider'><img onclick='javascript:imageClick(this, "
               "0);' class='ipad-img' src='" +
               zhhtml::escape(images->imageBaseURL().value_or("") + path) +
               "'/><div class='review-summary'><div class='horizontalDivider'></div><div class='horizontalDivider'></div>"
               "</div></div/></div><h1>Zemvale does not yet have a review for this vehicle</h1></div></body></html>";
        return out;
    }
    // Stays empty when the style has no photo path or no address can be made for the 350 x 231
    // size.
    std::string photo;
    if (s->photoURLPath())
        if (auto url = images->urlForPathSize(*s->photoURLPath(), os::Size{350, 231})) photo = url->absoluteString();
    // An unset text becomes "" before sanitizing, so the summary below can use it for fields that
    // may be missing.
    auto fragment = [](const std::optional<std::string>& text) {
        return os::HTMLSanitizer::sanitizedField(text.value_or(""), "Review page");
    };
    out += "<div class='body'><div class='review-info'><div class='verticalDivider'><img onclick='javascript:imageClick(this, "
           "0);' class='ipad-img' src='" +
           zhhtml::escape(photo) +
           "'/><div class='review-summary'><div class='horizontalDivider'></div><h1 class='title-wzvs'>What Zemvale Says</h1>" +
           fragment(review->whatZemvaleSays()) + "<h1 class='title-pros'>PROS</h1>" + fragment(review->pros()) +
           "<h1 class='title-cons'>CONS</h1>" + fragment(review->cons()) +
           "<div class='horizontalDivider'></div></div></div/></div>";
    if (present(review->whatsNew()))
        out += "<h1>What's New for " + (s->year() ? std::to_string(*s->year()) : std::string()) + "?</h1>" +
               fragment(review->whatsNew());
    // Holds pointers to the review's own texts to avoid copying them; review keeps them alive
    // through the loop. The order here is the order on the page.
    const std::pair<const char*, const std::optional<std::string>*> sections[] = {
        {"Introduction", &review->introduction()},
        {"Body Styles, Trim Levels, and Options", &review->body()},
        {"Powertrains and Performance", &review->powerTrain()},
        {"Safety", &review->safety()},
        {"Interior Design and Special Features", &review->interior()},
        {"Driving Impressions", &review->driving()}};
    for (const auto& [heading, text] : sections)
        if (present(*text)) out += std::string("<h1>") + heading + "</h1>" + fragment(*text);
    out += "</div></body></html>";
    return out;
}

void ZHReviewPage::reload() {
    auto web = webView();
    auto view = viewIfLoaded();
    if (web && view) {
        os::Rect f = web->frame();
        // Rounds the height down to a multiple of 26: a 790-point page gives 30 * 26 = 780. It is
        // worked out from the page view and not from the web view's last height, so repeated
        // reloads do not shrink it.
        f.size.height = std::floor(view->bounds().size.height / 26) * 26;
        web->setFrame(f);
    }
    ZHStylePageController::reload();
}

void ZHReviewPage::viewDidAppear(bool animated) {
    ZHStylePageController::viewDidAppear(animated);
    trackScreen();
}

std::string ZHReviewPage::pageNameForTracking() const {
    // Without a style the name starts with "new", whereas the photos and specs pages fall back to
    // "used".
    return std::string(style() && style()->publicationState() != 0 ? "used" : "new") + "_model_mydp_review_full";
}

void ZHReviewPage::trackScreen() {
    // Tested here too, so that the content view below is logged only when the page has not been
    // tracked yet.
    if (isPageTracked()) return;
    ZHStylePageController::trackScreen();
    logStyleContentView("Editorial Review", "editorialPage_iPad");
}

void ZHReviewPage::registerScene(const std::string& storyboard) {
    // Asks for no segment strip, so the web view takes the full 728 x 790 page.
    zhresearch::registerWebPageScene<ZHReviewPage>(storyboard, "Zemvale Review", false);
}
