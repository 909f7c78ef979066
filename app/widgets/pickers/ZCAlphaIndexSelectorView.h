#pragma once
// A strip of the letters A to Z that reports, for a tapped or swept letter, the position of the
// group of entries of that letter, or of the nearest earlier letter with entries (-1 for none).
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/pickers/ZCAlphaIndexSelectorViewDelegate.h"
#include "app/widgets/labels/ZCSelectableLabel.h"
#include "os/ui/View.h"

namespace os { class GestureRecognizer; }

class ZCAlphaIndexSelectorView : public os::View, public ZCSelectableLabelDelegate {
public:
    explicit ZCAlphaIndexSelectorView(const os::Rect& frame = os::Rect::zero());

    const std::vector<std::string>& availableAlphaValues() const { return availableAlphaValues_; }
    void setAvailableAlphaValues(std::vector<std::string> v) { availableAlphaValues_ = std::move(v); }
    const std::vector<std::string>& alphaValues() const { return alphaValues_; }
    void setAlphaValues(std::vector<std::string> v) { alphaValues_ = std::move(v); }
    const std::vector<os::Rect>& alphaFrames() const { return alphaFrames_; }
    int lastAlphaIndex() const { return lastAlphaIndex_; }
    bool isTouching() const { return isTouching_; }
    bool isPanning() const { return isPanning_; }
    std::shared_ptr<ZCAlphaIndexSelectorViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZCAlphaIndexSelectorViewDelegate>& d) { delegate_ = d; }

    void reload();
    // The letter label at a position among the shown letters.
    os::Ref<ZCSelectableLabel> labelAt(std::size_t position);
    void handlePan(const os::Ref<os::GestureRecognizer>& recognizer);

    void onLabelTouchesBegan(ZCSelectableLabel& label) override;
    void onLabelSelectedShouldAnimate(ZCSelectableLabel& label, bool animate) override;
    void didMoveToSuperview() override;

private:
    void installPan();

    std::vector<std::string> availableAlphaValues_;
    std::vector<std::string> alphaValues_;
    std::vector<os::Rect> alphaFrames_;
    int lastAlphaIndex_ = -1;
    bool isTouching_ = false;
    bool isPanning_ = false;
    bool panInstalled_ = false;
    std::weak_ptr<ZCAlphaIndexSelectorViewDelegate> delegate_;
};
