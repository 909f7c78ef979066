/*
 * Puts the screen's title in the middle of a white view and adds a way to close it when it was
 * presented. The label is built once, when the view loads. The Close control is chosen on
 * appearance, when it can be seen whether a navigation controller holds the screen, and both forms
 * of it run the same closure.
 */
#include "app/shell/roots/ZVPlaceholderViewController.h"

#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/View.h"

namespace {

constexpr const char* kCloseTitle = "Close";

}  // namespace

ZVPlaceholderViewController::ZVPlaceholderViewController(std::string sceneIdentifier, std::string title)
    : sceneIdentifier_(std::move(sceneIdentifier)) {
    // Must be set before the view loads: viewDidLoad copies it into the label once, and later
    // title changes are not carried over here.
    setTitle(std::move(title));
}

void ZVPlaceholderViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(os::Color::withWhite(1));
    auto bounds = root->bounds();
    // Centred vertically: in a 320 by 568 view the label starts at y = 568 / 2 - 22 = 262 and is
    // 320 - 40 = 280 wide.
    titleLabel_ = os::make<os::Label>(os::Rect{{20, bounds.size.height / 2 - 22}, {bounds.size.width - 40, 44}});
    titleLabel_->setText(title());
    titleLabel_->setTextColor(os::Color::withWhite(0.2));
    titleLabel_->setTextAlignment(os::TextAlignment::Center);
    root->addSubview(titleLabel_);
}

void ZVPlaceholderViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    // The handler ends up in a control this screen owns, so a strong reference would make a cycle
    // and keep the screen alive.
    os::Weak<ZVPlaceholderViewController> weak = self<ZVPlaceholderViewController>();
    auto close = [weak] {
        if (auto self = weak.lock()) self->dismissViewControllerAnimated(true);
    };
    auto* navigation = navigationController();
    if (navigation) {
        // The root of a presented navigation controller closes it from the bar.
        bool presentedRoot = navigation->presentingViewController() && !navigation->viewControllers().empty() &&
                             navigation->viewControllers().front().get() == this;
        // This runs on each appearance, so an existing left item is kept. Screens pushed above the
        // root get no Close item.
        if (presentedRoot && !navigationItem()->leftBarButtonItem())
            navigationItem()->setLeftBarButtonItem(
                os::make<os::BarButtonItem>(kCloseTitle, os::BarButtonItemStyle::Plain, [close](auto&&...) { close(); }));
        return;
    }
    // A button from an earlier appearance is reused, not added twice.
    if (!presentingViewController() || closeButton_) return;
    closeButton_ = os::make<os::Button>(os::ButtonType::System);
    closeButton_->setFrame(os::Rect{{8, 20}, {80, 44}});
    closeButton_->setTitleForState(kCloseTitle, os::ControlStateNormal);
    closeButton_->setAccessibilityLabel(kCloseTitle);
    closeButton_->addTarget(this, [close](const os::Ref<os::Control>&, const os::Event*) { close(); },
                            os::ControlEventTouchUpInside);
    view()->addSubview(closeButton_);
}
