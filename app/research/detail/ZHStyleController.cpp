/*
 * Runs the research screen of one style: a carousel of ten pages kept in step with a slider and a
 * row of tabs, under a bar that opens the year and trim picker. buildView makes the views,
 * viewDidLoad wires them and picks the start page, and a finished load goes to
 * didLoadStyleAndAnimation, which rebuilds the carousel. page_ is the state they share: tabs and
 * slider change it through setPageAnimated, swipes through carouselDidChangePage, and both store
 * the page's title in the user defaults until Back clears it. Choosing another trim changes style_
 * in place and loads again.
 */
#include "app/research/detail/ZHStyleController.h"

#include <algorithm>
#include <cmath>

#include "app/core/ZCDownloadQueue.h"
#include "app/core/ZVServices.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/finder/model/ZHStyleToVehicle.h"
#include "app/finder/model/ZHYearTrimResult.h"
#include "app/research/ZVSelectedOptionsRepository.h"
#include "app/research/detail/ZHArticleController.h"
#include "app/research/detail/ZHPageSlider.h"
#include "app/research/detail/ZHPageTile.h"
#include "app/research/detail/ZHStylePageController.h"
#include "app/research/detail/ZHYearTrimController.h"
#include "app/reviews/media/ZVMediaGalleryViewController.h"
#include "app/selection/ZVRecentRepository.h"
#include "app/shell/services/ZVShellAds.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "app/widgets/activity/ZCActivitySpinner.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/base/Log.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/TextLayout.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/OperationQueue.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/Button.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"

namespace {

// The ten page tabs: the skin's colours with a face small enough for every title on two lines.
class PageTabs : public os::SegmentedControl {
public:
    explicit PageTabs(const std::vector<std::string>& titles) : os::SegmentedControl(titles) {}
    // The base class sets the skin's attributes first and only the font is replaced after it, so
    // colours survive. Doing this here rather than once in the constructor keeps the small font
    // each time the appearance is applied again.
    void applyAppearance() override {
        os::SegmentedControl::applyAppearance();
        for (unsigned state : {os::ControlStateNormal, os::ControlStateSelected}) {
            os::TextAttributes a = titleTextAttributesForState(state).value_or(os::TextAttributes{});
            a.font = os::Font::boldSystemFont(10);
            setTitleTextAttributesForState(a, state);
        }
    }
};

}  // namespace

// Each title does three jobs: it is the text of a tab, the storyboard identifier of the page's
// scene and the value stored as the last page. Renaming one therefore means renaming its scene,
// and a page stored under the old title is no longer found. The order matters too, because
// startPageFor returns fixed positions in this list.
const std::vector<std::string>& ZHStyleController::pageTitles() {
    static const std::vector<std::string> titles = {"Inventory",        "Incentives", "Build & Price",
                                                    "Zemvale Review",   "Consumer Ratings", "Safety Ratings",
                                                    "Technology",       "Features & Specs", "Photos",
                                                    "Color Options"};
    return titles;
}

ZHStyleController::ZHStyleController() = default;

// The queue observers are registered under this object's address, so they have to be removed
// before it goes away.
ZHStyleController::~ZHStyleController() { stopObserving(); }

// ---- Building the scene ----

void ZHStyleController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 768, 960));
    root->setBackgroundColor(os::Color::fromHex(0xf4f4f4));
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    // All frames below are worked out from the root's actual bounds; the autoresizing masks then
    // carry them through later size changes.
    double W = root->bounds().size.width, H = root->bounds().size.height;
    auto flex = os::AutoresizingFlexibleWidth;

    // The carousel ends where the bottom strip begins: with H = 960 it runs from 52 to 842, which
    // is H - 118. It is added first, so that the bar, the shade and the bottom controls lie above
    // it.
    auto carousel = os::make<ZCCarouselView>(os::Rect(0, 52, W, H - 52 - 118));
    carousel->setAutoresizingMask(flex | os::AutoresizingFlexibleHeight);
    carousel->setPagingEnabled(true);
    carousel->setBackgroundColor(os::Color::fromHex(0xf4f4f4));
    carousel->setAccessibilityLabel("Style Pages");
    root->addSubview(carousel);
    carousel_ = carousel;

    auto top = os::make<os::View>(os::Rect(0, 0, W, 44));
    top->setBackgroundColor(os::Color::white());
    top->setAutoresizingMask(flex);
    root->addSubview(top);
    topNavigationView_ = top;
    auto backArea = os::make<os::View>(os::Rect(0, 0, 90, 44));
    auto back = os::make<os::Label>(os::Rect(14, 0, 70, 44));
    back->setFont(os::Font::boldSystemFont(16));
    back->setTextColor(os::Color::fromHex(0x1f5fa8));
    backArea->addSubview(back);
    backArea->setAccessibilityLabel("Back");
    top->addSubview(backArea);
    backLabel_ = back;
    auto model = os::make<os::Label>(os::Rect(96, 0, 250, 44));
    model->setFont(os::Font::boldSystemFont(18));
    model->setLineBreakMode(os::LineBreakMode::TruncateTail);
    top->addSubview(model);
    modelLabel_ = model;
    // The style area starts under the model name, so that the year and trim picker, which takes
    // its width, has room for the trims, the styles with their prices and the feature list.
    auto styleArea = os::make<os::View>(os::Rect(96, 0, W - 156, 44));
    // With W = 768 this area is 612 wide and ends at 708, ten points before the save image at 718.
    // It has no background of its own and covers the model name, so a tap on the name also opens
    // the picker.
    styleArea->setAutoresizingMask(flex);
    styleArea->setAccessibilityLabel("Style Name");
    // The x of 254 counts from the style area, so the text starts at 96 + 254 = 350 in the bar,
    // just after the model name ends at 346. In an area 612 wide it is 248 wide and ends at 502,
    // four points before the button at 506.
    auto styleText = os::make<os::Label>(os::Rect(254, 0, styleArea->bounds().size.width - 364, 44));
    styleText->setFont(os::Font::systemFont(15));
    styleText->setLineBreakMode(os::LineBreakMode::TruncateTail);
    styleText->setAutoresizingMask(flex);
    styleArea->addSubview(styleText);
    styleLabel_ = styleText;
    auto change = os::make<os::Button>(os::Rect(styleArea->bounds().size.width - 106, 7, 102, 30));
    change->setTitleForState("Change Trim", os::ControlStateNormal);
    change->setTitleColorForState(os::Color::fromHex(0x1f5fa8), os::ControlStateNormal);
    change->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    change->layer()->setBorderWidth(1);
    change->layer()->setBorderColor(os::Color::fromHex(0x1f5fa8));
    change->layer()->setCornerRadius(4);
    styleArea->addSubview(change);
    changeTrimButton_ = change;
    top->addSubview(styleArea);
    styleView_ = styleArea;
    auto save = os::make<os::ImageView>(os::Rect(W - 50, 7, 30, 30));
    save->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    top->addSubview(save);
    saveImageView_ = save;

    // The shade starts below the bar, which keeps the bar bright and tappable while the picker is
    // open. It is both hidden and transparent at first: presentYearTrimController unhides it and
    // then fades it in.
    auto shade = os::make<os::View>(os::Rect(0, 44, W, H - 44));
    shade->setBackgroundColor(os::Color::withWhite(0, 0.4));
    shade->setAutoresizingMask(flex | os::AutoresizingFlexibleHeight);
    shade->setHidden(true);
    shade->setAlpha(0);
    root->addSubview(shade);
    yearTrimShadeView_ = shade;

    // The bottom strip is 118 high, and offsets in it count from its top: slider 14 to 44, page
    // label 44 to 62, tabs 72 to 108. That leaves ten points free under the tabs.
    double bottom = H - 118;
    auto segments = os::make<PageTabs>(pageTitles());
    segments->setFrame(os::Rect(10, bottom + 72, W - 20, 36));
    segments->setAutoresizingMask(flex | os::AutoresizingFlexibleTopMargin);
    segments->setWrapsTitles(true);
    segments->setAccessibilityLabel("Pages");
    root->addSubview(segments);
    pageSegments_ = segments;

    // The width of 400 is provisional. viewDidLoad works out the final one from the number of
    // pages and keeps the centre set here.
    auto slider = os::make<ZHPageSlider>(os::Rect(W / 2 - 200, bottom + 14, 400, 30));
    slider->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin |
                                os::AutoresizingFlexibleTopMargin);
    slider->setAccessibilityLabel("Page Slider");
    root->addSubview(slider);
    slider_ = slider;
    auto pageLabel = os::make<os::Label>(os::Rect(0, bottom + 44, 100, 18));
    pageLabel->setFont(os::Font::systemFont(11));
    pageLabel->setTextColor(os::Color::fromHex(0x555555));
    root->addSubview(pageLabel);
    pageSliderLabel_ = pageLabel;
    // The bubble with the page title floats above the slider and shows only while the slider is
    // touched or tapped. Its x and width are placeholders that viewDidLoad and updateSliderOverlay
    // replace.
    auto bubble = os::make<os::View>(os::Rect(0, bottom - 22, 120, 30));
    bubble->setBackgroundColor(os::Color::fromHex(0x333333));
    bubble->layer()->setCornerRadius(6);
    bubble->setHidden(true);
    auto bubbleLabel = os::make<os::Label>(os::Rect(0, 0, 120, 30));
    bubbleLabel->setTextColor(os::Color::white());
    bubbleLabel->setTextAlignment(os::TextAlignment::Center);
    bubbleLabel->setFont(os::Font::boldSystemFont(14));
    // The label stretches with the bubble, so updateSliderOverlay only has to resize the bubble to
    // fit a new title.
    bubbleLabel->setAutoresizingMask(flex | os::AutoresizingFlexibleHeight);
    bubble->addSubview(bubbleLabel);
    root->addSubview(bubble);
    sliderOverlay_ = bubble;
    sliderOverlayLabel_ = bubbleLabel;

    auto spinner = os::make<ZCActivitySpinner>(os::Rect(W / 2 - 30, H / 2 - 30, 60, 60));
    spinner->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin |
                                 os::AutoresizingFlexibleTopMargin | os::AutoresizingFlexibleBottomMargin);
    root->addSubview(spinner);
    activitySpinner_ = spinner;
    setView(root);
}

// Makes buildView the builder of the "Style" scene in the given storyboard, so that instantiating
// the scene yields a screen with its views in place before viewDidLoad uses them.
void ZHStyleController::registerScene(const std::string& storyboard) {
    zcscene::registerCodeScene<ZHStyleController>(
        storyboard, "Style", [](ZHStyleController& screen, const os::Rect&) { screen.buildView(); });
}

// Falls back to 28 points when there is no slider or it has no thumb image. The slider, bubble and
// page label positions all use this one width, so they stay aligned whichever value applies.
double ZHStyleController::thumbWidth() const {
    auto image = slider_ ? slider_->currentThumbImage() : nullptr;
    return image ? image->size().width : 28;
}

void ZHStyleController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto me = self<ZHStyleController>();
    os::Weak<ZHStyleController> weak = me;
    // Both stay hidden until there is a style to show: updatePageLabel reveals the label and
    // didLoadStyleAndAnimation the button.
    pageSliderLabel_->setHidden(true);
    changeTrimButton_->setHidden(true);
    // This has to be filled before the slider range, the start page and the carousel are set up,
    // as all of them depend on its size or contents.
    identifiers_ = pageTitles();

    carousel_->setTileDrawInset(os::EdgeInsets{0, 20, 0, 20});
    carousel_->disableTapGestureRecognizer();
    // These shared pointers use the aliasing constructor: each points at one of the screen's
    // interfaces but shares the reference count of the screen itself, so no second owner with its
    // own count arises.
    carousel_->setCarouselDataSource(std::shared_ptr<ZCCarouselViewDataSource>(me, static_cast<ZCCarouselViewDataSource*>(this)));
    carousel_->setCarouselDelegate(std::shared_ptr<ZCCarouselViewDelegate>(me, static_cast<ZCCarouselViewDelegate*>(this)));
    activitySpinner_->setDelegate(std::shared_ptr<ZCActivitySpinnerDelegate>(me, static_cast<ZCActivitySpinnerDelegate*>(this)));

    // Makes a view tappable. The recognizer's handler outlives this function, so it copies the
    // action and a weak reference to the screen. A strong reference would form a cycle, as the
    // screen holds the view and the view holds the recognizer.
    auto tap = [&](const os::Ref<os::View>& view, std::function<void(ZHStyleController&, const os::Ref<os::GestureRecognizer>&)> action) {
        view->setUserInteractionEnabled(true);
        view->addGestureRecognizer(os::make<os::TapGestureRecognizer>(
            [weak, action](const os::Ref<os::GestureRecognizer>& r) {
                if (auto s = weak.lock()) action(*s, r);
            },
            this));
    };
    tap(yearTrimShadeView_, [](ZHStyleController& s, const auto&) { s.styleTapped(); });
    yearTrimShadeView_->setAccessibilityLabel("Close Year and Trim");
    // The position is taken in the slider's own coordinates, which is what stopForTap works with.
    tap(slider_, [](ZHStyleController& s, const os::Ref<os::GestureRecognizer>& r) {
        s.sliderTapped(r->locationInView(s.slider_).x);
    });
    // Only the label is kept as a member, so the wider tap area around it is reached through its
    // superview.
    if (auto backArea = backLabel_->superview()) tap(backArea, [](ZHStyleController& s, const auto&) { s.backTapped(); });
    tap(styleView_, [](ZHStyleController& s, const auto&) { s.styleTapped(); });
    // The save image view takes no touches: the screen has no save action.
    saveImageView_->setUserInteractionEnabled(false);
    changeTrimButton_->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->styleTapped();
    }, os::ControlEventTouchUpInside);
    pageSegments_->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->pageSegmentsValueChanged();
    }, os::ControlEventValueChanged);
    slider_->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->sliderChanged();
    }, os::ControlEventValueChanged);
    slider_->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->sliderTouchDown();
    }, os::ControlEventTouchDown);
    // Lifting the finger outside the slider counts as well. Otherwise a drag that strays off it
    // would leave the thumb between two stops and the bubble on show.
    slider_->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->sliderTouchUp();
    }, os::ControlEventTouchUpInside | os::ControlEventTouchUpOutside);

    backLabel_->setText("Back");
    styleLabel_->setText("");
    modelLabel_->setText(style_ ? style_->makeModelName() : "");

    // Slider geometry: one stop per page, grown about its centre.
    slider_->setMaximumValue(static_cast<float>(identifiers_.size() - 1));
    slider_->setValue(static_cast<float>(std::max(page_, 0)));
    os::Point centre = slider_->center();
    os::Rect frame = slider_->frame();
    // With ten pages and a 28-point thumb the width is 28 + 380 = 408. The thumb's left edge can
    // then travel 380 points over nine steps, about 42 per page.
    frame.size.width = thumbWidth() + 38.0 * static_cast<double>(identifiers_.size());
    slider_->setFrame(frame);
    slider_->setCenter(centre);
    os::Point bubbleCentre = sliderOverlay_->center();
    // This puts the bubble's centre over the thumb at value 0. updateSliderOverlay adds the
    // distance to the current value as a translation, so this base has to be set after the slider
    // has its final frame.
    sliderOverlay_->setCenter(os::Point{std::floor(slider_->frame().origin.x + thumbWidth() / 2), bubbleCentre.y});
    updateSliderOverlay();

    // A style that is already loaded is shown at once without a new request, and a page_ already
    // chosen is kept.
    if (loaded_ && style_) {
        didLoadStyleAndAnimation(style_, false);
    } else {
        startPage_ = startPageFor(lastPageNumber(), startIndex_, subnav_);
        // The codes 99 and 98 count once: they are dropped as soon as they have decided the start
        // page. When a remembered page won instead, startIndex_ is kept.
        if (!lastPageNumber() && startIndex_ && (*startIndex_ == 99 || *startIndex_ == 98)) startIndex_.reset();
        // A negative page_ tells didLoadStyleAndAnimation to take the page from startPage_. Later
        // loads find page_ set and stay where the user is.
        page_ = -1;
        reload();
    }
    startObserving();
}

// A remembered page comes first, then the two start codes, then the sub-navigation. Code 99 opens
// Photos (8) and 98 Inventory (0); subnav 1, 2 and 3 open Zemvale Review (3), Technology (6) and
// Features & Specs (7). Anything else opens Incentives (1). The remembered value is passed on
// unchecked, as lastPageNumber yields only valid positions.
int ZHStyleController::startPageFor(std::optional<long> remembered, std::optional<long> startIndex, int subnav) {
    if (remembered) return static_cast<int>(*remembered);
    if (startIndex && *startIndex == 99) return 8;
    if (startIndex && *startIndex == 98) return 0;
    switch (subnav) {
        case 1: return 3;
        case 2: return 6;
        case 3: return 7;
        default: return 1;
    }
}

// ---- Loading ----

void ZHStyleController::reloadWithTitleAnimation(bool animated) {
    if (!style_) return;
    // From here until the style arrives numberOfTilesInCarousel answers 0, so no page is built
    // from a half-loaded style.
    loaded_ = false;
    activitySpinner_->startAnimating();
    os::Weak<ZHStyleController> weak = self<ZHStyleController>();
    // The screen passes itself as the key of the request, and backTapped uses the same key to
    // cancel whatever is still running.
    ZHFinderRepository::sharedInstance()->loadStyleKeyPriorityWidthCallback(
        style_, self<ZHStyleController>(), 800,
        [weak, animated](os::Ref<ZHStyle> loadedStyle, std::optional<os::Error> error) {
            auto s = weak.lock();
            if (!s) return;
            // On failure the spinner turns into a retry prompt. loaded_ stays false, so the
            // carousel goes on being told that there are no tiles.
            if (error || !loadedStyle) {
                s->activitySpinner_->stopAnimatingWithRetry(true);
                return;
            }
            s->activitySpinner_->startAnimating();
            // The order matters: loaded_ must be true before didLoadStyleAndAnimation reloads the
            // carousel, or it would get zero tiles. loadYearTrim comes last because it reads the
            // ids from style_, which that call has just replaced.
            s->loaded_ = true;
            s->didLoadStyleAndAnimation(loadedStyle, animated);
            s->loadYearTrim({});
        });
}

// Fetches the years and trims on offer for the current style and keeps them for the picker. The
// continuation runs only after a result has been stored; on an error, or once the screen is gone,
// it is dropped and an earlier result stays in place.
void ZHStyleController::loadYearTrim(std::function<void()> then) {
    if (!style_) return;
    os::Weak<ZHStyleController> weak = self<ZHStyleController>();
    ZHFinderRepository::sharedInstance()->loadAvailableTrimYearForModelYearId(
        style_->modelYearId(), style_->publicationState(), style_->subModelIdentifier(), nullptr, false, false,
        [weak, then](os::Ref<ZHYearTrimResult> result, std::optional<os::Error> error) {
            auto s = weak.lock();
            if (!s || error || !result) return;
            s->yearTrimResult_ = result;
            // The current style is marked in the result before anything uses it, so the picker is
            // handed a result that already has a selection.
            if (s->style_) result->setSelectedStyle(*s->style_);
            if (then) then();
        });
}

void ZHStyleController::startObserving() {
    // Calls need not be paired: a second start is ignored, which keeps one observer per queue, and
    // stopObserving likewise ignores a second stop.
    if (observing_) return;
    observing_ = true;
    auto shared = ZCDownloadQueue::shardInstance();
    // The queues are remembered so that stopObserving removes its observers from the same objects
    // they were added to. An entry may be null and is skipped in each loop.
    observedQueues_ = {shared->downloadOperationQueue(), shared->callbackOperationQueue(),
                       ZHFinderRepository::sharedInstance()->downloadQueue()};
    os::Weak<ZHStyleController> weak = self<ZHStyleController>();
    for (auto& queue : observedQueues_) {
        if (!queue) continue;
        queue->addObserver(this, "operationCount", [weak](const std::string&, os::Object&) {
            // The count may change on a thread of the queue, so the check moves to the main queue,
            // where the spinner may be touched. The screen may be gone by then, hence the weak
            // reference.
            os::DispatchQueue::main()->async([weak] {
                if (auto s = weak.lock()) s->queueCountChanged();
            });
        });
    }
}

void ZHStyleController::stopObserving() {
    if (!observing_) return;
    observing_ = false;
    for (auto& queue : observedQueues_) {
        if (!queue) continue;
        // The check avoids removing an observer from a queue that has none for this key.
        if (queue->hasObservers("operationCount")) queue->removeObserver(this, "operationCount");
        else os::log(os::LogLevel::Debug, "Not observed");
    }
    observedQueues_.clear();
}

// The spinner stops only when all the observed queues are empty; one running operation in any of
// them keeps it turning.
void ZHStyleController::queueCountChanged() {
    for (auto& queue : observedQueues_)
        if (queue && queue->operationCount() > 0) return;
    if (activitySpinner_ && activitySpinner_->animating()) activitySpinner_->stopAnimating();
}

// Shows a loaded style on all parts of the screen. It runs for the first load, for a reload after
// a trim change and from viewDidLoad when the style was there already, and it needs identifiers_
// to be filled.
void ZHStyleController::didLoadStyleAndAnimation(const os::Ref<ZHStyle>& loadedStyle, bool) {
    // The clamp keeps the start page within the list: with ten pages a startPage_ of 12 would
    // become 9.
    if (page_ < 0) page_ = std::clamp(startPage_, 0, static_cast<int>(identifiers_.size()) - 1);
    style_ = loadedStyle;
    pageSegments_->setSelectedSegmentIndex(page_);
    slider_->setValue(static_cast<float>(page_));
    modelLabel_->setText(style_->makeModelName());
    std::string year = style_->year() ? std::to_string(*style_->year()) : std::string();
    styleLabel_->setText(year + " " + ZHStyle::prefixStyleName(style_->name()).value_or(""));
    changeTrimButton_->setHidden(false);
    ZVRecentRepository::sharedInstance()->pushRecentItem(style_);
    // style_ and page_ are both set by now, which this reload relies on: carouselTileForIndex
    // gives style_ to each page it builds.
    carousel_->reloadWithAnimationIndexCompletion(0, page_, {});
    updatePageLabel();
    trackPageEnter();
    // No scroll led to this page, so carouselDidEndScrolling cannot be counted on to tell the
    // visible pages that they have come to rest.
    for (auto& pageController : visiblePages()) pageController->parentDidEndScrolling();
    if (auto d = delegate()) d->setLastStyle(style_);
    // The help comes up on each load until the user taps it away, since only that tap marks it as
    // shown.
    if (!shownBefore()) presentHelpOverlay();
}

// ---- Pages ----

std::string ZHStyleController::lastPageKey() const {
    auto parentController = parent();
    return std::string(kLastPageKey) + "-" + (parentController ? parentController->title() : std::string());
}

// The stored value is a title that is looked up again here, so a page is still found if the order
// of the list changes. An unknown title counts as nothing stored. Before viewDidLoad has filled
// identifiers_, the fixed title list is searched instead.
std::optional<long> ZHStyleController::lastPageNumber() const {
    auto stored = os::UserDefaults::standardUserDefaults()->stringForKey(lastPageKey());
    if (!stored) return std::nullopt;
    auto it = std::find(identifiers_.begin(), identifiers_.end(), *stored);
    if (identifiers_.empty()) {
        const auto& titles = pageTitles();
        auto t = std::find(titles.begin(), titles.end(), *stored);
        return t == titles.end() ? std::nullopt : std::optional<long>(t - titles.begin());
    }
    return it == identifiers_.end() ? std::nullopt : std::optional<long>(it - identifiers_.begin());
}

void ZHStyleController::setLastPageNumber(std::optional<long> pageNumber) {
    auto defaults = os::UserDefaults::standardUserDefaults();
    const auto& titles = identifiers_.empty() ? pageTitles() : identifiers_;
    if (!pageNumber) {
        defaults->removeObjectForKey(lastPageKey());
        return;
    }
    // A number outside the list is ignored and leaves the stored page as it was: with ten titles,
    // 10 or -1 writes nothing.
    if (*pageNumber < 0 || *pageNumber >= static_cast<long>(titles.size())) return;
    defaults->setObjectForKey(os::Value(titles[static_cast<std::size_t>(*pageNumber)]), lastPageKey());
}

// Collects the page controllers of the tiles now on screen. Tiles without a controller are left
// out, such as one whose scene could not be made, so callers need no null checks.
std::vector<os::Ref<ZHStylePageController>> ZHStyleController::visiblePages() const {
    std::vector<os::Ref<ZHStylePageController>> pages;
    if (!carousel_) return pages;
    for (auto& tile : carousel_->visibleTiles())
        if (auto pageTile = os::cast<ZHPageTile>(tile); pageTile && pageTile->controller())
            pages.push_back(pageTile->controller());
    return pages;
}

void ZHStyleController::carouselDidChangePage(ZCCarouselView&, unsigned newPage) {
    auto remembered = lastPageNumber();
    // setPageAnimated stores the page before it moves the carousel, so a report of that same move
    // finds the page already remembered and ends here. Only a change that began in the carousel,
    // such as a swipe, goes on to update the slider, the tabs and the tracking.
    if (remembered && *remembered == static_cast<long>(newPage)) return;
    page_ = static_cast<int>(newPage);
    setLastPageNumber(page_);
    slider_->setValue(static_cast<float>(page_));
    updateSliderOverlay();
    pageSegments_->setSelectedSegmentIndex(page_);
    updatePageLabel();
    trackPage();
}

void ZHStyleController::carouselDidEndScrolling(ZCCarouselView&) {
    for (auto& pageController : visiblePages()) pageController->parentDidEndScrolling();
}

// The common path for tabs and slider. It sets page_, the stored page, the carousel, the slider
// and the tabs together, and ignores a page outside the list.
void ZHStyleController::setPageAnimated(int newPage, bool animated) {
    if (newPage < 0 || newPage >= static_cast<int>(identifiers_.size())) return;
    // Without a start page the first page chosen becomes it, which also gives it the style's first
    // asset in carouselTileForIndex.
    if (startPage_ < 0) startPage_ = newPage;
    page_ = newPage;
    // This must come before the carousel moves, because carouselDidChangePage compares the
    // reported page with the stored one.
    setLastPageNumber(page_);
    // A jump over several pages rebuilds the tiles at the new index.
    if (std::abs(carousel_->page() - page_) > 1) carousel_->reloadWithAnimationIndexCompletion(0, page_, {});
    else carousel_->setIndex(page_);
    slider_->setValue(static_cast<float>(page_));
    updateSliderOverlay();
    pageSegments_->setSelectedSegmentIndex(page_);
    if (animated) {
        os::Weak<ZHStyleController> weak = self<ZHStyleController>();
        // Entering the page is tracked once the cross-dissolve has ended, and then on a later turn
        // of the main queue. A call with animated false changes the page without this tracking.
        os::ViewAnimation::transitionWithView(carousel_, 0.3, os::ViewAnimationOptionTransitionCrossDissolve, {},
                                              [weak](bool) {
                                                  os::DispatchQueue::main()->async([weak] {
                                                      if (auto s = weak.lock()) s->trackPageEnter();
                                                  });
                                              });
    }
    updatePageLabel();
    refreshAd();
}

void ZHStyleController::pageSegmentsValueChanged() { setPageAnimated(static_cast<int>(pageSegments_->selectedSegmentIndex()), true); }

// Answering 0 before a style is loaded keeps the carousel from asking for pages that would have
// nothing to show.
unsigned ZHStyleController::numberOfTilesInCarousel(ZCCarouselView&) {
    return loaded_ ? static_cast<unsigned>(identifiers_.size()) : 0;
}

// Each tile fills the carousel, so one paging step moves by exactly one page.
os::Size ZHStyleController::carouselSizeForTileAtIndex(ZCCarouselView& carousel, unsigned) { return carousel.bounds().size; }

// Takes a tile for reuse or makes one, then builds a new page controller for it from the scene
// named after the page's title. If the index is out of range or the scene is missing, the tile is
// returned without a page, so the carousel still gets a view.
os::Ref<os::View> ZHStyleController::carouselTileForIndex(ZCCarouselView& carousel, unsigned index) {
    auto tile = os::cast<ZHPageTile>(carousel.dequeueResuableTile());
    if (!tile) tile = os::make<ZHPageTile>(os::Rect(os::Point{0, 0}, carousel.bounds().size));
    if (index >= identifiers_.size()) return tile;
    auto board = storyboard() ? storyboard() : os::Storyboard::named("iPad_StyleDetail");
    auto controller = board ? os::cast<ZHStylePageController>(board->instantiateViewControllerWithIdentifier(identifiers_[index]))
                            : nullptr;
    if (!controller) {
        os::log(os::LogLevel::Error, "No page scene " + identifiers_[index]);
        return tile;
    }
    controller->setStyle(style_);
    // A page built while a finger is on the carousel is marked as reached by swiping;
    // trackPageForceNoSwipe and dismissViewController clear the mark.
    controller->setSwiped(carousel.isTracking());
    // The start page gets the style's first asset and the others the one after their own index.
    // With startPage_ = 3, page 3 takes asset 0, page 0 asset 1 and page 5 asset 6. If the style
    // has too few assets, the page gets none.
    std::size_t assetIndex = static_cast<int>(index) == startPage_ ? 0 : index + 1;
    if (style_ && assetIndex < style_->assets().size()) controller->setAsset(style_->assets()[assetIndex]);
    // The page becomes a child before the tile takes it, and it is told that the move is complete
    // only after that.
    addChildViewController(controller);
    tile->setController(controller);
    controller->didMoveToParentViewController(this);
    return tile;
}

// ---- Slider ----

void ZHStyleController::updateSliderOverlay() {
    if (identifiers_.empty() || !slider_) return;
    long index = std::lround(slider_->value());
    if (index < 0 || index >= static_cast<long>(identifiers_.size())) return;
    const std::string& title = identifiers_[static_cast<std::size_t>(index)];
    if (sliderOverlayLabel_->text() != title) {
        // The centre is saved and put back, so the bubble grows equally to both sides of its base
        // point. The 65 extra points are room around the text.
        os::Point centre = sliderOverlay_->center();
        sliderOverlayLabel_->setText(title);
        double width = os::sizeWithFont(title, sliderOverlayLabel_->font()).width;
        sliderOverlay_->setFrame(os::Rect(0, 0, width + 65, sliderOverlay_->frame().size.height));
        sliderOverlay_->setCenter(centre);
    }
    float maximum = slider_->maximumValue();
    // The thumb cannot travel the full width, so its own width is taken off. For a slider 408 wide
    // with a 28-point thumb the travel is 380, and value 3 of 9 moves the bubble by 126.7 points.
    double travel = slider_->frame().size.width - 2 * std::floor(thumbWidth() / 2);
    double dx = maximum > 0 ? slider_->value() / maximum * travel : 0;
    sliderOverlay_->setTransform(os::AffineTransform::makeTranslation(dx, 0));
}

// Writes the current page's title under the thumb. Unlike the bubble it does not follow a drag: it
// is called when a style has loaded or the page has changed.
void ZHStyleController::updatePageLabel() {
    if (!slider_ || !pageSliderLabel_) return;
    long index = std::lround(slider_->value());
    if (index < 0 || index >= static_cast<long>(identifiers_.size())) return;
    pageSliderLabel_->setHidden(false);
    pageSliderLabel_->setText(identifiers_[static_cast<std::size_t>(index)]);
    pageSliderLabel_->sizeToFit();
    float maximum = slider_->maximumValue();
    double travel = slider_->frame().size.width - 2 * std::floor(thumbWidth() / 2);
    // This is the left edge of the thumb: a slider at x = 180 with a travel of 380 gives 180 +
    // 126.7 = 306.7 for value 3 of 9.
    double x0 = slider_->frame().origin.x + (maximum > 0 ? slider_->value() / maximum * travel : 0);
    os::Point p{x0, slider_->frame().origin.y};
    auto from = slider_->superview();
    auto to = pageSliderLabel_->superview();
    // The slider and the label may have different parents, and then the point has to be moved into
    // the label's coordinates.
    if (from && to && from != to) p = from->convertPointToView(p, to);
    os::Size size = pageSliderLabel_->frame().size;
    // Half a thumb is added and half the label taken off to centre the text under the thumb. From
    // 306.7, with a 28-point thumb and a label 60 wide, x becomes 290.7. The 30 points down are
    // the slider's height.
    pageSliderLabel_->setFrame(os::Rect(p.x + thumbWidth() / 2 - size.width / 2, p.y + 30, size.width, size.height));
}

void ZHStyleController::sliderTouchDown() {
    sliderOverlay_->setHidden(false);
    sliderOverlay_->setAlpha(1);
}

// Dragging moves only the bubble. The page changes on release, so passing over several stops does
// not build their pages.
void ZHStyleController::sliderChanged() { updateSliderOverlay(); }

void ZHStyleController::fadeBubble() {
    auto bubble = sliderOverlay_;
    os::ViewAnimation::animateWithDuration(
        0.3, 0.15, os::ViewAnimationOptionAllowUserInteraction, [bubble] { bubble->setAlpha(0); },
        [bubble](bool finished) {
            // Only a completed fade hides the bubble. If the fade is interrupted, the bubble stays
            // in the view for whatever interrupted it.
            if (finished) bubble->setHidden(true);
        });
}

// Snaps the thumb to the nearest stop, so a release at 3.6 goes to 4. If that is the page already
// shown, only the bubble fades and the carousel is left alone.
void ZHStyleController::sliderTouchUp() {
    long rounded = std::lround(slider_->value());
    slider_->setValue(static_cast<float>(rounded));
    updateSliderOverlay();
    fadeBubble();
    if (rounded != page_) setPageAnimated(static_cast<int>(rounded), true);
}

void ZHStyleController::sliderTapped(double x) {
    float value = slider_->value();
    // A value between two stops means that the thumb has already been moved, so it is rounded to
    // the nearest stop. On an exact stop the target is worked out from where the tap fell.
    long target = value != std::floor(value)
                      ? std::lround(value)
                      : ZHPageSlider::stopForTap(x, slider_->frame().size.width, thumbWidth(), slider_->maximumValue());
    slider_->setValue(static_cast<float>(target));
    // A tap does not depend on the touch-down handler: it shows the bubble itself, moves it to the
    // target and then fades it.
    sliderOverlay_->setHidden(false);
    updateSliderOverlay();
    sliderOverlay_->setAlpha(1);
    fadeBubble();
    if (target != page_) setPageAnimated(static_cast<int>(target), true);
}

// ---- Year and trim ----

void ZHStyleController::styleTapped() {
    if (openedYearTrim_) {
        yearTrimControllerWasDismissed(*openedYearTrim_);
    } else if (yearTrimResult_) {
        presentYearTrimController();
    } else {
        os::Weak<ZHStyleController> weak = self<ZHStyleController>();
        loadYearTrim([weak] {
            if (auto s = weak.lock()) s->presentYearTrimController();
        });
    }
}

void ZHStyleController::yearTrimShadePressed() {
    if (openedYearTrim_) yearTrimControllerWasDismissed(*openedYearTrim_);
}

void ZHStyleController::presentYearTrimController() {
    // Two taps before the trims arrive start two loads, and each calls this when done. The second
    // finds the picker open and does nothing.
    if (openedYearTrim_) return;
    stopObserving();
    auto board = storyboard() ? storyboard() : os::Storyboard::named("iPad_StyleDetail");
    auto picker = board ? os::cast<ZHYearTrimController>(board->instantiateViewControllerWithIdentifier("YearTrim")) : nullptr;
    if (!picker) return;
    auto me = self<ZHStyleController>();
    picker->setDelegate(std::shared_ptr<ZHYearTrimControllerDelegate>(me, static_cast<ZHYearTrimControllerDelegate*>(this)));
    picker->setYearTrimResult(yearTrimResult_);
    picker->setStyle(style_);
    // From here on the picker counts as open, even while it is still sliding in, so styleTapped
    // and backTapped will close it.
    openedYearTrim_ = picker;
    addChildViewController(picker);
    auto pickerView = picker->view();
    double h = pickerView->frame().size.height;
    os::Rect styleFrame = styleView_->frame();
    // The picker starts with its bottom edge level with the bottom of a style area moved down to y
    // = 44. With h = 400 and an area 44 high, y is 44 - 356 = -312 and the bottom is at 88. The
    // animation then brings its top to 44.
    pickerView->setFrame(os::Rect(styleFrame.origin.x, 44 - (h - styleFrame.size.height), styleFrame.size.width, h));
    view()->addSubview(pickerView);
    // The picker was added last and would slide over the bar. Bringing the bar forward makes it
    // come out from behind it.
    if (auto bar = modelLabel_->superview()) view()->bringSubviewToFront(bar);
    auto shade = yearTrimShadeView_;
    auto styleText = styleLabel_;
    auto change = changeTrimButton_;
    shade->setHidden(false);
    os::Weak<ZHYearTrimController> weakPicker = picker;
    os::Weak<ZHStyleController> weak = me;
    os::ViewAnimation::animateWithDuration(
        0.5,
        [shade, pickerView, styleText, change] {
            shade->setAlpha(1);
            os::Rect f = pickerView->frame();
            f.origin.y = 44;
            pickerView->setFrame(f);
            styleText->setHidden(true);
            change->setHidden(true);
        },
        [weak, weakPicker](bool) {
            auto s = weak.lock();
            auto p = weakPicker.lock();
            if (s && p) p->didMoveToParentViewController(s.get());
        });
}

// Closes the picker and applies its choice. Nothing is reloaded when no style was chosen or its id
// equals the current one; the picker then just slides away.
void ZHStyleController::yearTrimControllerWasDismissed(ZHYearTrimController& picker) {
    // Takes up the queue observers again, which were stopped when the picker was presented.
    startObserving();
    auto result = picker.yearTrimResult();
    auto trim = result ? result->selectedTrim() : nullptr;
    auto chosen = trim ? trim->selectedStyle() : nullptr;
    if (chosen && style_ && chosen->styleId() != style_->styleId()) {
        yearTrimResult_ = result;
        // The options must be saved while style_ still has its old id, since the next lines turn
        // the same object into the newly chosen style.
        ZVSelectedOptionsRepository::sharedInstance()->saveOptions(*style_);
        style_->setStyleId(chosen->styleId());
        if (auto year = result->selectedYear()) {
            style_->setModelYearId(year->modelYearId());
            style_->setPublicationState(year->publicationState());
            style_->setYear(year->year());
        }
        // The ids are in place now, so the reload asks for the new style. page_ is not touched,
        // and the user stays on the same page.
        reload();
    }
    closeYearTrim(picker);
}

void ZHStyleController::closeYearTrim(ZHYearTrimController& picker) {
    // The caller may pass *openedYearTrim_, which the completion clears. This reference keeps the
    // picker alive until the animation and the clean-up are done.
    auto pickerRef = picker.self<ZHYearTrimController>();
    auto pickerView = picker.view();
    double h = pickerView->frame().size.height;
    // The same formula as in presentYearTrimController, so the picker slides back to where it
    // started.
    double y = 44 - (h - styleView_->frame().size.height);
    auto shade = yearTrimShadeView_;
    os::Weak<ZHStyleController> weak = self<ZHStyleController>();
    os::ViewAnimation::animateWithDuration(
        0.5,
        [shade, pickerView, y] {
            shade->setAlpha(0);
            os::Rect f = pickerView->frame();
            f.origin.y = y;
            pickerView->setFrame(f);
        },
        [weak, pickerRef](bool) {
            auto s = weak.lock();
            // The picker is taken out of its parent and its view removed before the check of the
            // screen, so this happens even if the screen has gone meanwhile.
            pickerRef->willMoveToParentViewController(nullptr);
            if (auto v = pickerRef->viewIfLoaded()) v->removeFromSuperview();
            pickerRef->removeFromParentViewController();
            if (!s) return;
            if (s->openedYearTrim_ == pickerRef) s->openedYearTrim_ = nullptr;
            s->yearTrimShadeView_->setHidden(true);
            s->styleLabel_->setHidden(false);
            s->changeTrimButton_->setHidden(false);
        });
}

// ---- Leaving ----

void ZHStyleController::backTapped() {
    // With the picker open, Back closes only the picker, applying its choice as usual. It takes
    // another tap to leave the screen.
    if (openedYearTrim_) {
        yearTrimControllerWasDismissed(*openedYearTrim_);
        return;
    }
    if (style_) ZVSelectedOptionsRepository::sharedInstance()->saveOptions(*style_);
    ZHFinderRepository::sharedInstance()->cancelDownloadsForKey(self<ZHStyleController>());
    // Leaving through Back forgets the page. This has to happen before the screen is dismissed,
    // because the key contains the title of the parent it still has.
    setLastPageNumber(std::nullopt);
    if (auto d = delegate()) {
        d->dismissStyleController(self<ZHStyleController>());
        return;
    }
    // Without a presenter the screen takes itself out of its parent.
    willMoveToParentViewController(nullptr);
    if (auto v = viewIfLoaded()) v->removeFromSuperview();
    removeFromParentViewController();
}

// Saves the chosen options here too, which covers ways of leaving the screen that do not pass
// through backTapped.
void ZHStyleController::viewWillDisappear(bool animated) {
    os::ViewController::viewWillDisappear(animated);
    if (style_) ZVSelectedOptionsRepository::sharedInstance()->saveOptions(*style_);
}

// ---- Tracking ----

void ZHStyleController::trackPageForceNoSwipe(bool forceNoSwipe) {
    auto pages = visiblePages();
    if (forceNoSwipe)
        for (auto& p : pages) p->setSwiped(false);
    for (auto& p : pages) p->trackScreen();
}

void ZHStyleController::refreshAd() {
    // The ad service is optional; without one nothing is refreshed.
    if (auto ads = zvService<ZVShellAds>()) ads->refreshAd();
}

// ---- Presentations ----

os::Ref<os::ViewController> ZHStyleController::windowRootController() const {
    return ZCZoomPresentation::windowRootController(*this);
}

void ZHStyleController::presentArticleControllerFromPointUrlScale(os::Point point, const os::Ref<os::URL>& url, double scale) {
    auto article = os::make<ZHArticleController>();
    auto me = self<ZHStyleController>();
    article->setDelegate(std::shared_ptr<ZHArticleControllerDelegate>(me, static_cast<ZHArticleControllerDelegate*>(this)));
    article->setUrl(url);
    presentViewControllerPointScale(article, point, scale);
}

// Zooms a controller open from the given point over the window's root controller, so it can cover
// more than this screen's own area. Without a root or a controller nothing happens.
void ZHStyleController::presentViewControllerPointScale(const os::Ref<os::ViewController>& controller, os::Point point,
                                                       double scale) {
    auto root = windowRootController();
    if (!root || !controller) return;
    zoom_.present(root, controller, point, scale);
}

// Closes what was presented by zooming. The swipe mark is cleared first, because coming back to a
// page is not a swipe, and the page is tracked as entered again only when the zoom has finished.
void ZHStyleController::dismissViewController(const os::Ref<os::ViewController>& controller) {
    if (!controller) return;
    for (auto& p : visiblePages()) p->setSwiped(false);
    if (auto parentController = parent()) parentController->dismissViewControllerAnimated(false);
    os::Weak<ZHStyleController> weak = self<ZHStyleController>();
    zoom_.dismiss(controller, [weak] {
        if (auto s = weak.lock()) s->trackPageEnter();
    });
}

// Articles and photo browsers both report their closing here as delegates, and both end in
// dismissViewController.
void ZHStyleController::articleControllerWasDismissed(ZHArticleController& controller) {
    dismissViewController(controller.self<ZHArticleController>());
}

void ZHStyleController::photoFlipperWasDismissed(os::ViewController& controller) {
    dismissViewController(controller.self<os::ViewController>());
}

// Any index outside the list becomes the first position: 5 among 3 photos gives 0, and so does -1.
// An empty list gives 0 too, so 0 does not prove that there is a photo.
long ZHStyleController::galleryIndex(long index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count ? index : 0;
}

namespace {

// Returns the navigation controller only if its top controller really is the gallery. Callers can
// therefore test the result alone: when it is not null, the gallery is set as well.
os::Ref<os::NavigationController> makeGallery(os::Ref<ZVMediaGalleryViewController>* gallery) {
    auto board = os::Storyboard::named("iPhone_Flexible");
    auto nav = board ? os::cast<os::NavigationController>(board->instantiateViewControllerWithIdentifier("MediaGalleryNavigationController"))
                     : nullptr;
    *gallery = nav ? os::cast<ZVMediaGalleryViewController>(nav->topViewController()) : nullptr;
    return *gallery ? nav : nullptr;
}

}  // namespace

void ZHStyleController::presentPhotoFlipperFromPointIndexScale(os::Point point, long index, double scale) {
    presentPhotoFlipperFromPointIndexScaleWithAssets(point, index, scale, style_ ? style_->assets() : std::vector<os::Ref<ZCAsset>>{});
}

// The photos come from the photo roll of the vehicle that matches style_, so the index counts
// within that roll. The roll has to be loaded first, and the gallery appears only when it is
// there.
void ZHStyleController::presentPhotoFlipperFromPointIndexScaleWithAssets(os::Point, long index, double,
                                                                         const std::vector<os::Ref<ZCAsset>>&) {
    if (!style_) return;
    os::Ref<ZVMediaGalleryViewController> gallery;
    auto nav = makeGallery(&gallery);
    auto vehicle = ZHStyleToVehicle::sharedInstance()->getVehicleEquivalent(*style_);
    if (!nav || !vehicle) return;
    gallery->setVehicle(vehicle);
    os::Weak<ZHStyleController> weak = self<ZHStyleController>();
    // The callback holds the gallery, its navigation controller and the vehicle, as nothing here
    // keeps them until the photos arrive. The screen is held weakly: if it has gone by then,
    // nothing is presented.
    ZVVehicleRepository::sharedInstance()->loadPhotosForVehicleWithCallback(vehicle, [weak, nav, gallery, vehicle, index] {
        auto s = weak.lock();
        if (!s) return;
        auto list = vehicle->mediaList();
        auto roll = list ? list->photoRoll() : std::vector<os::Ref<ZVVehicleMedia>>{};
        gallery->setStartingIndex(galleryIndex(index, roll.size()));
        gallery->setMediaList(roll);
        s->presentViewController(nav, true);
    });
}

// An inventory brings its photos with it, so the gallery opens without a load. If it has none, the
// gallery gets an empty roll and starts at 0.
void ZHStyleController::presentPhotoFlipperFromPointIndexScaleWithInventory(os::Point, long index, double,
                                                                            const os::Ref<ZVVehicleInventory>& inventory) {
    os::Ref<ZVMediaGalleryViewController> gallery;
    auto nav = makeGallery(&gallery);
    if (!nav || !inventory) return;
    auto roll = inventory->photos ? inventory->photos->photoRoll() : std::vector<os::Ref<ZVVehicleMedia>>{};
    gallery->setStartingIndex(galleryIndex(index, roll.size()));
    gallery->setInventory(inventory);
    gallery->setMediaList(roll);
    presentViewController(nav, true);
}

bool ZHStyleController::shownBefore() const { return os::UserDefaults::standardUserDefaults()->boolForKey(kFirstTimeKey); }

void ZHStyleController::setShownBefore(bool shown) { os::UserDefaults::standardUserDefaults()->setBoolForKey(shown, kFirstTimeKey); }

// Lays the help picture over the window's root view unless one is up already. There is one picture
// per orientation, and anything that is not portrait gets the landscape one.
void ZHStyleController::presentHelpOverlay() {
    auto root = windowRootController();
    if (!root || helpOverlay_) return;
    auto o = interfaceOrientation();
    bool portrait = o == os::InterfaceOrientation::Portrait || o == os::InterfaceOrientation::PortraitUpsideDown;
    auto image = os::ImageRegistry::imageNamed(std::string("instructional_overlay_") + (portrait ? "portrait" : "landscape") + ".png");
    if (!image) {
        os::log(os::LogLevel::Warn, "Missing help overlay image");
        return;
    }
    auto overlay = os::make<os::ImageView>(image);
    overlay->setUserInteractionEnabled(true);
    overlay->setContentMode(os::ContentMode::Top);
    overlay->setAccessibilityLabel("Help Overlay");
    os::Weak<ZHStyleController> weak = self<ZHStyleController>();
    overlay->addGestureRecognizer(os::make<os::TapGestureRecognizer>(
        [weak](const os::Ref<os::GestureRecognizer>&) {
            if (auto s = weak.lock()) s->helpOverlayTapped();
        },
        this));
    // The frame has to be set before the words are added, since addHelpOverlayWords places them by
    // the overlay's bounds.
    overlay->setFrame(os::Rect(0, -19, image->size().width, image->size().height));
    addHelpOverlayWords(*overlay);
    overlay->setAlpha(0);
    root->view()->addSubview(overlay);
    helpOverlay_ = overlay;
    os::ViewAnimation::animateWithDuration(0.3, [overlay] { overlay->setAlpha(1); });
}

void ZHStyleController::addHelpOverlayWords(os::View& overlay) {
    // The picture is drawn 19 points above the screen: the same dim carries on below it, and each
    // of its three rings (the page slider, the page tabs, the trim button) is named.
    const double w = overlay.bounds().size.width, h = overlay.bounds().size.height;
    // The strip starts at the picture's lower edge, outside the overlay's bounds. A picture 1024
    // high that begins at -19 ends at 1005, and the strip covers the 19 points from there to 1024.
    auto below = os::make<os::View>(os::Rect(0, h, w, 19));
    below->setBackgroundColor(os::Color::fromRGB255(0, 0, 0, 150));
    overlay.addSubview(below);
    struct Word {
        const char* text;
        os::Rect frame;
        os::TextAlignment alignment;
    };
    // The rings' centres in the picture: the slider and the tabs in the middle of the content
    // right of the 52-point tray, the trim button at the top right.
    const double cx = 52 + (w - 52) / 2;
    const Word words[] = {
        {"Slide to move between the pages", os::Rect(60, h - 175, cx - 100, 28), os::TextAlignment::Right},
        {"Or tap a page by its name", os::Rect(cx - 200, h - 70, 400, 28), os::TextAlignment::Center},
        {"Choose another year or trim", os::Rect(w - 360, 88, 340, 28), os::TextAlignment::Right},
        {"Tap anywhere to start", os::Rect(0, h / 2 - 20, w, 40), os::TextAlignment::Center},
    };
    for (const auto& word : words) {
        auto label = os::make<os::Label>(word.frame);
        label->setText(word.text);
        // Only the "Tap anywhere to start" line has a frame higher than 30 points, so it alone
        // gets the large font.
        label->setFont(os::Font::boldSystemFont(word.frame.size.height > 30 ? 22 : 16));
        label->setTextColor(os::Color::white());
        label->setTextAlignment(word.alignment);
        overlay.addSubview(label);
    }
}

void ZHStyleController::helpOverlayTapped() {
    // This is recorded before the fade and even if no overlay is left, so a rotation during the
    // fade does not bring the help back.
    setShownBefore(true);
    auto overlay = helpOverlay_;
    if (!overlay) return;
    os::Weak<ZHStyleController> weak = self<ZHStyleController>();
    os::ViewAnimation::animateWithDuration(0.3, [overlay] { overlay->setAlpha(0); }, [weak, overlay](bool) {
        overlay->removeFromSuperview();
        if (auto s = weak.lock(); s && s->helpOverlay_ == overlay) s->helpOverlay_ = nullptr;
    });
}

void ZHStyleController::willRotateToInterfaceOrientation(os::InterfaceOrientation o, double duration) {
    os::ViewController::willRotateToInterfaceOrientation(o, duration);
    // The picture fits one orientation only, so it is taken away before the turn and
    // didRotateFromInterfaceOrientation puts up the matching one. An overlay that was already
    // tapped is left to finish its fade.
    if (!shownBefore() && helpOverlay_) {
        helpOverlay_->removeFromSuperview();
        helpOverlay_ = nullptr;
    }
}

void ZHStyleController::didRotateFromInterfaceOrientation(os::InterfaceOrientation from) {
    os::ViewController::didRotateFromInterfaceOrientation(from);
    if (!shownBefore()) presentHelpOverlay();
}
