/*
 * Builds the editorial review screen in code and fills it from the vehicle's reviews. Each
 * appearance runs syncUI, which sets the name and photo, then either draws the editorial the
 * vehicle already holds or asks the repository for it and draws when the callback comes. Both
 * paths end in configureReviews, which joins the section texts into one HTML page for the web
 * view, shows or hides the empty message and colours the grade box. The vehicle has to be set
 * before the screen appears, since syncUI does nothing without one.
 */
#include "app/reviews/screens/ZVEditorialReviewController.h"

#include "app/core/StringHTML.h"
#include "app/reviews/ZVReviewsRepository.h"
#include "app/reviews/screens/ZVReviewText.h"
#include "app/selection/ZCImageViewLoading.h"
#include "app/selection/ZVTrackedVehicleAdapter.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "app/vehicles/reviews/ZVReviews.h"
#include "app/widgets/activity/ZCSpinner.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/gfx/Font.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/HTMLSanitizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/WebView.h"

namespace {

// The scene's grade-box colour, kept for grades outside the table.
const os::Color kSceneGradeColour = os::Color::fromRGB255(120, 124, 128);

}  // namespace

void ZVEditorialReviewController::registerScene() {
    zcscene::registerCodeScene<ZVEditorialReviewController>(
        kStoryboard, kSceneIdentifier, [](ZVEditorialReviewController& screen, const os::Rect&) { screen.buildView(); });
}

void ZVEditorialReviewController::buildView() {
    auto bounds = os::Device::currentDevice()->screenBounds();
    double W = bounds.size.width, H = bounds.size.height - 64;
    auto root = makeRootView(os::Rect(0, 0, W, H));
    root->setBackgroundColor(os::Color::white());
    setView(root);

    auto name = os::make<os::Label>(os::Rect(14, 10, W - 28, 24));
    name->setFont(os::Font::boldSystemFont(17));
    name->setTextColor(os::Color::fromHex(0x333333));
    name->setLineBreakMode(os::LineBreakMode::TruncateTail);
    name->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(name);

    // On a screen 320 wide the photo gets 320 - 16 - 92 - 12 = 200 and spans x 8 to 208. The grade
    // box starts at 320 - 14 - 92 = 214, so the two stay 6 apart at any width.
    const double boxSide = 92;
    auto photo = os::make<os::ImageView>(os::Rect(8, 40, W - 16 - boxSide - 12, 185));
    photo->setContentMode(os::ContentMode::ScaleAspectFit);
    photo->setAccessibilityLabel("Vehicle Photo");
    root->addSubview(photo);

    auto box = os::make<os::View>(os::Rect(W - 14 - boxSide, 70, boxSide, boxSide));
    box->setBackgroundColor(kSceneGradeColour);
    box->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    auto grade = os::make<os::Label>(os::Rect(0, 8, boxSide, 52));
    grade->setFont(os::Font::boldSystemFont(40));
    grade->setTextColor(os::Color::white());
    grade->setTextAlignment(os::TextAlignment::Center);
    grade->setAccessibilityLabel("Zemvale Grade");
    auto caption = os::make<os::Label>(os::Rect(4, 60, boxSide - 8, 26));
    caption->setFont(os::Font::boldSystemFont(10));
    caption->setTextColor(os::Color::white());
    caption->setTextAlignment(os::TextAlignment::Center);
    caption->setNumberOfLines(2);
    caption->setText("ZEMVALE GRADE");
    box->addSubview(grade);
    box->addSubview(caption);
    root->addSubview(box);

    auto empty = zclabel::message(os::Rect(20, kContentTop + 20, W - 40, 44),
                                  "No Zemvale review is available for this vehicle yet.", 14, 0x666666, 2,
                                  os::AutoresizingFlexibleWidth);
    root->addSubview(empty);

    // The page scrolls over the header: its content starts below the photo and grade.
    auto web = os::make<os::WebView>(os::Rect(0, 0, W, H));
    web->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    // The web view covers the whole root and lies above the photo, the grade box and the empty
    // message, so its background has to be clear for them to be seen.
    web->setBackgroundColor(os::Color::clear());
    web->scrollView()->setAccessibilityLabel("Editorial Review");
    root->addSubview(web);

    auto spinner = zcspinner::add(*root, os::Point{W / 2, kContentTop + 40});

    // These members are weak references. Each view is already in root's tree, which keeps it alive
    // once the locals go out of scope, so a view left out of the tree would lock to null later.
    vehicleModelName_ = name;
    vehicleView_ = photo;
    gradeBox_ = box;
    gradeLabel_ = grade;
    gradeDetailLabel_ = caption;
    noContentLabel_ = empty;
    webView_ = web;
    activityIndicator_ = spinner;
}

void ZVEditorialReviewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    if (auto web = webView()) {
        auto scroll = web->scrollView();
        scroll->setScrollIndicatorInsets(os::EdgeInsets{0, 0, kBottomInset, 0});
        // The photo ends at 40 + 185 = 225, so a top inset of 235 starts the page 10 below it. A
        // change to the photo's frame needs kContentTop changed with it.
        scroll->setContentInset(os::EdgeInsets{kContentTop, 0, kBottomInset, 0});
        // The inset only allows scrolling above the content's origin. The offset of -235 is what
        // puts the start of the page at the lower edge of that space.
        scroll->setContentOffset({0, -kContentTop});
        // This shared pointer shares the controller's own reference count but points at its
        // ScrollViewDelegate base. Making a new one from the bare pointer would start a second
        // count for the same object.
        scroll->setDelegate(std::shared_ptr<os::ScrollViewDelegate>(self<ZVEditorialReviewController>(),
                                                                     static_cast<os::ScrollViewDelegate*>(this)));
        scroll->setDecelerationRate(os::ScrollView::kDecelerationRateNormal);
    }
    if (auto box = gradeBox()) {
        box->layer()->setCornerRadius(5);
        box->layer()->setMasksToBounds(true);
    }
}

// Syncs at every appearance, so an editorial that an earlier load did not bring is asked for again
// when the screen comes back.
void ZVEditorialReviewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    syncUI();
}

void ZVEditorialReviewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    trackScreen();
}

// Does nothing without a vehicle. That check also covers loadEditorialReviews, which hands
// vehicle_ to the repository without testing it.
void ZVEditorialReviewController::syncUI() {
    if (!vehicle_) return;
    if (auto l = vehicleModelName()) l->setText(vehicle_->name());
    if (auto photo = vehicleView()) {
        const auto& media = vehicle_->photo();
        ZCImageViewLoading::showImageInView(*ZCImageRepository::sharedInstance(),
                                            media ? media->mediumPath() : std::nullopt, photo,
                                            self<ZVEditorialReviewController>());
    }
    auto reviews = vehicle_->reviews();
    if (reviews && reviews->hasEditorial()) configureReviews();
    else loadEditorialReviews();
}

// The callback carries no result. configureReviews reads what the vehicle holds by then, so a load
// that brought no editorial ends with the empty message in view.
void ZVEditorialReviewController::loadEditorialReviews() {
    if (auto web = webView()) web->setHidden(true);
    if (auto spinner = activityIndicator()) spinner->startAnimating();
    // Held weakly so that the pending request does not keep a closed screen alive; if the screen
    // is gone when the reply comes, the callback returns at once.
    os::Weak<ZVEditorialReviewController> weak = self<ZVEditorialReviewController>();
    ZVReviewsRepository::sharedInstance()->loadEditorialReviewForVehicleWithCallbackAndCancellationKey(
        vehicle_,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            if (auto spinner = self->activityIndicator()) spinner->stopAnimating();
            // The new page is handed over before the web view is unhidden, so the view is not
            // brought back while still set to its earlier content.
            self->configureReviews();
            if (auto web = self->webView()) web->setHidden(false);
        },
        self<os::Object>());
}

// Draws the editorial the vehicle holds now, and can be called again after a load because the
// message, page and grade text are set afresh each time. The message follows the joined text, not
// just the editorial's presence.
void ZVEditorialReviewController::configureReviews() {
    auto reviews = vehicle_ ? vehicle_->reviews() : nullptr;
    auto editorial = reviews ? reviews->editorial() : nullptr;
    // The message shows only while there is no review to read (none, or one without any section
    // text), also after an earlier failed load.
    std::string summary = editorialContentSummary();
    if (auto l = noContentLabel()) l->setHidden(editorial != nullptr && !summary.empty());
    // An empty summary is loaded too: the styled page without sections replaces whatever was there
    // before. With no base URL, relative addresses in the texts have nothing to resolve against.
    if (auto web = webView()) web->loadHTMLStringBaseURL(applyEditorialStylingToString(summary), nullptr);
    std::optional<std::string> grade = editorial ? editorial->editorialGrade() : std::nullopt;
    if (auto l = gradeLabel()) l->setText(grade.value_or(""));
    auto box = gradeBox();
    if (box) box->setHidden(!grade);
    if (!grade || !box) return;
    // Stays empty when no letter matches. A grade such as "A+" equals none of them, so its text is
    // shown but the colours are left as they are.
    std::optional<os::Color> colour;
    // Set for "C" alone, whose light yellow box would make white text hard to read; both labels in
    // the box then turn dark grey.
    bool darkText = false;
    if (*grade == "A") colour = os::Color::fromRGB255(61, 166, 0);
    else if (*grade == "B") colour = os::Color::fromRGB255(160, 199, 65);
    else if (*grade == "C") colour = os::Color::fromRGB255(255, 212, 80), darkText = true;
    else if (*grade == "D" || *grade == "F") colour = os::Color::fromRGB255(204, 68, 70);
    if (!colour) return;
    box->setBackgroundColor(*colour);
    if (darkText) {
        auto grey = os::Color::fromRGB255(85, 85, 85);
        if (auto l = gradeLabel()) l->setTextColor(grey);
        if (auto l = gradeDetailLabel()) l->setTextColor(grey);
    }
}

// Joins the sections in the order of the calls below, which is their order on the page. The result
// is "" when no section has text, and configureReviews relies on that to show the empty message.
std::string ZVEditorialReviewController::editorialContentSummary() const {
    auto reviews = vehicle_ ? vehicle_->reviews() : nullptr;
    auto e = reviews ? reviews->editorial() : nullptr;
    // Reads one section through a pointer to its getter. Without an editorial it gives nullopt,
    // which the paragraph helper skips, so the calls below need no check of their own.
    auto field = [&e](const ZVReview::Text& (ZVReview::*get)() const) -> std::optional<std::string> {
        return e ? ((*e).*get)() : std::nullopt;
    };
    std::string html;
    addParagraphWithTitleToStyledHtml(field(&ZVReview::whatZemvaleSays), "", html);
    addParagraphWithTitleToStyledHtml(field(&ZVReview::pros), "Pros", html);
    addParagraphWithTitleToStyledHtml(field(&ZVReview::cons), "Cons", html);
    addParagraphWithTitleToStyledHtml(field(&ZVReview::whatsNew), "What's New For " + vehicle_->year().value_or(""), html);
    addParagraphWithTitleToStyledHtml(field(&ZVReview::introduction), "Introduction", html);
    addParagraphWithTitleToStyledHtml(field(&ZVReview::body), "Body Styles, Trim Levels, and Options", html);
    addParagraphWithTitleToStyledHtml(field(&ZVReview::powerTrain), "Powertrains and Performance", html);
    addParagraphWithTitleToStyledHtml(field(&ZVReview::safety), "Safety", html);
    addParagraphWithTitleToStyledHtml(field(&ZVReview::interior), "Interior Design and Special Features", html);
    addParagraphWithTitleToStyledHtml(field(&ZVReview::driving), "Driving Impressions", html);
    return html;
}

// An absent or empty text adds neither heading nor paragraph, so missing sections leave no trace.
// A text of blanks counts as text. An empty title still adds an empty h3 heading, as for the first
// section.
void ZVEditorialReviewController::addParagraphWithTitleToStyledHtml(const std::optional<std::string>& text,
                                                                   const std::string& title, std::string& html) {
    if (!text || text->empty()) return;
    html += "<h3>" + stringByEscapingHTML(title) + "</h3><p>" + os::HTMLSanitizer::sanitizedField(*text, "Editorial review section \"" + title + "\"") + "</p>";
}

// Inserts the body as it is, so callers must pass finished HTML with its texts already sanitized.
// The result is never empty, which is why emptiness is tested on the summary before it is styled.
std::string ZVEditorialReviewController::applyEditorialStylingToString(const std::string& body) {
    // The first piece is made a std::string because two plain character pointers cannot be joined
    // with +.
    return std::string("<html><style type=\"text/css\">") + kStyleSheet + "</style><body>" + body + "</body></html>";
}

// Arrives through the delegate set in viewDidLoad when the reader starts to drag the page, and
// passes this screen along as the notification's object.
void ZVEditorialReviewController::scrollViewWillBeginDragging(os::ScrollView&) {
    os::NotificationCenter::defaultCenter()->post("ZV_SWIPE_NOTIFICATION", self<os::Object>());
}

// Reports one visit twice: as a page_enter event and as a content view in the crash reporter.
// State 0 gives the page name "new_model_mydp_review", any other state "used_model_mydp_review".
void ZVEditorialReviewController::trackScreen() {
    if (!vehicle_) return;
    // This repeats the rule in publicationWord, so the two must change together or the page name
    // and the isNew attribute will disagree.
    bool isNew = vehicle_->publicationState() == 0;
    std::string page = std::string(zvreviews::publicationWord(vehicle_->publicationState())) + "_model_mydp_review";
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(page), ZCTrackingName("page_enter"), ZVTrackedVehicleAdapter::wrap(vehicle_), nullptr,
        std::nullopt));
    os::Dictionary attributes;
    // An absent value leaves its key out of the attributes instead of sending an empty string.
    auto put = [&attributes](const char* key, const std::optional<std::string>& v) {
        if (v) attributes.set(key, os::Value(*v));
    };
    put("Make", vehicle_->make());
    put("Model", vehicle_->model());
    put("Year", vehicle_->year());
    put("Submodel", vehicle_->submodel());
    attributes.set("isNew", os::Value(std::string(isNew ? "yes" : "no")));
    os::kit::CrashReporter::sharedInstance()->logContentView("Editorial Review", "Research", "editorialPage_iPhone",
                                                             attributes);
}
