#pragma once
// The tablet's settings section: a title area (a pinch on it opens the admin section) over a
// content area holding the settings table's view, and a gear that turns while a ZIP code or
// position is being resolved.
#include "os/ui/ViewController.h"

namespace os {
class GestureRecognizer;
}
class ZCActivityGear;
class ZHHomeController;
class ZHSettingsTableViewController;

class ZHSettingsController : public os::ViewController {
public:
    static constexpr int kSettingsIndex = 3;
    static constexpr int kAdminIndex = 4;

    os::Ref<os::View> titleView() const { return titleView_.lock(); }
    void setTitleView(const os::Ref<os::View>& v) { titleView_ = v; }
    os::Ref<os::View> contentView() const { return contentView_.lock(); }
    void setContentView(const os::Ref<os::View>& v) { contentView_ = v; }
    os::Ref<ZCActivityGear> activityGear() const { return activityGear_.lock(); }
    void setActivityGear(const os::Ref<ZCActivityGear>& v) { activityGear_ = v; }
    const os::Ref<ZHSettingsTableViewController>& tableViewController() const { return tableViewController_; }
    os::Ref<ZHHomeController> parentController() const { return parentController_.lock(); }
    int index() const { return index_; }

    void awakeFromNib() override;
    void viewDidLoad() override;
    // The table's view lives in this screen's view without containment: its appearance calls
    // come from here.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Title on top, content below it, the table filling the content.
    void viewDidLayoutSubviews() override;
    void navBarPinched(const os::Ref<os::GestureRecognizer>& recognizer);
    void adminDoneTapped();
    void willMoveToParentViewController(os::ViewController* parent) override;
    // Brings the settings section back on the tablet root (the recorded one, else the window's).
    void navigateToSelf();

    // The scenes "Settings" and "SettingsTable" of "iPad" (and the document screen).
    static void registerScenes();

    std::string className() const override { return "ZHSettingsController"; }

private:
    os::Weak<os::View> titleView_;
    os::Weak<os::View> contentView_;
    os::Weak<ZCActivityGear> activityGear_;
    os::Ref<ZHSettingsTableViewController> tableViewController_;
    os::Weak<ZHHomeController> parentController_;
    int index_ = 0;
};
