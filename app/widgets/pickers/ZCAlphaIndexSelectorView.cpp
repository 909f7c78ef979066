/*
 * Builds one label per letter across the strip and turns taps and sweeps into group positions. A
 * reload gives each label its frame and its group index, and records the frames in `alphaFrames_`,
 * which handlePan searches to find the letter under the finger. Labels report back to the view as
 * their delegate, and onLabelSelectedShouldAnimate clears the other labels and passes the index
 * on. `isTouching_` and `isPanning_` track the gesture, with a redraw requested as they change.
 */
#include "app/widgets/pickers/ZCAlphaIndexSelectorView.h"

#include <algorithm>

#include "os/ui/GestureRecognizer.h"

namespace {
// Base for label tags: the letter at position i has tag 1000 + i, which is how labelAt finds it.
constexpr long kLetterTag = 1000;
}

ZCAlphaIndexSelectorView::ZCAlphaIndexSelectorView(const os::Rect& frame) : os::View(frame) {
    setUserInteractionEnabled(true);
    for (char c = 'A'; c <= 'Z'; ++c) availableAlphaValues_.emplace_back(1, c);
}

void ZCAlphaIndexSelectorView::didMoveToSuperview() { installPan(); }

void ZCAlphaIndexSelectorView::installPan() {
    // Both didMoveToSuperview and reload come here, and the flag keeps a second recogniser from
    // being added.
    if (panInstalled_) return;
    panInstalled_ = true;
    auto pan = os::make<os::PanGestureRecognizer>([this](const auto& sender) { handlePan(sender); });
    pan->setMinimumNumberOfTouches(1);
    pan->setMaximumNumberOfTouches(1);
    addGestureRecognizer(pan);
}

os::Ref<ZCSelectableLabel> ZCAlphaIndexSelectorView::labelAt(std::size_t position) {
    return std::dynamic_pointer_cast<ZCSelectableLabel>(viewWithTag(kLetterTag + static_cast<long>(position)));
}

void ZCAlphaIndexSelectorView::reload() {
    installPan();
    const auto count = availableAlphaValues_.size();
    if (count == 0) return;
    // Leaves a margin of 10 at both ends. A strip 280 wide gives 260 / 26 = 10 per letter, so C
    // starts at 10 + 2 * 10 = 30.
    const double spacing = (frame().size.width - 20) / static_cast<double>(count);
    alphaFrames_.clear();
    long counter = 0;
    std::shared_ptr<ZCSelectableLabelDelegate> self = this->self<ZCAlphaIndexSelectorView>();
    for (std::size_t i = 0; i < count; ++i) {
        const os::Rect rect(10 + spacing * static_cast<double>(i), 15, spacing, 20);
        auto label = labelAt(i);
        if (label) {
            label->setFrame(rect);
        } else {
            label = os::make<ZCSelectableLabel>(rect);
            label->setDelegate(self);
            label->setTextAlignment(os::TextAlignment::Center);
            label->setText(availableAlphaValues_[i]);
            label->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleWidth |
                                       os::AutoresizingFlexibleRightMargin);
            label->setBackgroundColor(os::Color::clear());
            label->setTag(kLetterTag + static_cast<long>(i));
            addSubview(label);
        }
        // With entries for B and D, A gets -1, B and C get 0, and D to Z get 1. The counter
        // follows the order of the shown letters, so `alphaValues_` must list its letters in that
        // order, without repeats, for the result to be a position in it.
        const bool has = std::find(alphaValues_.begin(), alphaValues_.end(), availableAlphaValues_[i]) != alphaValues_.end();
        // -1 (no earlier letter with entries) is kept as the unsigned index's all-ones value.
        label->setIndex(static_cast<std::uint32_t>(has ? counter++ : counter - 1));
        alphaFrames_.push_back(rect);
    }
}

void ZCAlphaIndexSelectorView::handlePan(const os::Ref<os::GestureRecognizer>& recognizer) {
    switch (recognizer->state()) {
    case os::GestureRecognizerState::Began:
        isPanning_ = true;
        // Forgets the last sweep, so a new one can select the same letter again.
        lastAlphaIndex_ = -1;
        setNeedsDisplay();
        break;
    case os::GestureRecognizerState::Changed: {
        const auto p = recognizer->locationInView(self<os::View>());
        for (std::size_t i = 0; i < alphaFrames_.size(); ++i) {
            // The point must also lie within the labels' height, y 15 to 35; outside it the
            // selection stays as it was.
            if (!alphaFrames_[i].contains(p)) continue;
            // Selects a letter once on entry, not on each move within it.
            if (static_cast<int>(i) != lastAlphaIndex_) {
                lastAlphaIndex_ = static_cast<int>(i);
                if (auto label = labelAt(i)) label->selectWithAnimation(false);
            }
            break;
        }
        break;
    }
    case os::GestureRecognizerState::Ended:
        isPanning_ = false;
        isTouching_ = false;
        setNeedsDisplay();
        break;
    default:
        break;
    }
}

void ZCAlphaIndexSelectorView::onLabelTouchesBegan(ZCSelectableLabel&) {
    isTouching_ = true;
    setNeedsDisplay();
}

void ZCAlphaIndexSelectorView::onLabelSelectedShouldAnimate(ZCSelectableLabel& label, bool animate) {
    // During a sweep the touch state stays on until the pan ends.
    if (!isPanning_) {
        isTouching_ = false;
        setNeedsDisplay();
    }
    for (const auto& v : subviews())
        if (auto other = std::dynamic_pointer_cast<ZCSelectableLabel>(v); other && other.get() != &label) other->deselect();
    // The signed cast turns the all-ones index back into -1.
    if (auto d = delegate()) d->onIndexSelectedShouldAnimate(static_cast<int>(static_cast<std::int32_t>(label.index())), animate);
}
