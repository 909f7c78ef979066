#pragma once
// A loading indicator drawn as a toothed wheel (two shape layers) that turns one tooth pitch
// every 0.5 s. States: 0 stopped, 1 turning, 2 retry (the teeth fold into a circle and a tap
// reaches the delegate). A change away from turning waits for the running turn to end.
#include <functional>
#include <memory>
#include <vector>

#include "app/widgets/activity/ZCActivityGearDelegate.h"
#include "os/gfx/Path.h"
#include "os/ui/ShapeLayer.h"
#include "os/ui/View.h"

class ZCActivityGear : public os::View {
public:
    explicit ZCActivityGear(const os::Rect& frame = os::Rect::zero(), int numberOfSpokes = 0);
    ~ZCActivityGear() override;

    void startAnimating();
    void stopAnimating();
    void stopAnimatingWithRetry(bool retry);
    void stopAnimatingWithRetryCompletion(bool retry, std::function<void()> completion);
    int state() const { return state_; }
    void setState(int state);

    int numberOfSpokes() const { return numberOfSpokes_; }
    void setNumberOfSpokes(int n) { numberOfSpokes_ = n; }
    os::Color strokeColor() const { return strokeColor_; }
    // The view itself stays clear: the colour becomes the outline colour of both layers.
    void setGearBackgroundColor(const os::Color& color);
    const os::Ref<os::ShapeLayer>& gearLayer() const { return gearLayer_; }
    const os::Ref<os::ShapeLayer>& wheelLayer() const { return wheelLayer_; }
    os::Ref<os::View> shadeView() const { return shadeView_; }
    void setShadeView(os::Ref<os::View> v) { shadeView_ = std::move(v); }
    const std::vector<os::Ref<os::View>>& extraShadeViews() const { return extraShadeViews_; }
    void setExtraShadeViews(std::vector<os::Ref<os::View>> v) { extraShadeViews_ = std::move(v); }
    const std::vector<os::Ref<os::View>>& retryViews() const { return retryViews_; }
    void setRetryViews(std::vector<os::Ref<os::View>> v) { retryViews_ = std::move(v); }
    std::shared_ptr<ZCActivityGearDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZCActivityGearDelegate>& d) { delegate_ = d; }
    bool isTurning() const { return turning_; }

    // The wheel's outline; with `collapsed` a plain circle of the inner radius.
    os::Path gearPathCollapsed(bool collapsed) const;
    void rotateAndRepeat(bool repeat);
    void displayStatePrevious(int state, int previous);
    void tapped();
    void setHiddenViews(bool hidden, const std::vector<os::Ref<os::View>>& views);

    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    void addTapRecognizer();
    void turnEnded();
    void runCompletion();

    int state_ = 0;
    int numberOfSpokes_ = 8;
    bool turning_ = false;
    bool tapAdded_ = false;
    os::Color strokeColor_ = os::Color::black();
    os::Ref<os::ShapeLayer> gearLayer_;
    os::Ref<os::ShapeLayer> wheelLayer_;
    os::Ref<os::View> shadeView_;
    std::vector<os::Ref<os::View>> extraShadeViews_;
    std::vector<os::Ref<os::View>> retryViews_;
    std::weak_ptr<ZCActivityGearDelegate> delegate_;
    std::function<void()> completion_;
};
