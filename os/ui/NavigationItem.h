/*
 * Plain storage that a navigation bar reads; its setters only store and tell nobody. NavigationBar
 * rereads the title at each of its layouts, while the title view, bar items and back settings take
 * effect at its next showItems(). The back item belongs to the screen below: when B is shown above
 * A, the button is titled from A's item, while B's flags and left items decide whether it appears.
 */
#pragma once
// What a controller shows in a navigation bar: title or title view, back item, left and right items.
// The title view is kept across showings.

#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/ui/BarButtonItem.h"

namespace os {

class View;

class NavigationItem : public Object {
public:
    NavigationItem() = default;
    explicit NavigationItem(std::string title) : title_(std::move(title)) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string p) { prompt_ = std::move(p); }
    Ref<View> titleView() const { return titleView_; }
    void setTitleView(Ref<View> v) { titleView_ = std::move(v); }

    // The item shown as "back" on the screen pushed above this one.
    Ref<BarButtonItem> backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(Ref<BarButtonItem> b) { back_ = std::move(b); }
    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool h, bool animated = false) { (void)animated; hidesBack_ = h; }

    // The single form is the first of the list, or null when the list is empty.
    Ref<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
    void setLeftBarButtonItem(Ref<BarButtonItem> i, bool animated = false);
    const std::vector<Ref<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    // Entries must not be null, since NavigationBar uses each one unchecked.
    void setLeftBarButtonItems(std::vector<Ref<BarButtonItem>> items, bool animated = false) { (void)animated; left_ = std::move(items); }
    Ref<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
    void setRightBarButtonItem(Ref<BarButtonItem> i, bool animated = false);
    const std::vector<Ref<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<Ref<BarButtonItem>> items, bool animated = false) { (void)animated; right_ = std::move(items); }
    bool leftItemsSupplementBackButton() const { return supplement_; }
    // Matters only when there are left items: false makes them replace the back button, true lets
    // both show.
    void setLeftItemsSupplementBackButton(bool s) { supplement_ = s; }

private:
    std::string title_;
    std::string prompt_;
    Ref<View> titleView_;
    Ref<BarButtonItem> back_;
    bool hidesBack_ = false;
    bool supplement_ = false;
    std::vector<Ref<BarButtonItem>> left_;
    std::vector<Ref<BarButtonItem>> right_;
};

}  // namespace os
