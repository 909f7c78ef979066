#pragma once
// The tablet's full-screen viewer for the photos and videos of one style: a paging carousel of
// zoomable photos over a strip of thumbnails, a header with the position and a back button, the
// caption and a banner. A tap on a photo slides header and strip away (and back), a tap on a
// video plays it, a tap on a thumbnail jumps there. The delegate takes the viewer off screen.
#include <memory>
#include <vector>

#include "app/research/detail/ZHPhotoFlipperDelegate.h"
#include "app/research/detail/ZHViewController.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/shell/ads/ZCAdViewDelegate.h"
#include "app/vehicles/media/ZCAsset.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewDelegate.h"
#include "kits/video/VideoPlayer.h"

namespace os {
class Label;
class Button;
}  // namespace os

class ZHPhotoFlipper : public ZHViewController,
                       public ZCCarouselViewDataSource,
                       public ZCCarouselViewDelegate,
                       public ZCAdViewDelegate {
public:
    static constexpr const char* kEnlargementNib = "ZHPhotoFlipperEnlargement";
    static constexpr const char* kThumbNib = "ZHPhotoFlipperThumb";
    static constexpr const char* kTileIdentifier = "Photo";
    // The application setting holding the video catalogue's access token.
    static constexpr const char* kVideoTokenSetting = "Video Catalogue Access Token";
    static constexpr int kStatusBarSubviewTag = 999;

    static void registerNibs();
    // "%ld of %lu".
    static std::string titleFor(long index, std::size_t count);
    // The pages load-ahead fetches around `index` of `count`, previous first.
    static std::vector<long> loadAheadIndexes(long index, std::size_t count);

    // Set before showing.
    const std::vector<os::Ref<ZCAsset>>& assets() const { return assets_; }
    void setAssets(std::vector<os::Ref<ZCAsset>> assets) { assets_ = std::move(assets); }
    unsigned index() const { return index_; }
    void setIndex(unsigned index) { index_ = index; }
    std::shared_ptr<ZHPhotoFlipperDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZHPhotoFlipperDelegate>& d) { delegate_ = d; }

    // State.
    bool isClosing() const { return isClosing_; }
    bool loading() const { return loading_; }
    bool isToggling() const { return isToggling_; }
    bool isAdExpanded() const { return isAdExpanded_; }
    os::Size thumbTileSize() const { return thumbTileSize_; }
    const os::Ref<os::View>& statusBarSubView() const { return statusBarSubView_; }

    // Outlets.
    os::Ref<ZCCarouselView> enlargementCarousel, thumbCarousel;
    os::Ref<os::View> headerView, thumbnailCaptionBox, captionAdBox;
    os::Ref<os::Label> caption, titleLabel;
    os::Ref<os::Button> backButton, stopVideoButton;
    os::Ref<ZCAdView> adView;
    // The playback controller: its view and the player behind it.
    os::Ref<os::View> moviePlayerView;
    os::Ref<os::kit::VideoPlayer> moviePlayerController;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void willRotateToInterfaceOrientation(os::InterfaceOrientation o, double duration) override;

    void updateTitle();
    void loadAhead();
    void toggleFullscreen();
    void playVideo(const os::Ref<ZCAsset>& asset);
    void stopVideoPlayer();
    void backPressed();

    void trackScreen() override;
    void trackWithSwipe(bool swiped);
    std::string pageNameForTracking() const;

    // Carousels.
    unsigned numberOfTilesInCarousel(ZCCarouselView& carousel) override;
    os::Size carouselSizeForTileAtIndex(ZCCarouselView& carousel, unsigned index) override;
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView& carousel, unsigned index) override;
    os::Ref<os::View> carouselUpdateTileForIndex(ZCCarouselView& carousel, const os::Ref<os::View>& tile,
                                                unsigned index) override;
    void carouselDidSelectIndex(ZCCarouselView& carousel, unsigned index) override;
    void carouselDidChangePage(ZCCarouselView& carousel, unsigned page) override;

    // Ad.
    std::optional<bool> adViewShouldLoadWithParams(ZCAdView& adView, const os::Dictionary& params) override;

    std::string className() const override { return "ZHPhotoFlipper"; }

private:
    bool isPortrait() const;
    void sizeImageViewOfTile(const os::Ref<os::View>& tile);
    void downloadThumbForTile(const os::Ref<os::View>& tile, const os::Ref<ZCAsset>& asset);

    bool isClosing_ = false;
    os::Ref<os::View> statusBarSubView_;
    bool loading_ = true;
    bool adAvailable_ = false;
    bool isToggling_ = false;
    bool isAdExpanded_ = false;
    std::vector<os::Ref<ZCAsset>> assets_;
    unsigned index_ = 0;
    std::weak_ptr<ZHPhotoFlipperDelegate> delegate_;
    os::Size thumbTileSize_;
};
