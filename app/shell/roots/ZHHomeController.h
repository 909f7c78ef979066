#pragma once
// The tablet's root: one of five sections at a time as its only child screen, right of a tray of
// section buttons along the left edge and above the banner ad. A tray tap switches sections with a
// two-step slide; a tap on the shown section's button peels it aside under a glass pane, and a
// touch on the pane slides it back. Sections are built lazily, kept, and dropped on a memory
// warning (except the one shown). The banner goes to the installer's ZVShellAds provider, finder
// results and style-detail dismissal to its ZVShellFinder provider.
#include <functional>
#include <string>
#include <vector>

#include "os/ui/ViewController.h"

namespace os {
class GestureRecognizer;
class Label;
}  // namespace os

class ZHHomeController : public os::ViewController {
public:
    enum Position { kPositionInPlace = 0, kPositionRight = 1, kPositionPeeled = 2 };

    ZHHomeController();

    static constexpr double kLeftMargin = 52;
    static constexpr double kPeeledMargin = 210;
    static constexpr double kTopMargin = 20;
    static constexpr double kPeelDuration = 0.3;
    static constexpr double kSlideDuration = 0.5;
    double leftMargin() const { return kLeftMargin; }
    double peeledMargin() const { return kPeeledMargin; }
    const std::string& lastNavIndexKey() const;
    const std::string& pageNameForTracking() const;

    // Outlets.
    os::Ref<os::View> navTray() const { return navTray_; }
    void setNavTray(os::Ref<os::View> v) { navTray_ = std::move(v); }
    os::Ref<os::View> adView() const { return adView_; }
    void setAdView(os::Ref<os::View> v) { adView_ = std::move(v); }
    os::Ref<os::View> savedInventoryBubbleView() const { return bubble_.lock(); }
    void setSavedInventoryBubbleView(const os::Ref<os::View>& v) { bubble_ = v; }
    os::Ref<os::Label> savedInventoryCountLabel() const { return countLabel_.lock(); }
    void setSavedInventoryCountLabel(const os::Ref<os::Label>& l) { countLabel_ = l; }

    const std::vector<std::string>& identifiers() const { return identifiers_; }
    const std::vector<os::Ref<os::ViewController>>& controllers() const { return controllers_; }
    int navIndex() const { return navIndex_; }
    bool isAnimating() const { return animating_; }
    os::Ref<os::View> glassPane() const { return glassPane_; }

    void awakeFromNib() override;
    void prepareControllers();
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void didRotateFromInterfaceOrientation(os::InterfaceOrientation from) override;
    void didReceiveMemoryWarning() override;
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskAll; }

    void navButtonTapped(const os::Ref<os::GestureRecognizer>& recognizer);
    void navigateTo(int index);
    void setNavIndex(int index);
    void setNavIndexForce(int index, bool force);
    os::Ref<os::ViewController> controllerForIndexInitNew(unsigned index, bool initNew);
    void transitionFromToFinderControllerWithData(const os::Ref<os::ViewController>& sender,
                                                  const os::Ref<os::Object>& result);
    void animateChildControllerPosition(const os::Ref<os::ViewController>& controller, int position,
                                        std::function<void()> completion);
    void setTransformForPositionController(int position, const os::Ref<os::ViewController>& controller);
    os::Ref<os::View> newGlassPaneWithRect(const os::Rect& rect);
    void removeGlassPane();
    void glassPaneTapped(const os::Ref<os::GestureRecognizer>& recognizer);
    void trackScreen();

    // The content frame of a section screen.
    os::Rect contentFrame();

    // The scene "Home" of "iPad": the tray with one button per tray section, the banner.
    static void registerScene();

    std::string className() const override { return "ZHHomeController"; }

private:
    void highlightTray(int index);

    os::Ref<os::View> navTray_;
    os::Ref<os::View> adView_;
    os::Weak<os::View> bubble_;
    os::Weak<os::Label> countLabel_;
    std::vector<std::string> identifiers_;
    std::vector<os::Ref<os::ViewController>> controllers_;
    int navIndex_ = -1;
    bool animating_ = false;
    os::Ref<os::View> glassPane_;
};
