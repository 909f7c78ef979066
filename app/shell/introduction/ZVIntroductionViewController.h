#pragma once
// The introduction: a first page with a looping background video over which the logo grows in
// and a line of text fades in, then one picture slide for each entry of the setting
// "WhatIsNewSlideList". Paged by swipes and taps; left by "Skip" (middle pages) or
// "Start Searching" (the last page).
#include <memory>

#include "os/ui/GestureRecognizer.h"
#include "os/ui/ScrollViewDelegate.h"
#include "os/ui/ViewController.h"

namespace os {
class Button;
class ScrollView;
class MoviePlayerController;
class ImageView;
class Label;
}  // namespace os

class ZVIntroductionViewController : public os::ViewController,
                                     public os::ScrollViewDelegate,
                                     public os::GestureRecognizerDelegate {
public:
    static constexpr const char* kSlideListSetting = "WhatIsNewSlideList";
    static constexpr double kLogoAnimationStart = 0.25;
    static constexpr double kTextAnimationStart = 1.25;

    os::Ref<os::ScrollView> scrollView() const { return scrollView_.lock(); }
    void setScrollView(const os::Ref<os::ScrollView>& v) { scrollView_ = v; }
    os::Ref<os::Button> skipButton() const { return skipButton_.lock(); }
    void setSkipButton(const os::Ref<os::Button>& b) { skipButton_ = b; }
    os::Ref<os::Button> startSearchingButton() const { return startSearchingButton_.lock(); }
    void setStartSearchingButton(const os::Ref<os::Button>& b) { startSearchingButton_ = b; }
    const os::Ref<os::MoviePlayerController>& videoPlayer() const { return videoPlayer_; }
    unsigned long slideCount() const { return slideCount_; }
    unsigned long currentPage() const { return currentPage_; }
    const os::Ref<os::TapGestureRecognizer>& tapRec() const { return tapRec_; }
    os::Ref<os::ImageView> logoView() const { return logo_; }
    os::Ref<os::Label> textLabel() const { return text_; }
    // The first page's line on how to go on; none when there is no slide after it.
    os::Ref<os::Label> hintLabel() const { return hint_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setupIntro();
    void setupVideo();
    void updateButtons();
    bool gestureRecognizerShouldBegin(os::GestureRecognizer& recognizer) override;
    void handleTouch(const os::Ref<os::GestureRecognizer>& recognizer) { (void)recognizer; }
    void scrollViewDidEndDecelerating(os::ScrollView& scrollView) override;
    void skipButtonTapped();
    void startSearchingButtonTapped();
    void trackScreen();

    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    // The scene "IntroductionViewController" of "iPhone_AutoLayout".
    static void registerScene();

    std::string className() const override { return "ZVIntroductionViewController"; }

private:
    os::Weak<os::ScrollView> scrollView_;
    os::Weak<os::Button> skipButton_;
    os::Weak<os::Button> startSearchingButton_;
    os::Ref<os::MoviePlayerController> videoPlayer_;
    unsigned long slideCount_ = 1;
    unsigned long currentPage_ = 0;
    os::Ref<os::TapGestureRecognizer> tapRec_;
    os::Ref<os::ImageView> logo_;
    os::Ref<os::Label> text_;
    os::Ref<os::Label> hint_;
};
