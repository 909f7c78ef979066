/*
 * A sheet keeps its buttons as a list of titles, and callers and the delegate name a button by its
 * position in that list. Two separate indexes mark the cancel and the destructive button, and both
 * start at -1, meaning none is marked. Showing starts from a view, a rectangle and a view, or a
 * bar button item, and the static calls deal with sheets as a group. The sheet does not own its
 * delegate or the view it is shown in.
 */
#pragma once
// Action sheets: a title and buttons. The initialiser puts the destructive button first, then the
// others, then Cancel last; callers that want another order build the sheet with
// addButtonWithTitle and set cancelButtonIndex themselves. A press sends clicked-button, then
// will-dismiss, closes the sheet, then did-dismiss; a dismissal from code skips clicked-button.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/ui/View.h"

namespace os {

class ActionSheet;
class BarButtonItem;
class Button;
class Label;

// The methods have empty bodies, so a delegate overrides just the calls it wants. The sheet comes
// by reference, which lets one delegate serve several sheets and tell them apart by address.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, long buttonIndex) { (void)buttonIndex; }
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet&, long buttonIndex) { (void)buttonIndex; }
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet&, long buttonIndex) { (void)buttonIndex; }
    virtual void willPresentActionSheet(ActionSheet&) {}
    virtual void actionSheetCancel(ActionSheet&) {}
};

enum class ActionSheetStyle { Automatic, Default, BlackTranslucent, BlackOpaque };

class ActionSheet : public View {
public:
    ActionSheet();
    ActionSheet(std::optional<std::string> title, const std::shared_ptr<ActionSheetDelegate>& delegate,
                std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles = {});

    std::optional<std::string> title() const { return title_; }
    void setTitle(std::optional<std::string> t);
    // Gives null when no delegate was set or the delegate has since been destroyed, so test the
    // result before use.
    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ActionSheetDelegate>& d) { delegate_ = d; }
    ActionSheetStyle actionSheetStyle() const { return style_; }
    void setActionSheetStyle(ActionSheetStyle s) { style_ = s; }

    long addButtonWithTitle(const std::string& title);
    // Signed, so it can be compared with an index that may be -1.
    long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
    std::string buttonTitleAtIndex(long index) const;
    const std::vector<std::string>& buttonTitles() const { return buttons_; }
    long cancelButtonIndex() const { return cancelIndex_; }
    // Takes the index as given, with no range check, and only marks a position: with the titles
    // Delete, Save, Cancel, passing 2 marks Cancel and moves nothing in the list.
    void setCancelButtonIndex(long i) { cancelIndex_ = i; setNeedsLayout(); }
    long destructiveButtonIndex() const { return destructiveIndex_; }
    void setDestructiveButtonIndex(long i) { destructiveIndex_ = i; setNeedsLayout(); }
    long firstOtherButtonIndex() const;

    void showInView(const Ref<View>& view);
    void showFromRect(const Rect& rect, const Ref<View>& view, bool animated);
    void showFromBarButtonItem(const Ref<BarButtonItem>& item, bool animated);
    bool isVisible() const { return visible_; }
    Ref<View> shownInView() const { return shownIn_.lock(); }
    Rect shownFromRect() const { return fromRect_; }

    void pressButtonAtIndex(long index);
    bool pressButtonWithTitle(const std::string& title);
    void dismissWithClickedButtonIndex(long index, bool animated);

    static std::vector<Ref<ActionSheet>> visibleSheets();
    static void resetAll();

    void layoutSubviews() override;
    std::string accessibilityLabel() const override;

private:
    void build();
    void rebuild();
    void present(const Ref<View>& host);
    void close(long index);

    std::optional<std::string> title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::vector<std::string> buttons_;
    long cancelIndex_ = -1;
    long destructiveIndex_ = -1;
    ActionSheetStyle style_ = ActionSheetStyle::Automatic;
    bool visible_ = false;
    bool dismissing_ = false;
    Weak<View> shownIn_;
    Rect fromRect_;
    Ref<View> panel_;
    Ref<Label> titleLabel_;
    std::vector<Ref<Button>> buttonViews_;
};

}  // namespace os
