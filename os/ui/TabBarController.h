#pragma once
// Tabs of controllers with a bar of items at the bottom. Only the selected controller is shown and
// gets the appearance calls. Selecting from code does not ask the delegate; a user's tap does.

#include <vector>

#include "os/gfx/Color.h"
#include "os/ui/ViewController.h"

namespace os {

class TabBarController;
class Button;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool tabBarControllerShouldSelectViewController(TabBarController&, ViewController&) { return true; }
    virtual void tabBarControllerDidSelectViewController(TabBarController&, ViewController&) {}
};

class TabBarController : public ViewController {
public:
    static constexpr double kTabBarHeight = 49;

    TabBarController();

    const std::vector<Ref<ViewController>>& viewControllers() const { return tabs_; }
    void setViewControllers(std::vector<Ref<ViewController>> controllers, bool animated = false);
    long selectedIndex() const { return selected_; }
    void setSelectedIndex(long index);
    Ref<ViewController> selectedViewController() const;
    void setSelectedViewController(const Ref<ViewController>& controller);
    // A user's tap on a tab: should-select, then the change, then did-select.
    bool userSelectIndex(long index);

    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TabBarControllerDelegate>& d) { delegate_ = d; }

    // The bar: its view, the selected tint and the selection indicator image.
    Ref<View> tabBar();
    Rect tabBarFrame() const;
    std::optional<Color> selectedImageTintColor() const { return selectedTint_; }
    void setSelectedImageTintColor(std::optional<Color> c) { selectedTint_ = c; }
    Ref<Image> selectionIndicatorImage() const { return indicator_; }
    void setSelectionIndicatorImage(Ref<Image> i) { indicator_ = std::move(i); }
    const std::vector<Ref<Button>>& tabButtons() const { return buttons_; }

    void loadView() override;
    std::vector<Ref<ViewController>> childrenForAppearanceForwarding() const override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override;

    void layoutContent();

private:
    void rebuildBar();
    void show(long index, bool notifyAppearance);

    std::vector<Ref<ViewController>> tabs_;
    long selected_ = -1;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
    Ref<View> bar_;
    Ref<View> content_;
    std::vector<Ref<Button>> buttons_;
    std::optional<Color> selectedTint_;
    Ref<Image> indicator_;
};

}  // namespace os
