/*
 * Keeps the selection on the label itself and knows nothing of other labels, so an owner wanting a
 * single choice must deselect the rest, for instance when the delegate is called. Selection goes
 * through one method, whether it comes from a tap or from code.
 */
#pragma once
// A tappable label with a selected state; a selection turns its text to the selected colour and
// reports to the delegate. Deselecting keeps the colour.
#include <cstdint>
#include <memory>

#include "app/widgets/labels/ZCSelectableLabelDelegate.h"
#include "os/ui/Label.h"

class ZCSelectableLabel : public os::Label {
public:
    explicit ZCSelectableLabel(const os::Rect& frame = os::Rect::zero());

    bool isSelected() const { return selected_; }
    os::Color selectedColor() const { return selectedColor_; }
    // Takes effect at the next selection; text already shown keeps its colour.
    void setSelectedColor(const os::Color& c) { selectedColor_ = c; }
    os::Color unselectedColor() const { return unselectedColor_; }
    void setUnselectedColor(const os::Color& c) { unselectedColor_ = c; }
    std::uint32_t index() const { return index_; }
    void setIndex(std::uint32_t i) { index_ = i; }
    std::shared_ptr<ZCSelectableLabelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZCSelectableLabelDelegate>& d) { delegate_ = d; }
    // Passes on a weak pointer without locking it. A shared pointer to a derived class fits both
    // overloads equally and must first be converted to the interface's pointer type.
    void setDelegate(const std::weak_ptr<ZCSelectableLabelDelegate>& d) { delegate_ = d; }

    void selectWithAnimation(bool animate);
    // Does not tell the delegate.
    void deselect() { selected_ = false; }
    void onLabelTapped();

    void didMoveToSuperview() override;
    void touchesBegan(const os::TouchSet& touches, const os::Event& event) override;

private:
    void addTapRecognizer();

    bool selected_ = false;
    bool tapAdded_ = false;
    os::Color selectedColor_;
    os::Color unselectedColor_;
    std::uint32_t index_ = 0;
    // Weak, so a delegate that owns the label does not form a cycle with it.
    std::weak_ptr<ZCSelectableLabelDelegate> delegate_;
};
