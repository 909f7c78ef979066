/*
 * Builds a row of full-width pages in one horizontal scroll view and keeps currentPage_ in step
 * with it. Loading wires up the tap recognizer and then calls setupIntro, which counts the pages,
 * sizes the scroll view, has setupVideo build the first page and adds the picture pages. From then
 * on a tap and the end of a swipe both change currentPage_ and call updateButtons, which derives
 * the buttons' visibility from currentPage_ and slideCount_. Each exit button sends its own
 * tracking name before the dismissal. registerScene supplies the views, which must be in place
 * before viewDidLoad runs.
 */
#include "app/shell/introduction/ZVIntroductionViewController.h"

#include <cmath>

#include "app/shell/ScreenSupport.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "kits/animation/AnimatableProperty.h"
#include "kits/animation/Animator.h"
#include "kits/animation/BasicAnimation.h"
#include "kits/animation/SpringAnimation.h"
#include "os/base/Log.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/net/URL.h"
#include "os/storage/Bundle.h"
#include "os/ui/Button.h"
#include "os/device/ImageRegistry.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/ImageView.h"
#include "os/ui/Layer.h"
#include "os/ui/Label.h"
#include "os/ui/MoviePlayerController.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"

namespace {

// The first name is tracked when the screen appears, the other two when it is left, so the two
// ways out can be told apart.
constexpr const char* kPageName = "other_whats_new_slides";
constexpr const char* kSkipPageName = "other_whats_new_slides_skip";
constexpr const char* kFinalPageName = "other_whats_new_slides_final";
constexpr const char* kIntroText = "We're here to make car-shopping a breeze.";
constexpr const char* kContinueHint = "Tap or swipe to continue";

// The slide list's image names; a missing or malformed setting gives none, an entry without a
// text "file" gives an empty name (its page shows no picture).
std::vector<std::string> slideFiles() {
    std::vector<std::string> files;
    auto bundle = os::Bundle::mainBundle();
    auto value = bundle ? bundle->objectForInfoDictionaryKey(ZVIntroductionViewController::kSlideListSetting)
                        : std::nullopt;
    if (!value || !value->array()) return files;
    for (const auto& entry : *value->array()) {
        const os::Value* file = entry.dictionary() ? entry.dictionary()->find("file") : nullptr;
        // An entry without a usable name still takes a place, so files[i - 1] stays the picture of
        // page i and the page count follows the list.
        files.push_back(file && file->text() ? *file->text() : std::string());
    }
    return files;
}

// Finds an animatable property by name or registers a new one. The first registration wins: on a
// later call with the same name the read and write functions passed in are ignored, so a name must
// stand for one behaviour, hence the "ZVIntroduction." prefix.
os::Ref<os::kit::AnimatableProperty> viewProperty(const char* name, std::function<os::kit::AnimatableValue(os::View&)> read,
                                                  std::function<void(os::View&, const os::kit::AnimatableValue&)> write) {
    if (auto existing = os::kit::AnimatableProperty::named(name)) return existing;
    auto p = os::kit::AnimatableProperty::make<os::View>(name, read, write, 0.01);
    os::kit::AnimatableProperty::add(p);
    return p;
}

os::Ref<os::kit::AnimatableProperty> sizeProperty() {
    return viewProperty(
        "ZVIntroduction.size",
        [](os::View& v) {
            auto b = v.bounds();
            return os::kit::AnimatableValue{b.size.width, b.size.height};
        },
        [](os::View& v, const os::kit::AnimatableValue& x) {
            if (x.size() != 2) return;
            auto c = v.center();
            // Setting the bounds and then putting the old centre back makes the view grow evenly
            // around its middle. Negative sizes are raised to 0, so a value of -3 from the
            // animation gives an empty view.
            v.setBounds(os::Rect(0, 0, std::max(0.0, x[0]), std::max(0.0, x[1])));
            v.setCenter(c);
        });
}

os::Ref<os::kit::AnimatableProperty> alphaProperty() {
    return viewProperty(
        "ZVIntroduction.alpha", [](os::View& v) { return os::kit::AnimatableValue{v.alpha()}; },
        [](os::View& v, const os::kit::AnimatableValue& x) {
            if (x.size() == 1) v.setAlpha(x[0]);
        });
}

os::Ref<os::kit::AnimatableProperty> centerProperty() {
    return viewProperty(
        "ZVIntroduction.center",
        [](os::View& v) {
            auto c = v.center();
            return os::kit::AnimatableValue{c.x, c.y};
        },
        [](os::View& v, const os::kit::AnimatableValue& x) {
            if (x.size() == 2) v.setCenter({x[0], x[1]});
        });
}

// Fades a view from 0 to 1 starting at the given time. The callers set alpha to 0 beforehand;
// otherwise the view would be visible until the fade begins. The key names the animation on its
// view.
void fadeIn(const os::Ref<os::View>& view, double begin, const std::string& key) {
    auto fade = os::kit::BasicAnimation::animation(os::kit::AnimationTiming::EaseInEaseOut);
    fade->setProperty(alphaProperty());
    fade->setFromValue(os::kit::AnimatableValue{0});
    fade->setToValue(os::kit::AnimatableValue{1});
    fade->setBeginTime(begin);
    os::kit::Animator::sharedInstance()->addAnimation(view, fade, key);
}

}  // namespace

void ZVIntroductionViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    // Weak because the controller owns the recognizer through tapRec_: a strong capture would
    // close a cycle and neither would be freed.
    os::Weak<ZVIntroductionViewController> weak = self<ZVIntroductionViewController>();
    tapRec_ = os::make<os::TapGestureRecognizer>([weak](const os::Ref<os::GestureRecognizer>& r) {
        if (auto self = weak.lock()) self->handleTouch(r);
    });
    tapRec_->setNumberOfTapsRequired(1);
    // Touches still go on to the views inside the scroll view when a tap is recognized.
    tapRec_->setCancelsTouchesInView(false);
    // The delegate is where a tap does its work: gestureRecognizerShouldBegin turns the page,
    // while handleTouch has an empty body. shared_from_this requires that the controller is
    // already owned by a shared pointer.
    tapRec_->setDelegate(std::static_pointer_cast<ZVIntroductionViewController>(shared_from_this()));
    if (auto scroll = scrollView()) {
        scroll->addGestureRecognizer(tapRec_);
        scroll->setDelegate(std::static_pointer_cast<ZVIntroductionViewController>(shared_from_this()));
    }
    setupIntro();
    if (auto start = startSearchingButton()) {
        start->layer()->setCornerRadius(4);
        start->layer()->setMasksToBounds(true);
    }
}

void ZVIntroductionViewController::viewWillAppear(bool animated) {
    // Tracking sits here and not in viewDidLoad, so a repeated appearance of the same controller
    // counts as another page entry.
    os::ViewController::viewWillAppear(animated);
    trackScreen();
}

void ZVIntroductionViewController::setupIntro() {
    auto files = slideFiles();
    // One page more than the list has entries, for the video page, so slideCount_ is at least 1
    // and slideCount_ - 1 cannot wrap around. It is set before setupVideo, which reads it to
    // decide whether the hint is needed.
    slideCount_ = files.size() + 1;
    auto scroll = scrollView();
    if (!scroll) return;
    auto frame = view()->frame();
    scroll->setFrame(frame);
    // With a view 320 points wide and three list entries there are 4 pages, and the content is
    // 1280 points wide.
    scroll->setContentSize({frame.size.width * static_cast<double>(slideCount_), frame.size.height});
    currentPage_ = 0;

    // The scroll view must have its frame by now, because setupVideo copies it to the player's
    // view and lays out the logo, text and hint from it.
    setupVideo();
    auto sf = scroll->frame();
    // Starts at 1 because page 0 is the video. Page i begins at i times the width: at 320 points,
    // slide 1 is at x = 320 and slide 2 at x = 640.
    for (unsigned long i = 1; i < slideCount_; ++i) {
        auto slide = os::make<os::ImageView>(nullptr);
        // The slides lie beyond the first page: their images are found and decoded off the main
        // thread, then shown.
        if (const std::string file = files[i - 1]; !file.empty()) {
            // The queued work holds the slide weakly, so an introduction closed before its images
            // are loaded can free its views; the late result is then dropped.
            os::Weak<os::ImageView> weakSlide = slide;
            os::DispatchQueue::global()->async([weakSlide, file] {
                auto image = os::ImageRegistry::imageNamed(file);
                if (!image) os::log(os::LogLevel::Warn, "Introduction: no slide image " + file);
                // The view is touched on the main thread alone, as user interface code requires. A
                // picture that was not found leaves the slide with its grey background.
                os::DispatchQueue::main()->async([weakSlide, image] {
                    if (auto view = weakSlide.lock(); view && image) view->setImage(image);
                });
            });
        }
        slide->setContentMode(os::ContentMode::ScaleAspectFit);
        slide->setBackgroundColor(os::Color::withRGBA(0.2, 0.2, 0.2, 1));
        slide->setFrame(os::Rect(sf.size.width * static_cast<double>(i), sf.origin.y, sf.size.width, sf.size.height));
        slide->setAccessibilityLabel("Slide " + std::to_string(i));
        scroll->insertSubviewAtIndex(slide, 0);
    }
    // Runs last, once slideCount_ and currentPage_ are both set, to give the first page its
    // buttons.
    updateButtons();
}

void ZVIntroductionViewController::setupVideo() {
    auto scroll = scrollView();
    if (!scroll) return;
    // A missing file leaves the URL null, but the player is still built, because its view also
    // carries the logo, the text and the hint.
    os::Ref<os::URL> url;
    if (auto bundle = os::Bundle::mainBundle())
        if (auto path = bundle->pathForResource("IntroductionBackground", "mp4")) url = os::URL::fileURLWithPath(*path);
    if (!url) os::log(os::LogLevel::Warn, "Introduction: no background video");
    videoPlayer_ = os::make<os::MoviePlayerController>(url);
    auto playerView = videoPlayer_->view();
    playerView->setFrame(scroll->frame());
    videoPlayer_->setControlStyle(os::MovieControlStyle::None);
    videoPlayer_->setShouldAutoplay(true);
    videoPlayer_->setRepeatMode(os::MovieRepeatMode::One);
    videoPlayer_->setScalingMode(os::MovieScalingMode::AspectFill);
    auto pf = playerView->frame();

    // The logo grows in from nothing at 0.25 s.
    auto logoImage = os::ImageRegistry::imageNamed("introLogo");
    logo_ = os::make<os::ImageView>(logoImage);
    logo_->sizeToFit();
    // The natural size is read before the size animation is added, since that animation changes
    // the bounds; it serves as the spring's end value and for the layout below.
    auto natural = logo_->bounds().size;
    // Puts the logo's top edge 40 points down: a logo 100 points high gets its centre at y = 90.
    logo_->setCenter({pf.size.width / 2, 40 + natural.height / 2});
    logo_->setAlpha(0);
    playerView->addSubview(logo_);
    auto spring = os::kit::SpringAnimation::animation();
    spring->setProperty(sizeProperty());
    spring->setFromValue(os::kit::AnimatableValue{0, 0});
    spring->setToValue(os::kit::AnimatableValue{natural.width, natural.height});
    spring->setSpringBounciness(8);
    spring->setSpringSpeed(8);
    spring->setBeginTime(kLogoAnimationStart);
    os::kit::Animator::sharedInstance()->addAnimation(logo_, spring, "LogoSizeAnimation");
    fadeIn(logo_, kLogoAnimationStart, "LogoFadeAnimation");

    // The text rises 10 points and fades in at 1.25 s.
    text_ = os::make<os::Label>(os::Rect(0, 0, 200, 60));
    // Placed one logo height below the logo's centre: with a logo 100 points high the text starts
    // at y = 190 and ends at 180, so its 60-point box begins at 150, 10 points under the logo.
    text_->setCenter({pf.size.width / 2, logo_->center().y + natural.height});
    text_->setTextAlignment(os::TextAlignment::Center);
    text_->setTextColor(os::Color::white());
    text_->setFont(os::Font::fontWithName("HelveticaNeue-Bold", 18));
    text_->setNumberOfLines(2);
    // A text too wide for the label may shrink, down to 13.5 points (18 x 0.75).
    text_->setAdjustsFontSizeToFitWidth(true);
    text_->setMinimumScaleFactor(0.75);
    text_->setText(kIntroText);
    text_->setAlpha(0);
    playerView->addSubview(text_);
    auto move = os::kit::BasicAnimation::animation();
    move->setProperty(centerProperty());
    auto c = text_->center();
    // Just the end point is given, 10 points above the position set earlier; y counts downwards,
    // so subtracting moves the text up.
    move->setToValue(os::kit::AnimatableValue{c.x, c.y - 10});
    move->setBeginTime(kTextAnimationStart);
    os::kit::Animator::sharedInstance()->addAnimation(text_, move, "TextCenterAnimation");
    fadeIn(text_, kTextAnimationStart, "TextFadeAnimation");

    // With slides after it, a line at the foot says how to go on; it fades in with the text.
    if (slideCount_ > 1) {
        // On a page 480 points high the hint covers y = 410 to 440. That is within the area of the
        // "Start Searching" button, but the two are not shown together: with slides to follow, the
        // button is hidden on the first page.
        hint_ = os::make<os::Label>(os::Rect(20, pf.size.height - 70, pf.size.width - 40, 30));
        hint_->setTextAlignment(os::TextAlignment::Center);
        hint_->setTextColor(os::Color::withRGBA(1, 1, 1, 0.8));
        hint_->setFont(os::Font::systemFont(15));
        hint_->setText(kContinueHint);
        hint_->setAlpha(0);
        playerView->addSubview(hint_);
        fadeIn(hint_, kTextAnimationStart, "HintFadeAnimation");
    }

    // The player goes in at the back. The slides added later also go in at index 0, behind it,
    // which does not matter because the pages lie side by side.
    scroll->insertSubviewAtIndex(playerView, 0);
    videoPlayer_->play();
}

// Must be called after each change of currentPage_. With two slides there are 3 pages: page 0
// shows neither button, page 1 shows "Skip", page 2 shows "Start Searching". Without slides page 0
// is also the last, so "Start Searching" shows at once.
void ZVIntroductionViewController::updateButtons() {
    bool last = currentPage_ + 1 == slideCount_;
    if (auto skip = skipButton()) skip->setHidden(currentPage_ == 0 || last);
    if (auto start = startSearchingButton()) start->setHidden(!last);
}

// Turns the page as a side effect of being asked whether a tap may begin, so a call made just to
// ask would also move on by one page. The recognizer passed in is not looked at: making this
// controller the delegate of a second recognizer would page on that one too. On the last page it
// answers false and changes nothing.
bool ZVIntroductionViewController::gestureRecognizerShouldBegin(os::GestureRecognizer&) {
    os::log(os::LogLevel::Debug, "I am here 1");
    if (currentPage_ + 1 >= slideCount_) return false;
    ++currentPage_;
    updateButtons();
    if (auto scroll = scrollView()) {
        auto f = scroll->frame();
        // currentPage_ and the buttons have already changed when the animated scroll starts. For
        // page 2 at a width of 320 the target rectangle begins at x = 640.
        scroll->scrollRectToVisible(os::Rect(f.size.width * static_cast<double>(currentPage_), 0, f.size.width, f.size.height),
                                    true);
    }
    return true;
}

void ZVIntroductionViewController::scrollViewDidEndDecelerating(os::ScrollView& scroll) {
    double w = scroll.frame().size.width;
    // A scroll view without width has no pages, and the division below would have no meaning.
    if (w <= 0) return;
    // Rounds to the nearest page, with the halfway point going to the next one. At a width of 320,
    // offset 479 gives floor(0.997) + 1 = 1 and offset 480 gives floor(1) + 1 = 2.
    double page = std::floor((scroll.contentOffset().x - w / 2) / w) + 1;
    // A pull beyond the left edge can give a negative page: offset -200 at a width of 320 yields
    // -1. It is raised to 0 before the conversion to an unsigned type; the upper end is held at
    // the last page.
    if (page < 0) page = 0;
    currentPage_ = std::min(static_cast<unsigned long>(page), slideCount_ - 1);
    updateButtons();
}

void ZVIntroductionViewController::skipButtonTapped() {
    zvshell::track(kSkipPageName, kEventTypeUserSelection);
    dismissViewControllerAnimated(true);
}

void ZVIntroductionViewController::startSearchingButtonTapped() {
    zvshell::track(kFinalPageName, kEventTypeUserSelection);
    dismissViewControllerAnimated(true);
}

void ZVIntroductionViewController::trackScreen() { zvshell::track(kPageName, kEventTypePageEnter); }

void ZVIntroductionViewController::registerScene() {
    zcscene::registerCodeScene<ZVIntroductionViewController>(
        "iPhone_AutoLayout", "IntroductionViewController",
        [](ZVIntroductionViewController& intro, const os::Rect& bounds) {
            auto root = zcscene::installRootView(intro, bounds, os::Color::black());
            auto scroll = os::make<os::ScrollView>(bounds);
            // Paging makes swipes settle on multiples of the width, which the page arithmetic
            // above relies on.
            scroll->setPagingEnabled(true);
            scroll->setShowsHorizontalScrollIndicator(false);
            scroll->setAccessibilityLabel("Introduction Pages");
            // The controller keeps the scroll view and both buttons as weak pointers, so adding
            // them to the root view is what keeps them alive after this function returns.
            root->addSubview(scroll);
            intro.setScrollView(scroll);
            // The buttons belong to the controller's own view tree, so their actions hold the
            // controller weakly to avoid a cycle.
            os::Weak<ZVIntroductionViewController> weak = intro.self<ZVIntroductionViewController>();

            auto skip = os::make<os::Button>(os::Rect(bounds.size.width - 80, 28, 64, 32));
            skip->setTitleForState(std::string("Skip"), os::ControlStateNormal);
            skip->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
            skip->addTarget(
                &intro,
                [weak](const os::Ref<os::Control>&, const os::Event*) {
                    if (auto self = weak.lock()) self->skipButtonTapped();
                },
                os::ControlEventTouchUpInside);
            // Added to the root and not to the scroll view, so the button stays in place above the
            // pages while they move.
            root->addSubview(skip);
            intro.setSkipButton(skip);

            auto start = os::make<os::Button>(os::Rect(40, bounds.size.height - 84, bounds.size.width - 80, 44));
            start->setTitleForState(std::string("Start Searching"), os::ControlStateNormal);
            start->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
            start->setBackgroundColor(os::Color::withRGBA(0, 114 / 255.0, 188 / 255.0, 1));
            start->addTarget(
                &intro,
                [weak](const os::Ref<os::Control>&, const os::Event*) {
                    if (auto self = weak.lock()) self->startSearchingButtonTapped();
                },
                os::ControlEventTouchUpInside);
            root->addSubview(start);
            intro.setStartSearchingButton(start);
        });
}
