#pragma once
// The bar on top of a navigation controller: the top item's title (or title view), a back button
// for the item below it, and the left and right bar items as buttons.

#include <functional>

#include "os/ui/NavigationItem.h"
#include "os/ui/View.h"

namespace os {

class Label;
class Button;

class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;

    NavigationBar();
    explicit NavigationBar(const Rect& frame);
    ~NavigationBar() override;

    // Shows `top`; a back button titled from `back` appears when `back` is given and the top item
    // neither hides it nor has left items that replace it.
    void showItems(Ref<NavigationItem> top, Ref<NavigationItem> back);
    Ref<NavigationItem> topItem() const { return top_; }
    Ref<NavigationItem> backItem() const { return back_; }

    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> c);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool t) { translucent_ = t; }

    // What the back button does (the navigation controller pops).
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    Ref<Button> backButton() const { return backButton_; }
    Ref<Label> titleLabel();
    // The title text shown (the title view hides it).
    std::string title();

    void layoutSubviews() override;

private:
    void build();
    Ref<Button> buttonForItem(const Ref<BarButtonItem>& item);
    void clearItems();
    void stopObservingItems();
    void layOutBackButton(double left, double right, double titleWidth);

    Ref<NavigationItem> top_;
    Ref<NavigationItem> back_;
    std::optional<Color> barTint_;
    bool translucent_ = true;
    std::function<void()> backAction_;
    Ref<Label> titleLabel_;
    Ref<Button> backButton_;
    std::string backTitle_;  // the back item's whole title
    Ref<View> titleView_;
    std::vector<Ref<View>> left_;
    std::vector<Ref<View>> right_;
    std::vector<std::pair<Weak<BarButtonItem>, Ref<Button>>> observed_;
};

}  // namespace os
