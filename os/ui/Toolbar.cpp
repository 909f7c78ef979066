/*
 * Turns a list of bar button items into subviews and lays them out in a row. setItems builds a
 * button for each ordinary item, uses an item's custom view as it is, and records null for spaces,
 * so items_ and itemViews_ share indexes. Observers copy later title and enabled changes from item
 * to button. Layout then gives fixed widths to most items and divides what is left among the
 * flexible spaces.
 */
#include "os/ui/Toolbar.h"

#include <algorithm>

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"

namespace os {

namespace {
constexpr double kMargin = 12;
constexpr double kSpacing = 10;

bool isSpace(const BarButtonItem& item) {
    return item.systemItem() == BarButtonSystemItem::FlexibleSpace || item.systemItem() == BarButtonSystemItem::FixedSpace;
}

std::string systemTitle(BarButtonSystemItem s) {
    switch (s) {
        case BarButtonSystemItem::Done: return "Done";
        case BarButtonSystemItem::Cancel: return "Cancel";
        case BarButtonSystemItem::Edit: return "Edit";
        case BarButtonSystemItem::Save: return "Save";
        case BarButtonSystemItem::Add: return "+";
        default: return "";
    }
}
}  // namespace

Toolbar::Toolbar() : Toolbar(Rect::zero()) {}
Toolbar::Toolbar(const Rect& frame) : View(frame) {}

// The items may outlive the bar, so the observers registered for its buttons are removed here.
Toolbar::~Toolbar() { stopObservingItems(); }

void Toolbar::stopObservingItems() {
    // Buttons serve as the observer keys, so this must run while itemViews_ still holds them.
    // Spaces have a null view and were not observed.
    for (std::size_t i = 0; i < items_.size() && i < itemViews_.size(); ++i)
        if (itemViews_[i]) items_[i]->removeObserver(itemViews_[i].get());
}

void Toolbar::setItems(std::vector<Ref<BarButtonItem>> items, bool animated) {
    (void)animated;
    stopObservingItems();
    for (auto& v : itemViews_)
        if (v) v->removeFromSuperview();
    itemViews_.clear();
    items_ = std::move(items);
    // Null entries go first, because the loop below and the layout code dereference each item.
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
    for (const auto& item : items_) {
        Ref<View> view;
        if (item->customView()) {
            view = item->customView();
        } else if (!isSpace(*item)) {
            auto button = Button::buttonWithType(ButtonType::System);
            std::string title = item->title().empty() ? systemTitle(item->systemItem()) : item->title();
            if (!title.empty()) button->setTitleForState(title, ControlStateNormal);
            if (item->image()) button->setImageForState(item->image(), ControlStateNormal);
            if (item->style() == BarButtonItemStyle::Done || item->systemItem() == BarButtonSystemItem::Done)
                button->titleLabel()->setFont(Font::boldSystemFont(17));
            else
                button->titleLabel()->setFont(Font::systemFont(17));
            if (item->tintColor()) button->setTintColor(*item->tintColor());
            button->setEnabled(item->isEnabled());
            button->setAccessibilityLabel(item->accessibilityLabel());
            // The button's action holds the item weakly, so the button does not keep it alive; a
            // press after the item is gone does nothing.
            Weak<BarButtonItem> weak = item;
            button->addTarget(nullptr, [weak](const Ref<Control>&, const Event*) {
                if (auto i = weak.lock()) i->press();
            }, ControlEventTouchUpInside);
            // A title or state set later shows at once.
            Weak<Button> weakButton = button;
            Weak<Toolbar> bar = self<Toolbar>();
            // The item holds this observer, so capturing the item strongly would make it keep
            // itself alive. The button and bar are weak too, and a change that arrives after
            // either has gone is harmlessly skipped.
            auto follow = [weak, weakButton, bar](const std::string&, Object&) {
                auto i = weak.lock();
                auto b = weakButton.lock();
                if (!i || !b) return;
                b->setEnabled(i->isEnabled());
                std::string t = i->title().empty() ? systemTitle(i->systemItem()) : i->title();
                if (!t.empty()) b->setTitleForState(t, ControlStateNormal);
                // A new title can change the button's natural width, which moves the items after
                // it.
                if (auto owner = bar.lock()) owner->setNeedsLayout();
            };
            item->addObserver(button.get(), "title", follow);
            item->addObserver(button.get(), "enabled", follow);
            view = button;
        }
        if (view) addSubview(view);
        // Pushed even when null, as for a space, to keep the indexes matched with items_.
        itemViews_.push_back(view);
    }
    setNeedsLayout();
}

// Gives null for a space as well as for an item not in the bar; if an item appears twice, the
// first view is returned.
Ref<View> Toolbar::viewForItem(const Ref<BarButtonItem>& item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == item) return itemViews_[i];
    return nullptr;
}

// The first rule that applies wins: custom view size, fixed space width, explicit width, image,
// then title. A width of 0 means the item is measured instead.
Size Toolbar::naturalSize(const BarButtonItem& item) const {
    if (item.customView()) return item.customView()->bounds().size;
    if (item.systemItem() == BarButtonSystemItem::FixedSpace) return {item.width(), 0};
    if (item.width() > 0) return {item.width(), 30};
    // The padding works out at 10 points in total, so an image 20 points wide gives a 30-point
    // item.
    if (item.image()) return {item.image()->size().width + 2 * kSpacing / 2, 30};
    std::string title = item.title().empty() ? systemTitle(item.systemItem()) : item.title();
    Font font = item.style() == BarButtonItemStyle::Done ? Font::boldSystemFont(17) : Font::systemFont(17);
    return {sizeWithFont(title, font).width + kSpacing, 30};
}

// Returns one frame per item, spaces included. For example, in a bar 320 wide with items of 50, a
// flexible space and 60, fixed is 110 and gaps 20, leaving 320 - 24 - 110 - 20 = 166 for the
// space. The frames start at 12, 72 and 248, and the last ends at 308, one margin from the edge.
std::vector<Rect> Toolbar::itemFrames() const {
    Rect b = bounds();
    double fixed = 0;
    long flexible = 0;
    std::vector<Size> sizes;
    for (const auto& item : items_) {
        if (item->systemItem() == BarButtonSystemItem::FlexibleSpace) {
            ++flexible;
            sizes.push_back({0, 0});
        } else {
            Size s = naturalSize(*item);
            sizes.push_back(s);
            fixed += s.width;
        }
    }
    double gaps = items_.size() > 1 ? kSpacing * static_cast<double>(items_.size() - 1) : 0;
    // When the items are too wide, spare stops at 0: flexible spaces collapse and the row runs on
    // past the right margin.
    double spare = std::max(0.0, b.size.width - 2 * kMargin - fixed - gaps);
    // Flexible spaces share equally; the test avoids dividing by zero when there are none.
    double share = flexible > 0 ? spare / static_cast<double>(flexible) : 0;
    double x = b.minX() + kMargin + (flexible == 0 ? 0 : 0);
    std::vector<Rect> frames;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        double w = items_[i]->systemItem() == BarButtonSystemItem::FlexibleSpace ? share : sizes[i].width;
        double h = sizes[i].height;
        // Centres each item vertically: a 30-point item in a 44-point bar starts 7 points below
        // the top.
        frames.emplace_back(x, b.midY() - h / 2, w, h);
        x += w + kSpacing;
    }
    return frames;
}

void Toolbar::layoutSubviews() {
    auto frames = itemFrames();
    for (std::size_t i = 0; i < itemViews_.size(); ++i) {
        if (!itemViews_[i]) continue;
        itemViews_[i]->setFrame(frames[i]);
        // An item's title takes the bar's tint unless the item has its own.
        auto button = cast<Button>(itemViews_[i]);
        // Custom views keep their own colours even when they are buttons, and so do items with a
        // tint.
        if (!button || items_[i]->customView() || items_[i]->tintColor()) continue;
        Color tint = tintColor();
        // Sets the colour only when it differs, so repeated layout passes leave the button alone.
        if (button->titleColorForState(ControlStateNormal) != std::optional<Color>(tint))
            button->setTitleColorForState(tint, ControlStateNormal);
    }
}

void Toolbar::drawRect(Context& ctx, const Rect& rect) {
    (void)rect;
    Rect b = bounds();
    // A background image replaces both the fill and the line along the top.
    if (backgroundImage_) {
        ctx.drawImage(*backgroundImage_, b);
        return;
    }
    Color fill = barTint_.value_or(barStyle_ == BarStyle::Default ? Color::withWhite(0.97, 1) : Color::withWhite(0.1, 1));
    // Scales the colour's own alpha, so a tint with alpha 0.5 ends at 0.47.
    if (translucent_) fill = fill.colorWithAlpha(fill.a() * 0.94);
    // A background colour set on the view takes the place of this fill, but the line below is
    // still drawn.
    if (!backgroundColor()) {
        ctx.setFillColor(fill);
        ctx.fillRect(b);
    }
    // A half-point line along the top edge separates the bar from what lies above it.
    ctx.setFillColor(Color::withWhite(0, 0.3));
    ctx.fillRect(Rect(b.minX(), b.minY(), b.size.width, 0.5));
}

}  // namespace os
