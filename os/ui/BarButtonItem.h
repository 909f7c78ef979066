#pragma once
// Items of navigation bars and toolbars: a title or image, a system item or a custom view, with a
// target-action as a plain callback.

#include <functional>
#include <string>

#include "os/base/Object.h"
#include "os/gfx/Color.h"
#include "os/gfx/Image.h"

namespace os {

class View;

enum class BarButtonItemStyle { Plain, Bordered, Done };
enum class BarButtonSystemItem { None, Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Compose, Reply, Action, Organize, Bookmarks, Search, Refresh, Stop, Camera, Trash, Play, Pause, Rewind, FastForward };

class BarButtonItem : public Object {
public:
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem() = default;
    BarButtonItem(std::string title, BarButtonItemStyle style, Action action = {});
    BarButtonItem(Ref<Image> image, BarButtonItemStyle style, Action action = {});
    BarButtonItem(BarButtonSystemItem item, Action action = {});
    explicit BarButtonItem(Ref<View> customView);

    const std::string& title() const { return title_; }
    // Title and enabled state are observable ("title", "enabled"): the bars showing the item follow.
    void setTitle(std::string t);
    Ref<Image> image() const { return image_; }
    void setImage(Ref<Image> i) { image_ = std::move(i); }
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle s) { style_ = s; }
    BarButtonSystemItem systemItem() const { return systemItem_; }
    Ref<View> customView() const { return customView_; }
    void setCustomView(Ref<View> v) { customView_ = std::move(v); }
    double width() const { return width_; }  // fixed spaces
    void setWidth(double w) { width_ = w; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    long tag() const { return tag_; }
    void setTag(long t) { tag_ = t; }
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> c) { tint_ = c; }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string l) { accessibilityLabel_ = std::move(l); }

    void setAction(Action a) { action_ = std::move(a); }
    bool hasAction() const { return static_cast<bool>(action_); }
    // What a tap does: runs the action when enabled. Returns whether it ran.
    bool press();

private:
    std::string title_;
    Ref<Image> image_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    BarButtonSystemItem systemItem_ = BarButtonSystemItem::None;
    Ref<View> customView_;
    double width_ = 0;
    bool enabled_ = true;
    long tag_ = 0;
    std::optional<Color> tint_;
    std::string accessibilityLabel_;
    Action action_;
};

}  // namespace os
