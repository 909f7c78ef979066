/*
 * Builds and runs one gallery page. The registered scene calls buildView, which creates the views
 * and the tap recognizers; viewDidLoad then starts the image download, and viewWillAppear fits the
 * caption panel and the play button to the media item. A single tap toggles the chrome and a
 * double tap zooms, while playing a video is passed to the delegate. The media item and the
 * delegate should be set before the view loads, because viewDidLoad reads the item once to choose
 * the image.
 */
#include "app/reviews/media/ZVMediaViewController.h"

#include <algorithm>

#include "app/vehicles/images/ZCImageRepository.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/device/Device.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"

namespace {
constexpr double kPanelHeight = 64;
}

// True at scale 1 with a maximum of 2, false once the scale reaches 2. zoom() takes true to mean
// that it should zoom in.
bool ZVMediaViewController::isAtMaximumZoom() const {
    auto scroll = scrollView();
    return scroll && scroll->zoomScale() != scroll->maximumZoomScale();
}

void ZVMediaViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (auto scroll = scrollView()) scroll->setMaximumZoomScale(kMaximumZoomScale);
    // The single tap waits until the double tap has failed. Without this the first tap of a double
    // tap would toggle the chrome before the zoom.
    if (toggleTap_ && zoomTap_) toggleTap_->requireGestureRecognizerToFail(zoomTap_);
    auto image = mediaImage();
    os::Size size = image ? image->frame().size : os::Size{};
    if (auto spinner = activityIndicator()) spinner->startAnimating();
    // An item without renditions has nothing to load: the page stays empty.
    auto path = media_ ? media_->pathForSizeRetina(size.width, false) : std::nullopt;
    // Stopping the spinner also hides it, since buildView sets hidesWhenStopped.
    if (!path) {
        if (auto spinner = activityIndicator()) spinner->stopAnimating();
        return;
    }
    // The page may be swiped away before the image arrives, so the callback holds it weakly and
    // does nothing once it is gone.
    os::Weak<ZVMediaViewController> weak = self<ZVMediaViewController>();
    ZCImageRepository::sharedInstance()->downloadImageByPathKeySizeCallbackRetina(
        *path, self<ZVMediaViewController>(), size,
        [weak](os::Ref<os::Image> delivered, std::optional<os::Error>) {
            auto page = weak.lock();
            if (!page) return;
            // Stops on every delivery, with or without an image, so a failed download doesn't
            // leave the spinner turning.
            if (auto spinner = page->activityIndicator()) spinner->stopAnimating();
            if (auto view = page->mediaImage()) view->setImage(delivered);
        },
        false);
}

void ZVMediaViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    auto panel = informationView();
    // Takes over the gallery's current state, so a page that appears after the chrome was hidden
    // doesn't bring its panel back.
    if (auto d = delegate(); d && panel) panel->setAlpha(d->userInterfaceHidden() ? 0 : 1);
    if (auto play = playButton()) play->setHidden(!(media_ && media_->isVideo()));
    if (media_ && media_->caption()) {
        if (auto title = titleLabel()) title->setText(*media_->caption());
        if (auto detail = detailLabel()) detail->setText(media_->authorNameString());
    } else if (panel) {
        // Uses hidden rather than alpha, so the fade in toggleUserInterface can't reveal an empty
        // panel on an item without a caption.
        panel->setHidden(true);
    }
}

os::Ref<os::View> ZVMediaViewController::viewForZoomingInScrollView(os::ScrollView&) { return mediaImage(); }

// The delegate owns the state. The page asks it to toggle first and reads the flag after, so the
// panel follows what the gallery decided.
void ZVMediaViewController::toggleUserInterface(const os::Ref<os::GestureRecognizer>&) {
    auto d = delegate();
    if (!d) return;
    d->toggleUserInterface();
    bool hidden = d->userInterfaceHidden();
    os::Weak<os::View> panel = informationView();
    os::ViewAnimation::animateWithDuration(kPanelFadeDuration, [panel, hidden] {
        if (auto v = panel.lock()) v->setAlpha(hidden ? 0 : 1);
    });
}

// Doubles the scale and centres the matching rectangle on the tap, keeping the origin from going
// negative. With a 320 by 480 frame at scale 1, a tap at (200, 300) gives a 160 by 240 rectangle
// at (120, 180), and a tap at (50, 50) gives the same size at (0, 0).
os::Rect ZVMediaViewController::zoomRectForTap(os::Size frame, double scale, os::Point tap) {
    double target = 2 * scale;
    double w = frame.width / target, h = frame.height / target;
    return os::Rect(std::max(0.0, tap.x - w / 2), std::max(0.0, tap.y - h / 2), w, h);
}

void ZVMediaViewController::zoom(const os::Ref<os::GestureRecognizer>& sender) {
    auto scroll = scrollView();
    if (!scroll) return;
    if (isAtMaximumZoom()) {
        os::Point tap = sender ? sender->locationInView(scroll) : os::Point{};
        scroll->zoomToRect(zoomRectForTap(scroll->frame().size, scroll->zoomScale(), tap), true);
    } else {
        // Already at the maximum: a rectangle as large as the scroll view itself brings the page
        // back to scale 1.
        scroll->zoomToRect(scroll->frame(), true);
    }
}

void ZVMediaViewController::playVideo() {
    if (auto d = delegate()) d->playVideoWithMedia(media_);
}

void ZVMediaViewController::buildView() {
    auto bounds = os::Device::currentDevice()->screenBounds();
    double W = bounds.size.width, H = bounds.size.height;
    auto root = makeRootView(os::Rect(0, 0, W, H));
    root->setBackgroundColor(os::Color::black());
    setView(root);
    auto self = this->self<ZVMediaViewController>();

    auto scroll = os::make<os::ScrollView>(root->bounds());
    scroll->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setMinimumZoomScale(1);
    scroll->setAccessibilityLabel("Media Zoom");
    // The delegate pointer shares ownership with self but points at the ScrollViewDelegate base,
    // which is how viewForZoomingInScrollView gets called.
    scroll->setDelegate(std::shared_ptr<os::ScrollViewDelegate>(self, static_cast<os::ScrollViewDelegate*>(this)));
    root->addSubview(scroll);
    // The member is weak, so the view hierarchy has to own the view; it is therefore added to the
    // root first.
    scrollView_ = scroll;

    auto image = os::make<os::ImageView>(scroll->bounds());
    image->setContentMode(os::ContentMode::ScaleAspectFit);
    image->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    image->setAccessibilityLabel("Media Image");
    scroll->addSubview(image);
    mediaImage_ = image;

    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::WhiteLarge);
    spinner->setHidesWhenStopped(true);
    spinner->setCenter(os::Point{W / 2, H / 2});
    spinner->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin |
                                 os::AutoresizingFlexibleTopMargin | os::AutoresizingFlexibleBottomMargin);
    root->addSubview(spinner);
    activityIndicator_ = spinner;

    auto panel = os::make<os::View>(os::Rect(0, H - kPanelHeight, W, kPanelHeight));
    panel->setBackgroundColor(os::Color::withRGBA(0, 0, 0, 0.6));
    panel->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    // The panel lies over the bottom of the scroll view; with interaction off, taps on it reach
    // the recognizers below.
    panel->setUserInteractionEnabled(false);
    auto title = os::make<os::Label>(os::Rect(10, 8, W - 20, 22));
    title->setFont(os::Font::boldSystemFont(15));
    title->setTextColor(os::Color::white());
    title->setLineBreakMode(os::LineBreakMode::TruncateTail);
    title->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    panel->addSubview(title);
    auto detail = os::make<os::Label>(os::Rect(10, 32, W - 20, 20));
    detail->setFont(os::Font::systemFont(13));
    detail->setTextColor(os::Color::withRGBA(0.8, 0.8, 0.8, 1));
    detail->setLineBreakMode(os::LineBreakMode::TruncateTail);
    detail->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    panel->addSubview(detail);
    root->addSubview(panel);
    informationView_ = panel;
    titleLabel_ = title;
    detailLabel_ = detail;

    auto play = os::Button::buttonWithType(os::ButtonType::Custom);
    play->setFrame(os::Rect(W / 2 - 36, H / 2 - 36, 72, 72));
    play->setImageForState(os::ImageRegistry::imageNamed("MediaPlay"), os::ControlStateNormal);
    play->setAccessibilityLabel("Play Video");
    play->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin |
                              os::AutoresizingFlexibleTopMargin | os::AutoresizingFlexibleBottomMargin);
    // The button and the recognizers belong to the page, so a strong capture in their handlers
    // would form a cycle and keep the page alive.
    os::Weak<ZVMediaViewController> weak = self;
    play->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->playVideo();
    }, os::ControlEventTouchUpInside);
    // Stays hidden until viewWillAppear knows whether the item is a video.
    play->setHidden(true);
    root->addSubview(play);
    playButton_ = play;

    toggleTap_ = os::make<os::TapGestureRecognizer>([weak](const os::Ref<os::GestureRecognizer>& g) {
        if (auto s = weak.lock()) s->toggleUserInterface(g);
    });
    zoomTap_ = os::make<os::TapGestureRecognizer>([weak](const os::Ref<os::GestureRecognizer>& g) {
        if (auto s = weak.lock()) s->zoom(g);
    });
    zoomTap_->setNumberOfTapsRequired(2);
    scroll->addGestureRecognizer(toggleTap_);
    scroll->addGestureRecognizer(zoomTap_);
}

void ZVMediaViewController::registerScene(const std::string& storyboard) {
    zcscene::registerCodeScene<ZVMediaViewController>(
        storyboard, kSceneIdentifier, [](ZVMediaViewController& screen, const os::Rect&) { screen.buildView(); });
}
