/*
 * Draws and lays out one table row: a content view with optional labels and an image, a separator,
 * an accessory, and the delete control and confirmation button used in editing. Subviews are made
 * on first need, by build(), the getters or layout itself. Many setters only record state and call
 * setNeedsLayout(); layoutSubviews() then turns that state into frames and decides which controls
 * are in the tree. Taps on the delete controls leave through the callbacks given to
 * setEditingActions(). The header and footer view at the end uses the same lazy building with a
 * single label.
 */
#include "os/ui/TableViewCell.h"

#include <algorithm>
#include <cmath>

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Button.h"
#include "os/ui/Control.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"

namespace os {

namespace {

const Color kDeleteRed = Color::fromRGB255(255, 59, 48);
// Serves both as the delete control's width and as the distance the content moves right while
// editing, so the two sit side by side; change them together.
constexpr double kEditingIndent = 38;
constexpr double kControlSide = 22;

// The round red control with a white bar that a deletable row shows while the table edits.
class DeleteControl : public Control {
public:
    // Only the width matters here: layoutSubviews() stretches the control to the row's height, and
    // drawRect() centres the circle in whatever bounds it gets.
    DeleteControl() : Control(Rect(0, 0, kEditingIndent, 44)) {}
    bool drawsContent() const override { return true; }
    void drawRect(Context& context, const Rect&) override {
        Rect b = bounds();
        // In a 38 by 44 control the circle starts at (8, 11) and is 22 across; the bar is inset 5
        // on each side, so it is 12 wide and 2 high.
        Rect circle(b.midX() - kControlSide / 2, b.midY() - kControlSide / 2, kControlSide, kControlSide);
        context.setFillColor(kDeleteRed);
        context.fillEllipseInRect(circle);
        context.setFillColor(Color::white());
        context.fillRect(Rect(circle.minX() + 5, circle.midY() - 1, kControlSide - 10, 2));
    }
};

// The check mark accessory: a blue tick.
class CheckMark : public View {
public:
    CheckMark() : View(Rect(0, 0, 18, 18)) {
        setBackgroundColor(std::nullopt);
        setOpaque(false);
        setUserInteractionEnabled(false);
    }
    bool drawsContent() const override { return true; }
    void drawRect(Context& context, const Rect&) override {
        context.setLineWidth(2);
        context.setLineCap(LineCap::Round);
        context.setLineJoin(LineJoin::Round);
        context.setStrokeColor(Color::fromRGB255(0, 122, 255));
        context.beginPath();
        // Fixed points for an 18 by 18 view; the cell's layout keeps that size, so a change there
        // needs new points here.
        context.addLines({Point{2, 9.5}, Point{7, 14.5}, Point{16, 3.5}});
        context.strokePath();
    }
};

// The longest text a shown label of the tree has (a custom cell's title, rather than a caption).
std::string longestShownText(const Ref<View>& view) {
    // Hiding a view hides its subviews too, so the whole branch is left out.
    if (view->isHidden()) return {};
    std::string best;
    if (auto label = cast<Label>(view)) best = label->text();
    // Length is counted in bytes, and only a strictly longer text replaces the best one, so the
    // first found wins a tie. Texts "Wi-Fi" and "Connected" give "Connected".
    for (const auto& sub : view->subviews())
        if (auto t = longestShownText(sub); t.size() > best.size()) best = std::move(t);
    return best;
}

}  // namespace

TableViewCell::TableViewCell() : View(Rect(0, 0, 320, 44)) { setBackgroundColor(Color::white()); }

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(Color::white());
}

TableViewCell::TableViewCell(const Rect& frame) : View(frame) { setBackgroundColor(Color::white()); }

void TableViewCell::build() {
    // The content view marks that building is done. It and the separator are made in the same
    // pass, so code that has called build() may use both without a null check.
    if (contentView_) return;
    contentView_ = make<View>(bounds());
    addSubview(contentView_);
    separator_ = make<View>(Rect(15, bounds().height() - 0.5, bounds().width() - 15, 0.5));
    separator_->setBackgroundColor(Color::fromRGB255(200, 199, 204));
    separator_->setUserInteractionEnabled(false);
    addSubview(separator_);
}

Ref<View> TableViewCell::contentView() {
    build();
    return contentView_;
}

Ref<View> TableViewCell::separatorView() {
    build();
    return separator_;
}

Ref<Label> TableViewCell::textLabel() {
    build();
    // Asking for the label creates it. Code in this class that only wants to look at an existing
    // label therefore reads the field instead. The new label has an empty frame until the layout
    // requested below runs.
    if (!textLabel_) {
        textLabel_ = make<Label>(Rect());
        textLabel_->setFont(Font::systemFont(style_ == TableViewCellStyle::Subtitle ? 18 : 17));
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

Ref<Label> TableViewCell::detailTextLabel() {
    // The default style has no detail label, so callers must be ready for nullptr.
    if (style_ == TableViewCellStyle::Default) return nullptr;
    build();
    if (!detailTextLabel_) {
        detailTextLabel_ = make<Label>(Rect());
        detailTextLabel_->setFont(Font::systemFont(style_ == TableViewCellStyle::Subtitle ? 12 : 17));
        if (style_ == TableViewCellStyle::Value1) {
            detailTextLabel_->setTextColor(Color::fromRGB255(142, 142, 147));
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
        }
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

Ref<ImageView> TableViewCell::imageView() {
    build();
    if (!imageView_) {
        imageView_ = make<ImageView>(Rect());
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setAccessoryView(Ref<View> v) {
    build();
    // The old view has to leave the tree before the field is overwritten, while it can still be
    // reached through it. Passing nullptr just clears the accessory.
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(v);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(Ref<View> v) {
    build();
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        // Index 0 puts it behind the content view and the separator.
        insertSubviewAtIndex(backgroundView_, 0);
    }
}

void TableViewCell::setSelectedBackgroundView(Ref<View> v) {
    build();
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(v);
    // For a cell neither selected nor highlighted the view is only stored; setSelectedAnimated()
    // inserts it when it is needed.
    if (selectedBackgroundView_ && (selected_ || highlighted_)) {
        selectedBackgroundView_->setFrame(bounds());
        insertSubviewAbove(selectedBackgroundView_, backgroundView_ ? backgroundView_ : nullptr);
    }
}

void TableViewCell::setSelectedAnimated(bool selected, bool) {
    selected_ = selected;
    // Selected and highlighted share one look, so ending a highlight on a selected row changes
    // nothing visible. With selection style None the state is still recorded but nothing is shown.
    bool show = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    if (selectedBackgroundView_) {
        // The superview check keeps repeated calls from inserting the view again. It goes directly
        // above the plain background, or at the very back when there is none, and so stays behind
        // the content.
        if (show && !selectedBackgroundView_->superview()) {
            selectedBackgroundView_->setFrame(bounds());
            if (backgroundView_)
                insertSubviewAbove(selectedBackgroundView_, backgroundView_);
            else
                insertSubviewAtIndex(selectedBackgroundView_, 0);
        } else if (!show) {
            selectedBackgroundView_->removeFromSuperview();
        }
    }
    if (textLabel_) textLabel_->setHighlighted(show);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(show);
}

void TableViewCell::setHighlightedAnimated(bool highlighted, bool animated) {
    highlighted_ = highlighted;
    // Passing the stored selection back in recomputes the shared look without changing whether the
    // cell is selected.
    setSelectedAnimated(selected_, animated);
}

void TableViewCell::setEditingAnimated(bool editing, bool) {
    editing_ = editing;
    // A confirmation does not outlive editing mode. Starting to edit leaves it as it is.
    if (!editing) confirming_ = false;
    setNeedsLayout();
}

void TableViewCell::setEditingStyle(TableViewCellEditingStyle style) {
    editingStyle_ = style;
    if (style != TableViewCellEditingStyle::Delete) confirming_ = false;
    setNeedsLayout();
}

void TableViewCell::setShowingDeleteConfirmation(bool on) {
    // The request is dropped unless the style is already Delete, so setEditingStyle() must come
    // first.
    confirming_ = on && editingStyle_ == TableViewCellEditingStyle::Delete;
    setNeedsLayout();
}

Ref<Control> TableViewCell::editingControl() const {
    // The control is kept after layout takes it out of the tree, so having a superview, not merely
    // existing, is what counts as showing.
    return editingControl_ && editingControl_->superview() ? editingControl_ : nullptr;
}

Ref<Button> TableViewCell::deleteConfirmationButton() const {
    return confirmButton_ && confirmButton_->superview() ? confirmButton_ : nullptr;
}

void TableViewCell::setEditingActions(std::function<void()> onControl, std::function<void()> onConfirm) {
    // The tap handlers look these up at the moment of the tap, so they can be replaced after the
    // controls exist. An empty function makes the tap do nothing.
    onEditingControl_ = std::move(onControl);
    onConfirm_ = std::move(onConfirm);
}

void TableViewCell::setSeparatorAppearance(bool visible, const Color& color, const EdgeInsets& tableInset) {
    build();
    separatorVisible_ = visible;
    tableSeparatorInset_ = tableInset;
    // The colour takes effect at once; visibility and inset wait for the next layout.
    separator_->setBackgroundColor(color);
    setNeedsLayout();
}

void TableViewCell::layoutSubviews() {
    build();
    const Rect b = bounds();
    bool deletable = editingStyle_ == TableViewCellEditingStyle::Delete;
    bool showsControl = editing_ && deletable;
    bool showsConfirm = confirming_ && deletable;
    if (showsControl && !editingControl_) {
        editingControl_ = make<DeleteControl>();
        // The cell owns the control and the control holds this handler, so capturing a strong
        // reference would form a cycle and keep the cell alive.
        Weak<TableViewCell> weak = self<TableViewCell>();
        editingControl_->addTarget(this, [weak](const Ref<Control>&, const Event*) {
            if (auto cell = weak.lock(); cell && cell->onEditingControl_) cell->onEditingControl_();
        }, ControlEventTouchUpInside);
    }
    if (showsConfirm && !confirmButton_) {
        confirmButton_ = make<Button>();
        confirmButton_->setBackgroundColor(kDeleteRed);
        confirmButton_->setTitleForState(std::string("Delete"), ControlStateNormal);
        confirmButton_->setTitleColorForState(Color::white(), ControlStateNormal);
        Weak<TableViewCell> weak = self<TableViewCell>();
        confirmButton_->addTarget(this, [weak](const Ref<Control>&, const Event*) {
            if (auto cell = weak.lock(); cell && cell->onConfirm_) cell->onConfirm_();
        }, ControlEventTouchUpInside);
    }
    double indent = editing_ && editingStyle_ != TableViewCellEditingStyle::None ? kEditingIndent : 0;
    if (showsConfirm) {
        // The title's width rounded up plus 30, but at least 82: a title 48.3 wide gives 79 and so
        // 82, one 60.2 wide gives 91.
        double confirmWidth = std::max(82.0, std::ceil(sizeWithFont("Delete", confirmButton_->titleLabel()->font()).width) + 30);
        confirmButton_->setFrame(Rect(b.width() - confirmWidth, 0, confirmWidth, b.height()));
        if (confirmButton_->superview().get() != this) addSubview(confirmButton_);
        bringSubviewToFront(confirmButton_);
    } else if (confirmButton_) {
        confirmButton_->removeFromSuperview();
    }
    if (showsControl) {
        editingControl_->setFrame(Rect(0, 0, kEditingIndent, b.height()));
        if (editingControl_->superview().get() != this) addSubview(editingControl_);
        // The spoken label names the row. A custom cell that uses neither built-in label falls
        // back to the longest text it shows, giving for instance "Delete Milk".
        std::string shown = accessibilityLabel();
        if (shown.empty()) shown = longestShownText(contentView_);
        editingControl_->setAccessibilityLabel(shown.empty() ? "Delete row" : "Delete " + shown);
    } else if (editingControl_) {
        editingControl_->removeFromSuperview();
    }
    // The accessory makes room for the editing controls.
    if (accessoryView_) {
        if (editing_ || showsConfirm) {
            if (!accessoryView_->isHidden()) {
                accessoryView_->setHidden(true);
                // Remembers that layout hid the accessory, so that one the caller had hidden stays
                // hidden when editing ends.
                accessoryHiddenForEditing_ = true;
            }
        } else if (accessoryHiddenForEditing_) {
            accessoryView_->setHidden(false);
            accessoryHiddenForEditing_ = false;
        }
    }
    double accessoryWidth = 0;
    bool showsAccessory = !editing_ && !showsConfirm;
    // A custom accessory view takes precedence over the check mark.
    bool showsMark = showsAccessory && !accessoryView_ && accessoryType_ == TableViewCellAccessoryType::Checkmark;
    if (showsMark && !accessoryMark_) {
        accessoryMark_ = make<CheckMark>();
        addSubview(accessoryMark_);
    } else if (!showsMark && accessoryMark_) {
        accessoryMark_->removeFromSuperview();
        accessoryMark_ = nullptr;
    }
    if (accessoryMark_) accessoryMark_->setFrame(Rect(b.width() - 18 - 15, (b.height() - 18) / 2, 18, 18));
    if (showsAccessory && accessoryView_) {
        Rect f = accessoryView_->frame();
        // The view keeps its own size and gets a 15 point right margin. In a 320 wide row, one 20
        // wide takes 35, so the content ends at 285, exactly where the accessory begins.
        accessoryWidth = f.width() + 15;
        accessoryView_->setFrame(Rect(b.width() - f.width() - 15, (b.height() - f.height()) / 2, f.width(), f.height()));
    } else if (showsAccessory && accessoryType_ != TableViewCellAccessoryType::None) {
        accessoryWidth = 33;
    }
    // The confirmation covers the right end of the row; the content keeps its place under it.
    contentView_->setFrame(Rect(indent, 0, std::max(0.0, b.width() - accessoryWidth - indent), b.height()));
    // Backgrounds span the whole row, including the parts under the accessory and editing
    // controls.
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);

    // From here on positions are relative to the content view, which already leaves out the
    // editing indent and the accessory.
    const Rect c = contentView_->bounds();
    double x = 15;
    if (imageView_ && imageView_->image()) {
        Size s = imageView_->image()->size();
        imageView_->setFrame(Rect(15, (c.height() - s.height) / 2, s.width, s.height));
        // The image keeps its natural size; one 29 wide moves the text to 59. An image view
        // without an image takes no room.
        x = 15 + s.width + 15;
    }
    double w = std::max(0.0, c.width() - x - 15);
    if (style_ == TableViewCellStyle::Subtitle && detailTextLabel_) {
        // The two lines meet at mid-height: in a 44 high row the title covers 1 to 22 and the
        // detail 22 to 38.
        if (textLabel_) textLabel_->setFrame(Rect(x, c.height() / 2 - 21, w, 21));
        detailTextLabel_->setFrame(Rect(x, c.height() / 2, w, 16));
    } else if (style_ == TableViewCellStyle::Value1 && detailTextLabel_) {
        // Each label gets 60 percent of the width, so the frames overlap in the middle fifth. The
        // detail is right-aligned, which keeps short texts apart while letting either run longer.
        if (textLabel_) textLabel_->setFrame(Rect(x, 0, w * 0.6, c.height()));
        detailTextLabel_->setFrame(Rect(x + w * 0.4, 0, w * 0.6, c.height()));
    } else if (style_ == TableViewCellStyle::Value2 && detailTextLabel_) {
        // A fixed 70 point title column and a gap of 6; with 290 available the detail gets 214.
        if (textLabel_) textLabel_->setFrame(Rect(x, 0, 70, c.height()));
        detailTextLabel_->setFrame(Rect(x + 76, 0, std::max(0.0, w - 76), c.height()));
    } else if (textLabel_) {
        // Also reached by the other styles while their detail label has not been made; the title
        // then has the full width.
        textLabel_->setFrame(Rect(x, 0, w, c.height()));
    }

    // An inset set on the cell itself wins over the table's.
    EdgeInsets inset = separatorInset_ ? *separatorInset_ : tableSeparatorInset_;
    double sepWidth = b.width() - inset.left - inset.right;
    // Insets that use up the row's width hide the line, such as a left inset of 320 in a 320 wide
    // row.
    separator_->setHidden(!separatorVisible_ || sepWidth <= 0);
    separator_->setFrame(Rect(inset.left, b.height() - 0.5, std::max(0.0, sepWidth), 0.5));
    // Done last, because the confirmation button was brought to the front earlier in this pass and
    // would cover the line.
    bringSubviewToFront(separator_);
}

std::string TableViewCell::accessibilityLabel() const {
    std::string own = View::accessibilityLabel();
    // A label set explicitly wins. Otherwise the title and detail are joined, as in "Wi-Fi, On",
    // with no comma when either is empty.
    if (!own.empty()) return own;
    std::string out;
    if (textLabel_) out = textLabel_->text();
    if (detailTextLabel_ && !detailTextLabel_->text().empty()) out += (out.empty() ? "" : ", ") + detailTextLabel_->text();
    return out;
}

TableViewHeaderFooterView::TableViewHeaderFooterView() : View(Rect(0, 0, 320, 22)) {}

void TableViewHeaderFooterView::build() {
    if (contentView_) return;
    contentView_ = make<View>(bounds());
    addSubview(contentView_);
}

Ref<View> TableViewHeaderFooterView::contentView() {
    build();
    return contentView_;
}

TableViewHeaderFooterView::TableViewHeaderFooterView(std::string reuseIdentifier) : TableViewHeaderFooterView() {
    reuseIdentifier_ = std::move(reuseIdentifier);
}

Ref<Label> TableViewHeaderFooterView::textLabel() {
    build();
    if (!textLabel_) {
        textLabel_ = make<Label>(Rect());
        textLabel_->setFont(Font::boldSystemFont(17));
        contentView_->addSubview(textLabel_);
    }
    return textLabel_;
}

void TableViewHeaderFooterView::layoutSubviews() {
    // Layout may run before anyone has asked for the content view, so it has to be built here as
    // well.
    build();
    contentView_->setFrame(bounds());
    // Leaves 15 points at each side, so a 320 wide header gives the label 290; a view narrower
    // than 30 gives it zero width, not a negative one.
    if (textLabel_) textLabel_->setFrame(Rect(15, 0, std::max(0.0, bounds().width() - 30), bounds().height()));
}

}  // namespace os
