#pragma once
// A table row: a content view with optional text, detail and image views (made on first use),
// an accessory, selection state and a separator line along the bottom.

#include <functional>
#include <optional>
#include <string>

#include "os/ui/View.h"

namespace os {

class Label;
class ImageView;
class Button;
class Control;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

class TableViewCell : public View {
public:
    TableViewCell();
    explicit TableViewCell(TableViewCellStyle style, std::string reuseIdentifier = {});
    explicit TableViewCell(const Rect& frame);

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }

    // The subviews are made on first use (a view cannot adopt subviews while it is constructed).
    Ref<View> contentView();
    Ref<Label> textLabel();
    // Value-1, value-2 and subtitle cells only; nullptr for the default style.
    Ref<Label> detailTextLabel();
    Ref<ImageView> imageView();

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType t) { accessoryType_ = t; setNeedsLayout(); }
    Ref<View> accessoryView() const { return accessoryView_; }
    void setAccessoryView(Ref<View> v);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }
    Ref<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(Ref<View> v);
    Ref<View> selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(Ref<View> v);
    // A left inset of at least the cell's width (e.g. 10000) hides the separator.
    std::optional<EdgeInsets> separatorInset() const { return separatorInset_; }
    void setSeparatorInset(std::optional<EdgeInsets> i) { separatorInset_ = i; setNeedsLayout(); }
    Ref<View> separatorView();

    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { setSelectedAnimated(selected, false); }
    virtual void setSelectedAnimated(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlightedAnimated(bool highlighted, bool animated);
    bool isEditing() const { return editing_; }
    virtual void setEditingAnimated(bool editing, bool animated);
    // How the row edits (the table sets it from its data source and delegate). While editing, a
    // row with the delete style shows a round delete control on its left and its content moves
    // right; the delete confirmation ("Delete" on the right) shows after that control or a swipe.
    TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
    void setEditingStyle(TableViewCellEditingStyle style);
    bool isShowingDeleteConfirmation() const { return confirming_; }
    void setShowingDeleteConfirmation(bool on);
    // The controls, while shown (nullptr otherwise).
    Ref<Control> editingControl() const;
    Ref<Button> deleteConfirmationButton() const;
    // What a tap on the delete control and on the confirmation does (the table sets them).
    void setEditingActions(std::function<void()> onControl, std::function<void()> onConfirm);

    // The segue the scene attached to the cell, performed when the user selects the row.
    const std::string& selectionSegue() const { return selectionSegue_; }
    void setSelectionSegue(std::string identifier) { selectionSegue_ = std::move(identifier); }

    // Called before a queued cell is handed out again.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;
    std::string accessibilityLabel() const override;

    // Used by the table: separator style.
    void setSeparatorAppearance(bool visible, const Color& color, const EdgeInsets& tableInset);

private:
    void build();

    TableViewCellStyle style_ = TableViewCellStyle::Default;
    std::string reuseIdentifier_;
    Ref<View> contentView_;
    Ref<Label> textLabel_;
    Ref<Label> detailTextLabel_;
    Ref<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    Ref<View> accessoryView_;
    // The drawn check mark of the check mark accessory type, while no accessory view is set.
    Ref<View> accessoryMark_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    Ref<View> backgroundView_;
    Ref<View> selectedBackgroundView_;
    std::optional<EdgeInsets> separatorInset_;
    EdgeInsets tableSeparatorInset_{0, 15, 0, 0};
    bool separatorVisible_ = true;
    Ref<View> separator_;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::None;
    bool confirming_ = false;
    bool accessoryHiddenForEditing_ = false;
    Ref<Control> editingControl_;
    Ref<Button> confirmButton_;
    std::function<void()> onEditingControl_, onConfirm_;
    std::string selectionSegue_;
};

// A section header or footer, reusable by identifier.
class TableViewHeaderFooterView : public View {
public:
    TableViewHeaderFooterView();
    explicit TableViewHeaderFooterView(std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
    Ref<View> contentView();
    Ref<Label> textLabel();
    virtual void prepareForReuse() {}
    void layoutSubviews() override;

private:
    void build();
    std::string reuseIdentifier_;
    Ref<View> contentView_;
    Ref<Label> textLabel_;
};

}  // namespace os
