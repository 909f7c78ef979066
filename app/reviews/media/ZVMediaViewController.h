#pragma once
// One page of the media gallery: a zoomable image with its caption panel, a spinner while the
// image loads and, for a video, a play button. Playing and the chrome belong to the delegate.

#include <memory>

#include "app/reviews/media/ZVMediaGalleryDelegate.h"
#include "os/ui/ScrollViewDelegate.h"
#include "os/ui/ViewController.h"

namespace os {
class ActivityIndicatorView;
class Button;
class GestureRecognizer;
class ImageView;
class Label;
class ScrollView;
class TapGestureRecognizer;
}  // namespace os

class ZVMediaViewController : public os::ViewController, public os::ScrollViewDelegate {
public:
    static constexpr const char* kSceneIdentifier = "MediaViewController";
    static constexpr double kMaximumZoomScale = 2;
    static constexpr double kPanelFadeDuration = 0.2;

    ZVMediaViewController() = default;

    os::Ref<os::ScrollView> scrollView() const { return scrollView_.lock(); }
    os::Ref<os::ImageView> mediaImage() const { return mediaImage_.lock(); }
    os::Ref<os::Label> titleLabel() const { return titleLabel_.lock(); }
    os::Ref<os::Label> detailLabel() const { return detailLabel_.lock(); }
    os::Ref<os::View> informationView() const { return informationView_.lock(); }
    os::Ref<os::Button> playButton() const { return playButton_.lock(); }
    os::Ref<os::ActivityIndicatorView> activityIndicator() const { return activityIndicator_.lock(); }
    const os::Ref<os::TapGestureRecognizer>& toggleUserInterfaceTapGestureRecognizer() const { return toggleTap_; }
    const os::Ref<os::TapGestureRecognizer>& zoomTapGestureRecognizer() const { return zoomTap_; }

    const os::Ref<ZVVehicleMedia>& media() const { return media_; }
    void setMedia(os::Ref<ZVVehicleMedia> media) { media_ = std::move(media); }
    long pageIndex() const { return pageIndex_; }
    void setPageIndex(long index) { pageIndex_ = index; }
    std::shared_ptr<ZVMediaGalleryDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVMediaGalleryDelegate>& d) { delegate_ = d; }
    // YES while further zoom is possible: the zoom scale differs from the maximum.
    bool isAtMaximumZoom() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    os::Ref<os::View> viewForZoomingInScrollView(os::ScrollView& scrollView) override;
    void toggleUserInterface(const os::Ref<os::GestureRecognizer>& sender);
    void zoom(const os::Ref<os::GestureRecognizer>& sender);
    void playVideo();
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskAll; }

    // The rectangle a zoom tap at `tap` (scroll view coordinates) zooms in to from `scale`.
    static os::Rect zoomRectForTap(os::Size frame, double scale, os::Point tap);

    static void registerScene(const std::string& storyboard);
    std::string className() const override { return "ZVMediaViewController"; }

private:
    void buildView();

    os::Weak<os::ScrollView> scrollView_;
    os::Weak<os::ImageView> mediaImage_;
    os::Weak<os::Label> titleLabel_, detailLabel_;
    os::Weak<os::View> informationView_;
    os::Weak<os::Button> playButton_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    os::Ref<os::TapGestureRecognizer> toggleTap_, zoomTap_;
    os::Ref<ZVVehicleMedia> media_;
    long pageIndex_ = 0;
    std::weak_ptr<ZVMediaGalleryDelegate> delegate_;
};
