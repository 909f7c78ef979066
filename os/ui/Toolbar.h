#pragma once
// A toolbar: bar button items laid out left to right. Flexible spaces share the width left over,
// fixed spaces take their width, custom views keep their size, other items become buttons that
// press their item when tapped.
#include <optional>
#include <vector>

#include "os/ui/BarStyle.h"
#include "os/ui/View.h"

namespace os {

class BarButtonItem;
class Button;
class Image;

class Toolbar : public View {
public:
    Toolbar();
    explicit Toolbar(const Rect& frame);
    ~Toolbar() override;

    const std::vector<Ref<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<Ref<BarButtonItem>> items, bool animated = false);
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle s) { barStyle_ = s; setNeedsDisplay(); }
    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> c) { barTint_ = c; setNeedsDisplay(); }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool on) { translucent_ = on; setNeedsDisplay(); }
    void setBackgroundImage(Ref<Image> image) { backgroundImage_ = std::move(image); setNeedsDisplay(); }
    const Ref<Image>& backgroundImage() const { return backgroundImage_; }

    // The view showing an item (its button or custom view); nullptr for spaces.
    Ref<View> viewForItem(const Ref<BarButtonItem>& item) const;
    // Laid-out frames of the items, in item order (spaces included).
    std::vector<Rect> itemFrames() const;

    void layoutSubviews() override;
    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    Size sizeThatFits(Size size) const override { return {size.width, 44}; }

private:
    Size naturalSize(const BarButtonItem& item) const;
    void stopObservingItems();

    std::vector<Ref<BarButtonItem>> items_;
    std::vector<Ref<View>> itemViews_;  // parallel to items_
    BarStyle barStyle_ = BarStyle::Default;
    std::optional<Color> barTint_;
    bool translucent_ = true;
    Ref<Image> backgroundImage_;
};

}  // namespace os
