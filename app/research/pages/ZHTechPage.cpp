/*
 * Shows the technologies of a style as a column of tabs beside a web view that describes the
 * selected one. registerScene and registerNibs supply the builders for the screen and for one tab;
 * viewDidLoad then loads a tab per technology and picks the starting one. selectedIndex_ is the
 * shared state: setSelectedIndex writes it, and html and trackScreen read it through selectedTech.
 * It counts positions in the style's technology list, which must match the order of the tabs in
 * their column. A tap finds the tab's technology in that list and goes through the same setter.
 */
#include "app/research/pages/ZHTechPage.h"

#include <algorithm>
#include <cctype>

#include "app/finder/model/ZHArticle.h"
#include "app/finder/model/ZHStyle.h"
#include "app/finder/model/ZHTech.h"
#include "app/research/ZHResearchInterface.h"
#include "app/research/detail/ZHStyleController.h"
#include "app/research/detail/ZHWebView.h"
#include "app/research/pages/ZHPageHTML.h"
#include "app/research/pages/ZHPageScenes.h"
#include "app/research/pages/ZHTechTab.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/media/ZCVideoAsset.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/HTMLSanitizer.h"
#include "os/ui/Nib.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"

void ZHTechPage::buildView() {
    auto root = makeRootView(os::Rect(0, 0, zhresearch::kPageWidth, zhresearch::kPageHeight));
    root->setBackgroundColor(os::Color::white());
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    // The tab column stays 240 wide and the web view starts at 250, which leaves a gap of 10; on
    // resizing, the web view takes up the extra width.
    auto tabs = os::make<os::View>(os::Rect(0, 0, 240, zhresearch::kPageHeight));
    tabs->setAutoresizingMask(os::AutoresizingFlexibleHeight);
    root->addSubview(tabs);
    // The page holds the column weakly, so it lives on only because root holds it as a subview.
    tabsView_ = tabs;
    auto web = os::make<ZHWebView>(os::Rect(250, 0, zhresearch::kPageWidth - 250, zhresearch::kPageHeight));
    web->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    web->setAccessibilityLabel("Technology");
    root->addSubview(web);
    setWebView(web);
    setView(root);
}

void ZHTechPage::registerScene(const std::string& storyboard) {
    zcscene::registerCodeScene<ZHTechPage>(
        storyboard, "Technology", [](ZHTechPage& screen, const os::Rect&) { screen.buildView(); });
}

void ZHTechPage::registerNibs() {
    // Runs for every tab that is loaded. The owner is the page, which receives the tab through its
    // nibTechTab slot; the height of 56 given here is what viewDidLoad stacks the tabs by.
    os::Nib::registerNib(ZHTechTab::kNibName, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        auto tab = os::make<ZHTechTab>(os::Rect(0, 0, 240, 56));
        tab->setUp();
        if (auto page = os::cast<ZHTechPage>(owner)) page->setNibTechTab(tab);
        return {tab};
    });
}

void ZHTechPage::viewDidLoad() {
    ZHStylePageController::viewDidLoad();
    auto tabs = tabsView();
    auto me = self<ZHTechPage>();
    // The tap handlers hold the page and the tab weakly. A tab keeps its recognizer and the
    // recognizer its handler, so a strong reference to the tab would be a cycle that never frees
    // it.
    os::Weak<ZHTechPage> weak = me;
    double y = 0;
    if (tabs && style())
        for (const auto& tech : style()->technologies()) {
            // The page passes itself as owner so that the nib builder can fill its slot; the two
            // lambdas let the loader read that slot and empty it for the next tab.
            auto tab = zhresearch::loadNibTopView<ZHTechTab>(ZHTechTab::kNibName, me, [&] { return nibTechTab(); },
                                                           [&] { setNibTechTab(nullptr); });
            // Stopping here rather than skipping one technology keeps subview i equal to
            // technology i, which setSelectedIndex relies on.
            if (!tab) break;
            tab->setTech(tech);
            tab->setFrame(os::Rect(0, y, tabs->bounds().size.width, tab->frame().size.height));
            os::Weak<ZHTechTab> weakTab = tab;
            tab->addGestureRecognizer(os::make<os::TapGestureRecognizer>(
                [weak, weakTab](const os::Ref<os::GestureRecognizer>&) {
                    auto s = weak.lock();
                    auto t = weakTab.lock();
                    if (s && t) s->techTabTapped(t);
                },
                this));
            tabs->addSubview(tab);
            // The next tab starts where this one ends: with tabs 56 high the tops are 0, 56, 112.
            y = tab->frame().origin.y + tab->frame().size.height;
        }
    // A start index from the style's screen wins over the stored one. Without either, or with a
    // negative number, the first technology is selected.
    std::optional<long> start;
    if (auto screen = styleController()) start = screen->startIndex();
    if (!start)
        if (auto stored = os::UserDefaults::standardUserDefaults()->objectForKey(kLastTechKey); stored && stored->integer())
            start = static_cast<long>(*stored->integer());
    setSelectedIndex(start && *start >= 0 ? static_cast<std::size_t>(*start) : 0);
}

os::Ref<ZHTech> ZHTechPage::selectedTech() const {
    // The stored index is kept under one key for all styles, so it can lie past the end of a
    // shorter list. The result is then null, which html answers with an empty body and trackScreen
    // by leaving out the content parameter.
    if (!style() || selectedIndex_ >= style()->technologies().size()) return nullptr;
    return style()->technologies()[selectedIndex_];
}

// Stores the choice for the next visit even when there is no tab column yet, then sets the
// highlight by position among the column's subviews. Any other view put into the column before or
// between the tabs would shift the highlight.
void ZHTechPage::setSelectedIndex(std::size_t index) {
    selectedIndex_ = index;
    os::UserDefaults::standardUserDefaults()->setObjectForKey(os::Value(static_cast<std::int64_t>(index)), kLastTechKey);
    auto tabs = tabsView();
    if (!tabs) return;
    const auto& subviews = tabs->subviews();
    for (std::size_t i = 0; i < subviews.size(); ++i)
        if (auto tab = os::cast<ZHTechTab>(subviews[i])) tab->setHighlighted(i == index);
    // The highlights are already changed at this point, so the transition gets no change block of
    // its own.
    os::ViewAnimation::transitionWithView(tabs, 0.3, os::ViewAnimationOptionTransitionCrossDissolve, {});
}

void ZHTechPage::techTabTapped(const os::Ref<ZHTechTab>& tab) {
    if (!tab || !style()) return;
    const auto& techs = style()->technologies();
    // Compares references, not names, so two technologies with the same name stay distinct. A tab
    // whose technology is not in the style's list is ignored.
    auto it = std::find(techs.begin(), techs.end(), tab->tech());
    if (it == techs.end()) return;
    // The index has to change first, because trackScreen takes its content from selectedTech.
    setSelectedIndex(static_cast<std::size_t>(it - techs.begin()));
    setWebViewHidden(true);
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(pageNameForTracking()), ZCTrackingName("user_selection"), style()->trackedStyle(), nullptr,
        std::nullopt));
    trackScreen();
}

std::optional<std::string> ZHTechPage::html() {
    auto view = viewIfLoaded();
    auto window = view ? view->window() : nullptr;
    auto root = window ? window->rootViewController() : nullptr;
    // Before the view is in a window there is no root controller to ask, so the general current
    // orientation stands in. The result becomes the body's class, by which the stylesheet can tell
    // the two layouts apart.
    auto o = root ? root->interfaceOrientation() : os::ViewController::currentOrientation();
    bool portrait = o == os::InterfaceOrientation::Portrait || o == os::InterfaceOrientation::PortraitUpsideDown;
    std::string out = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><html><head><style type='text/css'>" +
                      zhhtml::bundleText("tech", "css", "Error loading css") + "</style><title></title></head><body class='" +
                      (portrait ? "portrait" : "landscape") + "'>";
    auto tech = selectedTech();
    if (!tech) return out + "</body></html>";
    // The description is the service's markup, made inert; the list captions are headings.
    out += "<h1>" + zhhtml::escape(tech->name()) + "</h1><p>" + os::HTMLSanitizer::sanitizedField(tech->longDescription().value_or(""), "Technology page") +
           "</p>";
    if (tech->availability() != 1) {
        out += "<h2>" + zhhtml::escape(tech->availabilityText()) + "</h2><ul>";
        // Each line is copied, so raising its first letter leaves the model's text as it was.
        // Empty lines are skipped before line[0] is touched, and the cast to unsigned char is
        // needed because toupper is undefined for negative values.
        for (std::string line : tech->features()) {
            if (line.empty()) continue;
            line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
            out += "<li>" + zhhtml::escape(line) + "</li>";
        }
        out += "</ul>";
    }
    if (!tech->availableOnStyles().empty()) {
        out += "<h2>Available on models</h2><ul class='button'>";
        for (const auto& s : tech->availableOnStyles())
            if (s && s->styleId())
                out += "<li onclick=\"javascript:window.location='style://" + std::to_string(*s->styleId()) + "';\">" +
                       zhhtml::escape(s->name()) + "</li>";
        out += "</ul>";
    }
    if (!tech->articles().empty()) {
        out += "<h2>Related Articles</h2><ul class='button'>";
        for (const auto& a : tech->articles())
            if (a)
                out += "<li onclick=\"javascript:window.location='article://" + zhhtml::escape(a->path()) + "';\">" +
                       zhhtml::escape(a->title()) + "</li>";
        out += "</ul>";
    }
    // Only videos with a web address are listed; without any the heading is left out too.
    std::string videos;
    for (const auto& v : tech->videoAssets()) {
        std::string address = v ? zhhtml::webAddress(v->videoUrl()) : std::string();
        if (!address.empty())
            videos += "<li><embed id='yt' src='" + address + "' type='application/x-shockwave-flash' width='190'></embed></li>";
    }
    if (!videos.empty()) out += "<h2>Related Videos</h2><ul class='video'>" + videos + "</ul>";
    return out + "</body></html>";
}

void ZHTechPage::viewDidAppear(bool animated) {
    ZHStylePageController::viewDidAppear(animated);
    trackScreen();
}

void ZHTechPage::trackScreen() {
    // Once the flag is set, further calls send nothing until it is cleared.
    if (isPageTracked()) return;
    std::optional<os::Dictionary> params;
    if (auto tech = selectedTech()) {
        std::string content = tech->name().value_or("");
        // The name is turned into a tracking value: "Lane Assist" becomes "lane_assist".
        std::transform(content.begin(), content.end(), content.begin(), [](unsigned char c) { return std::tolower(c); });
        std::replace(content.begin(), content.end(), ' ', '_');
        params = os::Dictionary{{"content", os::Value(content)}};
    }
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(pageNameForTracking()), ZCTrackingName("page_enter"), style() ? style()->trackedStyle() : nullptr,
        nullptr, params));
    setIsPageTracked(true);
}

std::string ZHTechPage::pageNameForTracking() const {
    // Publication state 0 gives "new_model_mydp_tech"; any other state, and a page without a
    // style, gives the "used" name.
    return std::string(style() && style()->publicationState() == 0 ? "new" : "used") + "_model_mydp_tech";
}
