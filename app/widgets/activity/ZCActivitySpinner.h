#pragma once
// A loading indicator: a ring picture turning around a still centre picture, one revolution a
// second. States: 0 stopped, 1 turning, 2 retry (a retry picture shows and a tap reaches the
// delegate). A change away from turning waits for the running revolution to end.
#include <functional>
#include <memory>
#include <vector>

#include "app/widgets/activity/ZCActivitySpinnerDelegate.h"
#include "os/ui/ImageView.h"
#include "os/ui/View.h"

class ZCActivitySpinner : public os::View {
public:
    explicit ZCActivitySpinner(const os::Rect& frame = os::Rect::zero());
    ~ZCActivitySpinner() override;

    void startAnimating();
    void stopAnimating();
    void stopAnimatingWithRetry(bool retry);
    // Replaces any stored completion (also with none); it runs once the stop has been shown.
    void stopAnimatingWithRetryCompletion(bool retry, std::function<void()> completion);

    int state() const { return state_; }
    void setState(int state);
    bool animating() const { return state_ == 1; }
    bool isSpinning() const { return spinning_; }

    const os::Ref<os::ImageView>& ringImageView() { sharedInit(); return ringImageView_; }
    const os::Ref<os::ImageView>& centerImageView() { sharedInit(); return centerImageView_; }
    const std::vector<os::Ref<os::View>>& retryViews() { sharedInit(); return retryViews_; }
    void setRetryViews(std::vector<os::Ref<os::View>> views) { retryViews_ = std::move(views); }
    const std::vector<os::Ref<os::View>>& shadeViews() const { return shadeViews_; }
    void setShadeViews(std::vector<os::Ref<os::View>> views) { shadeViews_ = std::move(views); }
    std::shared_ptr<ZCActivitySpinnerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZCActivitySpinnerDelegate>& d) { delegate_ = d; }

    void tapped();
    // Fades the views in or out over 0.2 s; nothing when the list is empty or its first view is
    // already in the wanted state.
    void setHiddenViews(bool hidden, const std::vector<os::Ref<os::View>>& views);

    void didMoveToSuperview() override;
    // The set-up of both creation paths; it runs once, on first use (a view cannot add its
    // subviews while it is being made).
    void sharedInit();

private:
    void updateDisplayState();
    void turnEnded();
    os::Ref<os::ImageView> centredImageView(const char* name);

    int state_ = 0;
    bool spinning_ = false;
    bool setUp_ = false;
    os::Ref<os::ImageView> ringImageView_;
    os::Ref<os::ImageView> centerImageView_;
    std::vector<os::Ref<os::View>> retryViews_;
    std::vector<os::Ref<os::View>> shadeViews_;
    std::weak_ptr<ZCActivitySpinnerDelegate> delegate_;
    std::function<void()> completion_;
};
