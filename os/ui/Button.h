/*
 * Stores titles, colours and images by control state and shows the ones that fit the current
 * state. The current... getters look the value up by state() on each call, so nothing there goes
 * stale when the state changes. Insets feed the layout: changing one asks for a new layout pass.
 * The rect methods form a chain a subclass can override, from bounds to background and content
 * rects, and from the content rect to title and image rects.
 */
#pragma once
// A button: per-state titles, attributed titles, title colours, images and background images,
// shown through a title label and an image view that the button lays out.
#include <map>
#include <optional>
#include <string>

#include "os/gfx/AttributedString.h"
#include "os/ui/Control.h"

namespace os {

class Label;
class ImageView;
class Image;

enum class ButtonType { Custom, System, DetailDisclosure, InfoLight, InfoDark, ContactAdd, RoundedRect };

class Button : public Control {
public:
    Button();
    explicit Button(const Rect& frame);
    explicit Button(ButtonType type);
    static Ref<Button> buttonWithType(ButtonType type);

    ButtonType buttonType() const { return type_; }

    // Per-state values. A state without its own value uses the normal state's.
    void setTitleForState(std::optional<std::string> title, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    void setAttributedTitleForState(std::optional<AttributedString> title, unsigned state);
    std::optional<AttributedString> attributedTitleForState(unsigned state) const;
    void setTitleColorForState(std::optional<Color> color, unsigned state);
    std::optional<Color> titleColorForState(unsigned state) const;
    void setTitleShadowColorForState(std::optional<Color> color, unsigned state);
    std::optional<Color> titleShadowColorForState(unsigned state) const;
    void setImageForState(Ref<Image> image, unsigned state);
    // Returns a plain Ref, not an optional like the titles and colours, so no image is a null Ref.
    Ref<Image> imageForState(unsigned state) const;
    void setBackgroundImageForState(Ref<Image> image, unsigned state);
    Ref<Image> backgroundImageForState(unsigned state) const;

    // The values for the current state.
    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    std::optional<AttributedString> currentAttributedTitle() const { return attributedTitleForState(state()); }
    // Unlike titleColorForState this is not optional, so callers get a colour even when none has
    // been set for the state.
    Color currentTitleColor() const;
    Ref<Image> currentImage() const { return imageForState(state()); }
    Ref<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    // Made on first use; the button keeps them up to date with the current state.
    Ref<Label> titleLabel();
    Ref<ImageView> imageView();

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    // Insets move the title and image, so each inset setter asks for layout; the highlight flags
    // below are only stored.
    void setContentEdgeInsets(EdgeInsets i) { contentInsets_ = i; setNeedsLayout(); }
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(EdgeInsets i) { titleInsets_ = i; setNeedsLayout(); }
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(EdgeInsets i) { imageInsets_ = i; setNeedsLayout(); }
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool on) { adjustsImageWhenHighlighted_ = on; }
    bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
    void setShowsTouchWhenHighlighted(bool on) { showsTouchWhenHighlighted_ = on; }

    virtual Rect backgroundRectForBounds(const Rect& bounds) const;
    virtual Rect contentRectForBounds(const Rect& bounds) const;
    virtual Rect titleRectForContentRect(const Rect& contentRect) const;
    virtual Rect imageRectForContentRect(const Rect& contentRect) const;

    void layoutSubviews() override;
    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    void applyAppearance() override;
    Size sizeThatFits(Size size) const override;
    Size intrinsicContentSize() const override;
    std::string accessibilityLabel() const override;

protected:
    void stateDidChange() override;

private:
    // One table of values for one property. The whole state number is the key, so a combination
    // such as 1 | 2 is stored as its own entry, 3, apart from 1 and 2.
    template <class T> struct PerState {
        std::map<unsigned, T> values;
        std::optional<T> get(unsigned state) const;
    };
    void refresh();
    // Being const, titleSize and imageSize cannot call titleLabel() or imageView(), which may
    // create the views. They have to cope with both members still being null.
    Size titleSize() const;
    Size imageSize() const;

    ButtonType type_ = ButtonType::Custom;
    PerState<std::string> titles_;
    PerState<AttributedString> attributedTitles_;
    PerState<Color> titleColors_;
    PerState<Color> titleShadowColors_;
    PerState<Ref<Image>> images_;
    PerState<Ref<Image>> backgroundImages_;
    // Null until titleLabel() is first called; the same goes for imageView_ and imageView(). Check
    // before use.
    Ref<Label> titleLabel_;
    Ref<ImageView> imageView_;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
    bool adjustsImageWhenHighlighted_ = true;
    bool showsTouchWhenHighlighted_ = false;
};

}  // namespace os
