/*
 * Implements a button whose title, colors and images are stored per control state and shown
 * through a label and an image view made on first need. Setters and state changes end in
 * refresh(), which resolves the values for the current state, pushes them into the subviews and
 * asks for layout and drawing. Layout then measures image and title and places them side by side
 * in the content rectangle, image first. The background image and the info glyph are drawn by the
 * button itself.
 */
#include "os/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Appearance.h"

namespace os {

template <class T> std::optional<T> Button::PerState<T>::get(unsigned state) const {
    auto it = values.find(state);
    if (it != values.end()) return it->second;
    // Highlighted+selected falls back to selected, then to normal.
    if (state & ControlStateSelected) {
        it = values.find(ControlStateSelected);
        if (it != values.end()) return it->second;
    }
    // Also reached when a selected state has no Selected value, so disabled+selected tries the
    // exact state, Selected, Disabled and then Normal. Highlighted alone goes straight to Normal.
    if (state & ControlStateDisabled) {
        it = values.find(ControlStateDisabled);
        if (it != values.end()) return it->second;
    }
    it = values.find(ControlStateNormal);
    if (it != values.end()) return it->second;
    return std::nullopt;
}

namespace {
// An absent value erases the entry, so lookups for that state fall back again.
template <class T> void setValue(std::map<unsigned, T>& values, std::optional<T> value, unsigned state) {
    if (value)
        values[state] = std::move(*value);
    else
        values.erase(state);
}
}  // namespace

Button::Button() : Button(Rect::zero()) {}

// Not opaque, since a button without a background image leaves most of its area undrawn.
Button::Button(const Rect& frame) : Control(frame) { setOpaque(false); }

Button::Button(ButtonType type) : Button(Rect::zero()) {
    type_ = type;
    if (type == ButtonType::DetailDisclosure || type == ButtonType::InfoLight || type == ButtonType::InfoDark ||
        type == ButtonType::ContactAdd) {
        // The same 22-point square that sizeThatFits reports for these types.
        setFrame(Rect(0, 0, 22, 22));
    }
}

Ref<Button> Button::buttonWithType(ButtonType type) { return make<Button>(type); }

void Button::setTitleForState(std::optional<std::string> title, unsigned state) {
    setValue(titles_.values, std::move(title), state);
    refresh();
}

std::optional<std::string> Button::titleForState(unsigned state) const { return titles_.get(state); }

void Button::setAttributedTitleForState(std::optional<AttributedString> title, unsigned state) {
    setValue(attributedTitles_.values, std::move(title), state);
    refresh();
}

std::optional<AttributedString> Button::attributedTitleForState(unsigned state) const {
    return attributedTitles_.get(state);
}

void Button::setTitleColorForState(std::optional<Color> color, unsigned state) {
    setValue(titleColors_.values, color, state);
    refresh();
}

std::optional<Color> Button::titleColorForState(unsigned state) const { return titleColors_.get(state); }

void Button::setTitleShadowColorForState(std::optional<Color> color, unsigned state) {
    setValue(titleShadowColors_.values, color, state);
    refresh();
}

std::optional<Color> Button::titleShadowColorForState(unsigned state) const { return titleShadowColors_.get(state); }

void Button::setImageForState(Ref<Image> image, unsigned state) {
    // A null image becomes nullopt and removes the entry. Stored as a null Ref it would count as
    // found and block the fallback to the Normal image.
    setValue(images_.values, image ? std::optional<Ref<Image>>(std::move(image)) : std::nullopt, state);
    refresh();
}

Ref<Image> Button::imageForState(unsigned state) const { return images_.get(state).value_or(nullptr); }

void Button::setBackgroundImageForState(Ref<Image> image, unsigned state) {
    setValue(backgroundImages_.values, image ? std::optional<Ref<Image>>(std::move(image)) : std::nullopt, state);
    refresh();
}

Ref<Image> Button::backgroundImageForState(unsigned state) const {
    return backgroundImages_.get(state).value_or(nullptr);
}

// A color set for the state, or for one it falls back to, wins. A color set for Normal therefore
// also turns off the automatic gray for disabled and the fading for highlighted. Without one, an
// opaque tint is drawn at alpha 0.2 while highlighted.
Color Button::currentTitleColor() const {
    if (auto c = titleColorForState(state())) return *c;
    if (type_ == ButtonType::Custom) return Color::white();
    Color tint = tintColor();
    if (!isEnabled()) return Color::withWhite(0.5, 0.5);
    if (isHighlighted()) return tint.colorWithAlpha(tint.a() * 0.2);
    return tint;
}

Ref<Label> Button::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = make<Label>();
        titleLabel_->setFont(Font::systemFont(15));
        titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
        addSubview(titleLabel_);
        // titleLabel_ is already set here, so refresh() fills the label in and does not call back
        // to create it again.
        refresh();
    }
    return titleLabel_;
}

Ref<ImageView> Button::imageView() {
    if (!imageView_) {
        imageView_ = make<ImageView>();
        imageView_->setContentMode(ContentMode::Center);
        addSubview(imageView_);
        refresh();
    }
    return imageView_;
}

void Button::stateDidChange() {
    Control::stateDidChange();
    refresh();
}

// Makes at most one missing subview per pass and leaves the rest to the nested call. With a title
// and an image both new, refresh() calls titleLabel(), whose refresh() calls imageView(), whose
// refresh() finds both and updates them.
void Button::refresh() {
    bool hasTitle = currentTitle() || currentAttributedTitle();
    if (hasTitle && !titleLabel_) {
        titleLabel();
        return;  // titleLabel() refreshes
    }
    if (currentImage() && !imageView_) {
        imageView();
        return;
    }
    if (titleLabel_) {
        if (auto a = currentAttributedTitle())
            titleLabel_->setAttributedText(*a);
        else
            titleLabel_->setText(currentTitle().value_or(""));
        titleLabel_->setTextColor(currentTitleColor());
        titleLabel_->setShadowColor(titleShadowColorForState(state()));
        // A hidden label measures as zero in titleSize(), so a missing title takes no room beside
        // the image.
        titleLabel_->setHidden(!hasTitle);
    }
    if (imageView_) {
        imageView_->setImage(currentImage());
        imageView_->setHidden(!currentImage());
    }
    // New content can change both sizes, which needs layout; the background image is painted in
    // drawRect, which needs a redraw.
    setNeedsLayout();
    setNeedsDisplay();
}

// Measured from the label, so the size is zero until refresh() has created it.
Size Button::titleSize() const {
    if (!titleLabel_ || titleLabel_->isHidden() || titleLabel_->text().empty()) return {0, 0};
    return titleLabel_->sizeThatFits({0, 0});
}

Size Button::imageSize() const {
    auto image = currentImage();
    return image ? image->size() : Size{0, 0};
}

Rect Button::backgroundRectForBounds(const Rect& bounds) const { return bounds; }

Rect Button::contentRectForBounds(const Rect& bounds) const { return bounds.insetBy(contentInsets_); }

namespace {
// The caller fixes x; this picks y. A 20-point-high image centered in 44 points of content starts
// 12 points down. Fill ignores the given height and takes the whole content height.
Rect placed(const Rect& content, double x, Size size, ContentVerticalAlignment v) {
    double y = content.origin.y + (content.size.height - size.height) / 2;
    if (v == ContentVerticalAlignment::Top) y = content.minY();
    if (v == ContentVerticalAlignment::Bottom) y = content.maxY() - size.height;
    if (v == ContentVerticalAlignment::Fill) return Rect(x, content.origin.y, size.width, content.size.height);
    return Rect(x, y, size.width, size.height);
}

// `total` is the width of image and title together, so both are aligned as one block. Centering 60
// points in 100 starts 20 points in.
double startX(const Rect& content, double total, ContentHorizontalAlignment h) {
    switch (h) {
        case ContentHorizontalAlignment::Left:
        case ContentHorizontalAlignment::Fill: return content.minX();
        case ContentHorizontalAlignment::Right: return content.maxX() - total;
        case ContentHorizontalAlignment::Center: break;
    }
    return content.origin.x + (content.size.width - total) / 2;
}
}  // namespace

Rect Button::imageRectForContentRect(const Rect& content) const {
    Size img = imageSize();
    Size title = titleSize();
    // The image keeps its full width and the title gets what is left. With 100 points of content,
    // a 30-point image and a 90-point title, the title is cut to 70. titleRectForContentRect must
    // use the same limit, or the two would compute different starting points.
    title.width = std::min(title.width, std::max(0.0, content.size.width - img.width));
    double x = startX(content, img.width + title.width, contentHorizontalAlignment());
    // The insets are applied last, so they change the image's rectangle without moving the title.
    return placed(content, x, img, contentVerticalAlignment()).insetBy(imageInsets_);
}

Rect Button::titleRectForContentRect(const Rect& content) const {
    Size img = imageSize();
    Size title = titleSize();
    title.width = std::min(title.width, std::max(0.0, content.size.width - img.width));
    // Fill gives the title all the width after the image, even if its text is shorter.
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Fill)
        title.width = std::max(0.0, content.size.width - img.width);
    // The title begins where the image ends. In 100 points of centered content, a 20-point image
    // and a 40-point title start at 20 and 40.
    double x = startX(content, img.width + title.width, contentHorizontalAlignment()) + img.width;
    // Capped so that text taller than the content does not stick out of it.
    Size th{title.width, std::min(title.height, content.size.height)};
    return placed(content, x, th, contentVerticalAlignment()).insetBy(titleInsets_);
}

void Button::layoutSubviews() {
    Rect content = contentRectForBounds(bounds());
    if (titleLabel_) titleLabel_->setFrame(titleRectForContentRect(content));
    if (imageView_) imageView_->setFrame(imageRectForContentRect(content));
}

void Button::drawRect(Context& context, const Rect& rect) {
    (void)rect;
    // Covers the full bounds, not the content rectangle, so content insets do not shrink the
    // background.
    if (auto bg = currentBackgroundImage()) context.drawImage(*bg, backgroundRectForBounds(bounds()));
    if (type_ == ButtonType::DetailDisclosure || type_ == ButtonType::InfoLight || type_ == ButtonType::InfoDark) {
        // The one-point inset keeps the one-point stroke inside the bounds. A 22-point square
        // gives a 20-point circle, centered even when the button is not square.
        Rect r = bounds().insetBy(1, 1);
        double side = std::min(r.size.width, r.size.height);
        Rect circle(r.midX() - side / 2, r.midY() - side / 2, side, side);
        context.setStrokeColor(tintColor());
        context.setLineWidth(1);
        context.strokeEllipseInRect(circle);
        context.setFillColor(tintColor());
        // The stem and, below, the dot of the "i", scaled from the circle. For a 20-point circle
        // the stem is 7 points high from 2 above the center, and the dot starts 6 above it.
        context.fillRect(Rect(circle.midX() - 1, circle.midY() - side * 0.1, 2, side * 0.35));
        context.fillRect(Rect(circle.midX() - 1, circle.midY() - side * 0.3, 2, 2));
    }
}

Size Button::sizeThatFits(Size size) const {
    (void)size;
    if (type_ == ButtonType::DetailDisclosure || type_ == ButtonType::InfoLight || type_ == ButtonType::InfoDark ||
        type_ == ButtonType::ContactAdd)
        return {22, 22};
    Size img = imageSize();
    Size title = titleSize();
    Size s{img.width + title.width + contentInsets_.left + contentInsets_.right,
           std::max(img.height, title.height) + contentInsets_.top + contentInsets_.bottom};
    // The background image can enlarge the button but not shrink it: 50 by 20 content with an 80
    // by 16 image gives 80 by 20.
    if (auto bg = currentBackgroundImage()) {
        s.width = std::max(s.width, bg->size().width);
        s.height = std::max(s.height, bg->size().height);
    }
    return s;
}

Size Button::intrinsicContentSize() const { return sizeThatFits({0, 0}); }

// A label set explicitly comes first, then the attributed title, then the plain one. A button with
// only an image and no set label yields an empty string.
std::string Button::accessibilityLabel() const {
    std::string set = View::accessibilityLabel();
    if (!set.empty()) return set;
    if (auto a = currentAttributedTitle()) return a->string();
    return currentTitle().value_or("");
}

void Button::applyAppearance() {
    Control::applyAppearance();
    // Records are applied in the order given, so a later one for the same property and state
    // replaces an earlier one. They go through the public setters and also overwrite a value
    // already set for that state. A record whose value has another type is skipped.
    for (const auto& r : Appearance::recordsFor(*this)) {
        if (r.property == "titleColor") {
            if (auto c = std::get_if<Color>(&r.value)) setTitleColorForState(*c, r.state);
        } else if (r.property == "backgroundImage") {
            if (auto i = std::get_if<Ref<Image>>(&r.value)) setBackgroundImageForState(*i, r.state);
        }
    }
}

}  // namespace os
