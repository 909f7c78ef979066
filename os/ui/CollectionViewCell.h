#pragma once
// An item of a collection view: a content view over an optional background, with selection and
// highlight state (the selected background shows while selected).
#include "os/ui/CollectionReusableView.h"

namespace os {

class CollectionViewCell : public CollectionReusableView {
public:
    using CollectionReusableView::CollectionReusableView;

    // Made on first use, filling the cell.
    Ref<View> contentView();
    Ref<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(Ref<View> v);
    Ref<View> selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(Ref<View> v);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    void layoutSubviews() override;

private:
    void arrangeBackgrounds();

    Ref<View> contentView_;
    Ref<View> backgroundView_;
    Ref<View> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace os
