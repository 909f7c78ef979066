/*
 * Runs a fullscreen photo viewer with two carousels over the same assets: large zoomable pages and
 * a strip of thumbnails. loadView builds the views, viewDidLoad registers the tile nibs and loads
 * both carousels, and from then on the page carousel's index decides title, caption, highlight and
 * loading ahead. A tap on a thumbnail moves the pages, a tap on a photo slides the bars away and a
 * tap on a video plays it. The flags loading_, isToggling_ and isClosing_ hold back the first
 * fade, layout during the slide and ads while closing. registerNibs must have run before the view
 * loads.
 */
#include "app/research/photos/ZHPhotoFlipper.h"

#include <cmath>
#include <cstdio>

#include "app/finder/model/ZHStyle.h"
#include "app/research/pages/ZHPhotoPageTile.h"
#include "app/research/photos/ZHCarouselViewZoomTile.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/media/ZCVideoAsset.h"
#include "app/widgets/carousel/ZCCarouselViewTile.h"
#include "os/storage/Bundle.h"
#include "os/base/Log.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Font.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/ScrollView.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"

namespace {

constexpr double kFlipperHeaderHeight = 44;
constexpr double kFlipperBoxHeight = 130;  // caption 45 over a strip of 85
constexpr double kFlipperAdHeight = 90;

// Asset class 1 is treated as video; a null asset counts as a photo.
bool isFlipperVideo(const os::Ref<ZCAsset>& asset) { return asset && asset->assetClass() == 1; }

}  // namespace

void ZHPhotoFlipper::registerNibs() {
    os::Nib::registerNib(kEnlargementNib, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        auto carousel = os::cast<ZCCarouselView>(owner);
        // The page tile takes the size of the carousel that asks for it; 1024 by 500 is the
        // fallback for any other owner.
        os::Rect frame(0, 0, carousel ? carousel->frame().size.width : 1024, carousel ? carousel->frame().size.height : 500);
        auto tile = os::make<ZHCarouselViewZoomTile>(frame);
        auto zoom = os::make<os::ScrollView>(os::Rect(0, 0, frame.size.width, frame.size.height));
        zoom->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
        zoom->setMaximumZoomScale(3);
        zoom->setAccessibilityLabel("Photo Zoom");
        auto image = os::make<os::ImageView>(os::Rect(0, 0, frame.size.width, frame.size.height));
        image->setContentMode(os::ContentMode::ScaleAspectFit);
        image->setAccessibilityLabel("Photo");
        zoom->addSubview(image);
        tile->addSubview(zoom);
        tile->setImageView(image);
        tile->setZoomView(zoom);
        // Centred in the tile: in 1024 by 500 the 50 by 50 spinner sits at 487, 225. The four
        // flexible margins keep it in the middle when the tile is resized.
        auto spinner = os::make<ZCActivitySpinner>(os::Rect(frame.size.width / 2 - 25, frame.size.height / 2 - 25, 50, 50));
        spinner->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin |
                                     os::AutoresizingFlexibleTopMargin | os::AutoresizingFlexibleBottomMargin);
        spinner->setAccessibilityLabel("Photo Spinner");
        tile->addSubview(spinner);
        tile->setActivitySpinner(spinner);
        auto marker = ZHPhotoPageTile::makeVideoMarker(frame);
        tile->addSubview(marker);
        tile->setVideoArrow(marker);
        // The carousel is the nib's owner and receives the new tile through this slot.
        if (carousel) carousel->setNibTile(tile);
        return {tile};
    });
    os::Nib::registerNib(kThumbNib, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        os::Rect frame(0, 0, 110, 80);
        auto tile = os::make<ZCCarouselViewTile>(frame);
        auto image = os::make<os::ImageView>(os::Rect(5, 5, 100, 70));
        image->setContentMode(os::ContentMode::ScaleAspectFill);
        // Aspect fill lets a picture reach past the 100 by 70 frame, so it has to be clipped to
        // stay off the neighbouring thumbnails.
        image->setClipsToBounds(true);
        tile->addSubview(image);
        tile->setImageView(image);
        auto marker = ZHPhotoPageTile::makeVideoMarker(frame);
        tile->addSubview(marker);
        tile->setVideoArrow(marker);
        if (auto carousel = os::cast<ZCCarouselView>(owner)) carousel->setNibTile(tile);
        return {tile};
    });
}

// The index is expected to count from 1, as updateTitle passes it: 3 and 12 give "3 of 12". Two
// 64-bit numbers with the text between them fit into the buffer.
std::string ZHPhotoFlipper::titleFor(long index, std::size_t count) {
    char text[64];
    std::snprintf(text, sizeof text, "%ld of %lu", index, static_cast<unsigned long>(count));
    return text;
}

// Gives the neighbours worth fetching before the user gets there: index 2 of 5 gives 1 and 3,
// index 0 of 5 gives just 1. The count is made signed before the subtraction, as an unsigned count
// below 2 would wrap to a huge number and let an index past the end through.
std::vector<long> ZHPhotoFlipper::loadAheadIndexes(long index, std::size_t count) {
    std::vector<long> out;
    if (index > 0) out.push_back(index - 1);
    if (index < static_cast<long>(count) - 2) out.push_back(index + 1);
    return out;
}

bool ZHPhotoFlipper::isPortrait() const {
    auto o = interfaceOrientation();
    return o == os::InterfaceOrientation::Portrait || o == os::InterfaceOrientation::PortraitUpsideDown;
}

void ZHPhotoFlipper::loadView() {
    auto app = os::Application::sharedApplication();
    auto window = app ? app->keyWindow() : nullptr;
    // The screen takes the size of the key window; without one it is laid out for 1024 by 768 and
    // resized later through the masks and viewDidLayoutSubviews.
    os::Rect bounds = window ? window->bounds() : os::Rect(0, 0, 1024, 768);
    double W = bounds.size.width, H = bounds.size.height;
    auto root = os::make<os::View>(os::Rect(0, 0, W, H));
    root->setBackgroundColor(os::Color::black());
    root->setAccessibilityLabel("Photo Flipper");
    setView(root);
    auto me = self<ZHPhotoFlipper>();
    // The button handlers are kept by buttons that this object owns, so they hold it weakly to
    // avoid a cycle.
    os::Weak<ZHPhotoFlipper> weak = me;

    enlargementCarousel = os::make<ZCCarouselView>(os::Rect(0, 0, W, H));
    enlargementCarousel->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    enlargementCarousel->setPagingEnabled(true);
    enlargementCarousel->setAccessibilityLabel("Photo Pages");
    root->addSubview(enlargementCarousel);

    headerView = os::make<os::View>(os::Rect(0, 0, W, kFlipperHeaderHeight));
    headerView->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    headerView->setBackgroundColor(os::Color::withWhite(0.1, 0.85));
    headerView->setAccessibilityLabel("Photo Header");
    root->addSubview(headerView);
    backButton = os::make<os::Button>(os::Rect(8, 4, 80, 36));
    backButton->setTitleForState(std::string("Back"), os::ControlStateNormal);
    backButton->setAccessibilityLabel("Back");
    backButton->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->backPressed();
    }, os::ControlEventTouchUpInside);
    headerView->addSubview(backButton);
    titleLabel = os::make<os::Label>(os::Rect(100, 0, W - 200, kFlipperHeaderHeight));
    titleLabel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    titleLabel->setTextAlignment(os::TextAlignment::Center);
    titleLabel->setTextColor(os::Color::white());
    titleLabel->setFont(os::Font::fontWithName("Helvetica-Bold", 18));
    titleLabel->setAccessibilityLabel("Photo Position");
    headerView->addSubview(titleLabel);

    // Placed for the portrait arrangement, directly above the ad: with a height of 1024 the top is
    // 1024 - 90 - 130 = 804. viewDidLayoutSubviews moves it for landscape.
    thumbnailCaptionBox = os::make<os::View>(os::Rect(0, H - kFlipperAdHeight - kFlipperBoxHeight, W, kFlipperBoxHeight));
    thumbnailCaptionBox->setBackgroundColor(os::Color::withWhite(0.1, 0.85));
    thumbnailCaptionBox->setAccessibilityLabel("Thumbnail Box");
    root->addSubview(thumbnailCaptionBox);
    captionAdBox = os::make<os::View>(os::Rect(0, 0, W, 45));
    captionAdBox->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    thumbnailCaptionBox->addSubview(captionAdBox);
    caption = os::make<os::Label>(os::Rect(20, 0, W - 40, 45));
    caption->setTextColor(os::Color::white());
    caption->setFont(os::Font::fontWithName("Helvetica", 15));
    caption->setLineBreakMode(os::LineBreakMode::TruncateTail);
    caption->setAccessibilityLabel("Photo Caption");
    captionAdBox->addSubview(caption);
    thumbCarousel = os::make<ZCCarouselView>(os::Rect(0, 45, W, kFlipperBoxHeight - 45));
    thumbCarousel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    thumbCarousel->setAccessibilityLabel("Thumbnails");
    thumbnailCaptionBox->addSubview(thumbCarousel);

    adView = os::make<ZCAdView>(os::Rect(0, H - kFlipperAdHeight, W, kFlipperAdHeight));
    adView->setAccessibilityLabel("Photo Flipper Ad");
    root->addSubview(adView);
    // Controller and delegate are set before awakeFromNib, so they are in place for whatever that
    // call starts.
    adView->setViewController(me);
    adView->setDelegate(std::shared_ptr<ZCAdViewDelegate>(me, static_cast<ZCAdViewDelegate*>(this)));
    adView->awakeFromNib();

    // Not added to any view here: playVideo puts it into the player view, so it appears and goes
    // together with the player.
    stopVideoButton = os::make<os::Button>(os::Rect(W - 88, 4, 80, 36));
    stopVideoButton->setTitleForState(std::string("Done"), os::ControlStateNormal);
    stopVideoButton->setAccessibilityLabel("Stop Video");
    stopVideoButton->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    stopVideoButton->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->stopVideoPlayer();
    }, os::ControlEventTouchUpInside);

    // One object serves both carousels, so the data source and delegate methods compare the
    // carousel's address to tell which one is asking.
    for (auto& carousel : {enlargementCarousel, thumbCarousel}) {
        carousel->setCarouselDataSource(std::shared_ptr<ZCCarouselViewDataSource>(me, static_cast<ZCCarouselViewDataSource*>(this)));
        carousel->setCarouselDelegate(std::shared_ptr<ZCCarouselViewDelegate>(me, static_cast<ZCCarouselViewDelegate*>(this)));
    }
}

void ZHPhotoFlipper::viewDidLoad() {
    ZHViewController::viewDidLoad();
    // Stays true until the first large tile is handed out, so the opening photo appears at once
    // and later ones fade in.
    loading_ = true;
    isAdExpanded_ = false;
    isToggling_ = false;
    enlargementCarousel->registerNibForIdentifier(std::string(kEnlargementNib), std::string(kTileIdentifier));
    thumbCarousel->registerNibForIdentifier(std::string(kThumbNib), std::string(kTileIdentifier));
    thumbCarousel->setHighlightSelection(true);
    // Borrows one thumbnail tile to learn its size, 110 by 80 from the nib, and puts it back for
    // reuse. This must come before the strip is loaded, because carouselSizeForTileAtIndex answers
    // with that size.
    if (auto sample = thumbCarousel->dequeueReuseableTileWithIdentifier(std::string(kTileIdentifier))) {
        thumbTileSize_ = sample->bounds().size;
        thumbCarousel->queueResuableTile(sample);
    }
    // A starting index past the end falls back to the first photo; with no assets it is 0 as well.
    if (index_ >= assets_.size()) index_ = 0;
    // The pages are loaded before the strip, since the thumbnail tiles read the page carousel's
    // index to decide which of them is active.
    enlargementCarousel->reloadWithAnimationIndexCompletion(0, static_cast<int>(index_), {});
    thumbCarousel->setHighlightedIndex(static_cast<int>(index_));
    thumbCarousel->reloadWithAnimationIndexCompletion(0, static_cast<int>(index_), {});
    moviePlayerController = os::make<os::kit::VideoPlayer>();
    moviePlayerView = os::make<os::View>(os::Rect::zero());
    moviePlayerView->setBackgroundColor(os::Color::black());
    moviePlayerView->setAccessibilityLabel("Video Player");
    updateTitle();
}

void ZHPhotoFlipper::viewWillAppear(bool animated) {
    ZHViewController::viewWillAppear(animated);
    auto app = os::Application::sharedApplication();
    if (!app) return;
    app->setStatusBarHidden(true, os::StatusBarAnimation::Slide);
    if (auto window = app->keyWindow()) {
        // The list is copied because removeFromSuperview changes the window's own list during the
        // loop.
        auto subviews = window->subviews();
        for (auto& v : subviews)
            if (v->tag() == kStatusBarSubviewTag) {
                // Remembered before it is removed, so that viewWillDisappear can put it back into
                // the window.
                statusBarSubView_ = v;
                v->removeFromSuperview();
            }
    }
}

void ZHPhotoFlipper::viewDidAppear(bool animated) {
    ZHViewController::viewDidAppear(animated);
    trackScreen();
}

void ZHPhotoFlipper::viewWillDisappear(bool animated) {
    ZHViewController::viewWillDisappear(animated);
    auto app = os::Application::sharedApplication();
    if (!app) return;
    app->setStatusBarHidden(false, os::StatusBarAnimation::Slide);
    if (auto window = app->keyWindow(); window && statusBarSubView_) window->addSubview(statusBarSubView_);
}

void ZHPhotoFlipper::willRotateToInterfaceOrientation(os::InterfaceOrientation o, double duration) {
    ZHViewController::willRotateToInterfaceOrientation(o, duration);
    os::log(os::LogLevel::Debug, "willRotateToInterfaceOrientation " + std::string(enlargementCarousel ? "enlargementCarousel" : ""));
}

void ZHPhotoFlipper::viewDidLayoutSubviews() {
    ZHViewController::viewDidLayoutSubviews();
    // toggleFullscreen is moving the bars by transforms; a layout pass in the middle would reset
    // them and break off the slide.
    if (isToggling_ || !adView) return;
    os::Rect vb = view()->bounds();
    double W = vb.size.width, H = vb.size.height;
    // A frame cannot be set reliably under a transform, so the transforms are cleared before the
    // frames below are assigned. This also shows the bars again, which means that a layout pass,
    // for instance after a rotation, ends the fullscreen state.
    for (auto& v : {os::Ref<os::View>(adView), headerView, thumbnailCaptionBox}) {
        v->setTransform(os::AffineTransform::identity());
        v->setHidden(false);
    }
    // The ad has a different parent in each orientation: the root view in portrait, the caption
    // row in landscape.
    adView->removeFromSuperview();
    double boxHeight = thumbnailCaptionBox->frame().size.height;
    if (isPortrait()) {
        adView->setFrame(os::Rect(0, H - kFlipperAdHeight, W, kFlipperAdHeight));
        view()->addSubview(adView);
        os::Rect cb = captionAdBox->bounds();
        caption->setFrame(os::Rect(cb.origin.x + 20, cb.origin.y, cb.size.width - 40, cb.size.height));
        thumbnailCaptionBox->setFrame(os::Rect(0, H - kFlipperAdHeight - boxHeight, W, boxHeight));
    } else {
        // In landscape the ad shares the caption row. At a width of 1024 it starts at 512 and the
        // caption gets 512 - 40 = 472, from 20 to 492, so the ad's frame must be set before the
        // caption's. The box then moves down to the bottom edge, as no ad lies under it.
        adView->setFrame(os::Rect(W - 512, 0, 512, 45));
        captionAdBox->addSubview(adView);
        caption->setFrame(os::Rect(20, 0, adView->frame().origin.x - 40, 45));
        thumbnailCaptionBox->setFrame(os::Rect(0, H - boxHeight, W, boxHeight));
    }
}

// Takes the position from the page carousel, so callers must move that carousel first. The title
// counts from 1 while the index counts from 0.
void ZHPhotoFlipper::updateTitle() {
    if (!enlargementCarousel || !titleLabel) return;
    long i = enlargementCarousel->index();
    auto title = titleFor(i + 1, assets_.size());
    os::ViewAnimation::transitionWithView(titleLabel, 0.2, os::ViewAnimationOptionTransitionCrossDissolve,
                                          [this, title] { titleLabel->setText(title); });
    std::optional<std::string> text;
    // With no assets, or an index outside the list, the caption is emptied rather than left
    // showing the previous text.
    if (i >= 0 && static_cast<std::size_t>(i) < assets_.size()) text = assets_[i]->caption();
    os::ViewAnimation::transitionWithView(captionAdBox, 0.2, os::ViewAnimationOptionTransitionCrossDissolve,
                                          [this, text] { caption->setText(text.value_or("")); });
}

void ZHPhotoFlipper::loadAhead() {
    auto repository = ZCImageRepository::sharedInstance();
    auto key = shared_from_this();
    // The flipper itself is the key for loading ahead. Cancelling therefore drops the neighbours
    // of the previous page but not the downloads of the tiles, which use the tiles as keys.
    repository->cancelDownloadsForKey(key);
    long i = enlargementCarousel->index();
    os::Size size = enlargementCarousel->bounds().size;
    // The callback is empty because no tile is waiting for these pictures; the request just makes
    // the repository fetch them early, at the size of a page.
    for (long n : loadAheadIndexes(i, assets_.size()))
        repository->downloadAssetImageKeySizeCallback(*assets_[n], key, size, [](os::Ref<os::Image>, std::optional<os::Error>) {});
}

unsigned ZHPhotoFlipper::numberOfTilesInCarousel(ZCCarouselView&) { return static_cast<unsigned>(assets_.size()); }

os::Size ZHPhotoFlipper::carouselSizeForTileAtIndex(ZCCarouselView& carousel, unsigned) {
    // A page is as large as its carousel; a thumbnail has the size measured in viewDidLoad.
    return &carousel == enlargementCarousel.get() ? carousel.bounds().size : thumbTileSize_;
}

// Fits the image view to the tile's width and keeps its present proportions: a 1024 by 500 frame
// in a tile 768 wide becomes 768 by 375. The tile's own frame must be set before the call. Tiles
// without a zoom view get the new frame alone.
void ZHPhotoFlipper::sizeImageViewOfTile(const os::Ref<os::View>& tile) {
    auto t = os::cast<ZCCarouselViewTile>(tile);
    if (!t || !t->imageView()) return;
    auto image = t->imageView();
    os::Size s = image->frame().size;
    // A height of 0 gives NaN and a width of 0 gives 0; both fall back to a ratio of 1, a square,
    // so the division below cannot produce an endless or undefined height.
    double r = s.height != 0 ? s.width / s.height : std::nan("");
    if (!std::isfinite(r) || r <= 0) r = 1;
    double w = t->frame().size.width;
    auto zoom = os::cast<ZCCarouselViewZoomTile>(tile) ? os::cast<ZCCarouselViewZoomTile>(tile)->zoomView() : nullptr;
    // The zoom goes back to 1 before the frame is set, so the frame and the content size below are
    // measured unscaled and a reused tile does not keep the last photo's zoom.
    if (zoom) zoom->setZoomScale(1);
    image->setFrame(os::Rect(0, 0, w, std::ceil(w / r)));
    if (zoom) {
        zoom->setContentSize(image->frame().size);
        zoom->setNeedsLayout();
    }
}

void ZHPhotoFlipper::downloadThumbForTile(const os::Ref<os::View>& tile, const os::Ref<ZCAsset>& asset) {
    auto t = os::cast<ZCCarouselViewTile>(tile);
    if (!t || !t->imageView() || !asset) return;
    auto repository = ZCImageRepository::sharedInstance();
    // A recycled thumbnail may still be waiting for another asset. Its request is dropped and its
    // old picture cleared, so the strip does not show the wrong photo meanwhile.
    repository->cancelDownloadsForKey(tile);
    t->imageView()->setImage(nullptr);
    os::Weak<ZCCarouselViewTile> weak = t;
    os::Weak<ZHPhotoFlipper> me = self<ZHPhotoFlipper>();
    repository->downloadAssetImageKeySizeCallback(*asset, tile, t->imageView()->frame().size,
        [weak, me, asset](os::Ref<os::Image> image, std::optional<os::Error>) {
            auto tile = weak.lock();
            auto flipper = me.lock();
            // The tile may have been given another asset while the download ran; the picture then
            // no longer belongs to it.
            if (!tile || !image || tile->userObject() != asset || !tile->imageView()) return;
            auto apply = [tile, image] { tile->imageView()->setImage(image); };
            // Pictures that arrive during the first load, or after the flipper is gone, are set
            // without a fade.
            if (flipper && !flipper->loading())
                os::ViewAnimation::transitionWithView(tile->imageView(), 0.15, os::ViewAnimationOptionTransitionCrossDissolve, apply);
            else
                apply();
        });
}

os::Ref<os::View> ZHPhotoFlipper::carouselTileForIndex(ZCCarouselView& carousel, unsigned index) {
    auto tile = os::cast<ZCCarouselViewTile>(carousel.dequeueReuseableTileWithIdentifier(std::string(kTileIdentifier)));
    // An index past the end gets the tile back unfilled instead of reading outside the list.
    if (!tile || index >= assets_.size()) return tile;
    auto asset = assets_[index];
    if (tile->videoArrow()) tile->videoArrow()->setHidden(!isFlipperVideo(asset));
    // Set before any download starts, because downloadImageWithAnimation reads the asset from here
    // and the callbacks compare against it.
    tile->setUserObject(asset);
    if (&carousel == enlargementCarousel.get()) {
        // The frame comes first, since sizeImageViewOfTile takes the width from it and the
        // download then asks for the resulting image size.
        tile->setFrame(carousel.rectForTileAtIndex(static_cast<int>(index)));
        sizeImageViewOfTile(tile);
        if (auto zoomTile = os::cast<ZHCarouselViewZoomTile>(tile)) zoomTile->downloadImageWithAnimation(!loading_);
        loading_ = false;
    } else {
        tile->setSelectedColor(os::Color::withRGBA(1.0, 0.4, 0.2, 1.0));
        tile->setIsActive(static_cast<int>(index) == enlargementCarousel->index());
        tile->setHighlightArrowPointDown(false);
        downloadThumbForTile(tile, asset);
    }
    return tile;
}

os::Ref<os::View> ZHPhotoFlipper::carouselUpdateTileForIndex(ZCCarouselView& carousel, const os::Ref<os::View>& tile,
                                                            unsigned index) {
    // Thumbnails need no update here and are returned as they are; so is any tile whose index lies
    // past the end.
    if (&carousel != enlargementCarousel.get() || index >= assets_.size()) return tile;
    auto t = os::cast<ZCCarouselViewTile>(tile);
    if (!t) return tile;
    auto asset = assets_[index];
    sizeImageViewOfTile(tile);
    if (t->videoArrow()) t->videoArrow()->setHidden(!isFlipperVideo(asset));
    if (t->imageView()) {
        auto repository = ZCImageRepository::sharedInstance();
        os::Weak<ZCCarouselViewTile> weak = t;
        // Asks again because the image view may now have another size. The current picture is not
        // cleared, so it stays visible until the new one arrives, and the callback skips setting
        // the same picture twice.
        repository->downloadAssetImageKeySizeCallback(*asset, tile, t->imageView()->frame().size,
            [weak, asset](os::Ref<os::Image> image, std::optional<os::Error>) {
                auto tile = weak.lock();
                if (!tile || !image || tile->userObject() != asset || !tile->imageView()) return;
                if (tile->imageView()->image() != image) tile->imageView()->setImage(image);
            });
    }
    caption->setText(asset->caption().value_or(""));
    return tile;
}

// A thumbnail tap moves the pages and then brings highlight and title into line with them. On the
// large pages the asset decides: a video starts playing, a photo toggles the bars.
void ZHPhotoFlipper::carouselDidSelectIndex(ZCCarouselView& carousel, unsigned index) {
    if (index >= assets_.size()) return;
    if (&carousel == thumbCarousel.get()) {
        enlargementCarousel->setIndex(static_cast<int>(index));
        thumbCarousel->highlightTileAtIndex(index);
        updateTitle();
        // A tap on a thumbnail is reported with the same "swipe" event as a change of page.
        trackWithSwipe(true);
        // The index has already jumped, so the change block is empty and the transition merely
        // softens the switch.
        os::ViewAnimation::transitionWithView(enlargementCarousel, 0.3, os::ViewAnimationOptionTransitionCrossDissolve, [] {});
    } else if (isFlipperVideo(assets_[index])) {
        playVideo(assets_[index]);
    } else {
        toggleFullscreen();
    }
}

void ZHPhotoFlipper::carouselDidChangePage(ZCCarouselView& carousel, unsigned page) {
    // Scrolling the thumbnail strip does not change the photo, so its page changes are ignored.
    if (&carousel != enlargementCarousel.get()) return;
    updateTitle();
    loadAhead();
    double tw = thumbTileSize_.width, th = thumbTileSize_.height;
    // The strip scrolls just when the thumbnail is not fully in view. With thumbnails 110 wide and
    // a strip of 1024 at offset 0, page 5 covers 550 to 660 and nothing moves, while page 9 covers
    // 990 to 1100 and is scrolled to.
    os::Rect thumb(page * tw, 0, tw, th);
    os::Rect visible(thumbCarousel->contentOffset().x, 0, thumbCarousel->frame().size.width, thumbCarousel->frame().size.height);
    bool inside = thumb.origin.x >= visible.origin.x && thumb.origin.x + tw <= visible.origin.x + visible.size.width;
    if (!inside) thumbCarousel->scrollRectToVisible(thumb, true);
    thumbCarousel->highlightTileAtIndex(page);
    trackWithSwipe(true);
}

void ZHPhotoFlipper::toggleFullscreen() {
    // Hidden bars are shown before the animation, otherwise the slide back in could not be seen.
    if (headerView->isHidden()) {
        headerView->setHidden(false);
        adView->setHidden(false);
        thumbnailCaptionBox->setHidden(false);
    }
    // Holds off viewDidLayoutSubviews until the completion block clears it.
    isToggling_ = true;
    // An identity transform means the bars are in place and should leave; otherwise they are away
    // and return.
    bool away = headerView->transform().isIdentity();
    double headerShift = headerView->frame().size.height;
    // In portrait the box sits above the ad and has to travel past it to leave the screen: 130 +
    // 90 = 220. In landscape the ad is inside the box, so 130 is enough.
    double boxShift = thumbnailCaptionBox->frame().size.height + (adView->isHidden() || !isPortrait() ? 0 : adView->frame().size.height);
    os::Weak<ZHPhotoFlipper> weak = self<ZHPhotoFlipper>();
    os::ViewAnimation::animateWithDuration(0.3, [this, away, headerShift, boxShift] {
        headerView->setTransform(away ? os::AffineTransform::makeTranslation(0, -headerShift) : os::AffineTransform::identity());
        thumbnailCaptionBox->setTransform(away ? os::AffineTransform::makeTranslation(0, boxShift) : os::AffineTransform::identity());
    }, [weak, away](bool) {
        auto s = weak.lock();
        if (!s) return;
        s->headerView->setHidden(away);
        // In portrait the ad stays on screen in fullscreen; in landscape it goes with the box that
        // contains it.
        s->adView->setHidden(s->headerView->isHidden() && !s->isPortrait());
        s->thumbnailCaptionBox->setHidden(away);
        s->isToggling_ = false;
    });
}

void ZHPhotoFlipper::playVideo(const os::Ref<ZCAsset>& asset) {
    os::Rect vf = view()->frame();
    // Starts below the header: in a view 768 high the player runs from 44 to 676, leaving 92 at
    // the bottom.
    moviePlayerView->setFrame(os::Rect(vf.origin.x, 44, vf.size.width, vf.size.height - 136));
    moviePlayerView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    // The player view goes up before the lookup starts, so the user sees it and can press Done
    // while waiting.
    view()->addSubview(moviePlayerView);
    moviePlayerView->addSubview(stopVideoButton);
    std::string token;
    if (auto value = os::Bundle::mainBundle()->objectForInfoDictionaryKey(kVideoTokenSetting); value && value->text())
        token = *value->text();
    auto video = os::cast<ZCVideoAsset>(asset);
    // An asset of another type, or a video without an id, ends in the branch below, which takes
    // the player view down again.
    auto videoId = video ? video->brightcoveVideoId() : std::nullopt;
    auto catalogue = os::make<os::kit::VideoCatalogue>(token);
    os::Weak<ZHPhotoFlipper> weak = self<ZHPhotoFlipper>();
    auto removePlayer = [weak] {
        if (auto s = weak.lock()) s->stopVideoPlayer();
    };
    if (!videoId) {
        os::log(os::LogLevel::Warn, "No video id for the asset");
        removePlayer();
        return;
    }
    // The callback holds the catalogue so that it stays alive until the answer comes, and the
    // flipper weakly so that a slow lookup does not keep a closed screen.
    catalogue->lookUpVideo(*videoId, [weak, catalogue, removePlayer](std::optional<os::kit::VideoInfo> info, std::optional<os::Error> error) {
        auto s = weak.lock();
        if (!s) return;
        if (error || !info) {
            os::log(os::LogLevel::Warn, "Video lookup failed");
            removePlayer();
            return;
        }
        s->moviePlayerController->load(*info);
        s->moviePlayerController->play();
    });
}

// The common way out of video: the Done button, a missing id and a failed lookup all end here.
// Stopping works even when nothing was loaded yet, and the player view is kept for the next video.
void ZHPhotoFlipper::stopVideoPlayer() {
    if (moviePlayerController) moviePlayerController->stop();
    os::Weak<ZHPhotoFlipper> weak = self<ZHPhotoFlipper>();
    os::ViewAnimation::animateWithDuration(0.2, [weak] {
        if (auto s = weak.lock(); s && s->moviePlayerView) s->moviePlayerView->removeFromSuperview();
    });
}

void ZHPhotoFlipper::backPressed() {
    // Set first, so that an ad asking for permission during the steps below is already refused by
    // adViewShouldLoadWithParams.
    isClosing_ = true;
    auto repository = ZCImageRepository::sharedInstance();
    // The downloads run under several keys: the flipper's own for loading ahead, and one per tile.
    // Each visible tile of both carousels therefore has to be cancelled separately.
    repository->cancelDownloadsForKey(shared_from_this());
    for (auto& carousel : {enlargementCarousel, thumbCarousel})
        for (int i : carousel->visibleIndexes())
            if (auto tile = carousel->visibleTileWithIndex(i)) repository->cancelDownloadsForKey(tile);
    // The flipper does not close itself; the delegate is told and has to dismiss it.
    if (auto d = delegate()) d->photoFlipperWasDismissed(*this);
}

std::optional<bool> ZHPhotoFlipper::adViewShouldLoadWithParams(ZCAdView&, const os::Dictionary&) { return !isClosing_; }

std::string ZHPhotoFlipper::pageNameForTracking() const {
    // A publication state other than 0 gives the "used" name; state 0, and a flipper without a
    // style, gives the "new" name.
    return std::string(style() && style()->publicationState() != 0 ? "used" : "new") + "_model_photoflipper_photos_all";
}

void ZHPhotoFlipper::trackScreen() {
    os::Dictionary extra{{"caption_visible", std::string(thumbnailCaptionBox && thumbnailCaptionBox->isHidden() ? "true" : "false")}};
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(pageNameForTracking()), ZCTrackingName("page_enter"), style() ? style()->trackedStyle() : nullptr,
        nullptr, extra));
}

void ZHPhotoFlipper::trackWithSwipe(bool) {
    auto tracking = ZCTrackingService::sharedInstance();
    tracking->setTid("vehiclePhoto");
    tracking->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(pageNameForTracking()), ZCTrackingName("swipe"), style() ? style()->trackedStyle() : nullptr,
        nullptr, std::nullopt));
    // Every swipe event is followed by a "page_enter" event, so each photo also counts as a page
    // view.
    trackScreen();
}
