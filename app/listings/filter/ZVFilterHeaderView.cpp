/*
 * Builds the filter section headers in code and registers them as two nibs, one for open and one
 * for closed sections. A tap on a header travels through its recognizer to changeExpansion and on
 * to the delegate, along with the section number. The header does not change its own state.
 */
#include "app/listings/filter/ZVFilterHeaderView.h"

#include "os/gfx/Font.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Nib.h"

namespace {

// Title at the left, the choice summary right-aligned before the open/close sign.
os::Ref<ZVFilterHeaderView> makeHeader(bool expanded) {
    constexpr double width = 320;
    auto header = os::make<ZVFilterHeaderView>();
    header->setFrame(os::Rect(0, 0, width, ZVFilterHeaderView::kHeight));
    header->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto content = header->contentView();
    auto title = os::make<os::Label>(os::Rect(15, 0, 150, ZVFilterHeaderView::kHeight));
    title->setFont(os::Font::boldSystemFont(15));
    title->setTextColor(os::Color::fromRGB255(51, 51, 51));
    title->setLineBreakMode(os::LineBreakMode::TruncateTail);
    // Spans 165 to 280 at the base width, leaving a gap before the sign at 286. Only this label
    // stretches, so wider tables give the extra room to the summary.
    auto detail = os::make<os::Label>(os::Rect(165, 0, width - 165 - 40, ZVFilterHeaderView::kHeight));
    detail->setFont(os::Font::systemFont(13));
    detail->setTextColor(os::Color::fromRGB255(255, 102, 51));
    detail->setTextAlignment(os::TextAlignment::Right);
    detail->setLineBreakMode(os::LineBreakMode::TruncateTail);
    detail->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto sign = os::make<os::Label>(os::Rect(width - 34, 0, 20, ZVFilterHeaderView::kHeight));
    sign->setFont(os::Font::boldSystemFont(20));
    sign->setTextColor(os::Color::fromRGB255(153, 153, 153));
    sign->setTextAlignment(os::TextAlignment::Center);
    // Fixed when the header is built, so showing the other state takes a header from the other
    // nib.
    sign->setText(std::string(expanded ? "\u2212" : "+"));
    sign->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    auto rule = os::make<os::View>(os::Rect(0, ZVFilterHeaderView::kHeight - 0.5, width, 0.5));
    rule->setBackgroundColor(os::Color::fromRGB255(221, 221, 221));
    rule->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    content->addSubview(title);
    content->addSubview(detail);
    content->addSubview(sign);
    content->addSubview(rule);
    header->setTitleLabel(title);
    header->setDetailLabel(detail);
    return header;
}

}  // namespace

void ZVFilterHeaderView::registerNibs() {
    for (bool expanded : {false, true}) {
        const char* name = expanded ? kExpandedNib : kCollapsedNib;
        // Lets registration be called repeatedly without replacing a nib that already exists.
        if (os::Nib::hasNib(name)) continue;
        os::Nib::registerNib(name, [expanded](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
            return {makeHeader(expanded)};
        });
    }
}

void ZVFilterHeaderView::setBackgroundView(os::Ref<os::View> view) {
    // The former view leaves the tree first, or it would stay visible under the new one. Passing
    // null just clears the background.
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (!backgroundView_) return;
    backgroundView_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    // Index 0 puts it behind the labels.
    insertSubviewAtIndex(backgroundView_, 0);
}

void ZVFilterHeaderView::layoutSubviews() {
    os::TableViewHeaderFooterView::layoutSubviews();
    if (backgroundView_) backgroundView_->setFrame(bounds());
}

void ZVFilterHeaderView::awakeFromNib() {
    os::TableViewHeaderFooterView::awakeFromNib();
    // The header owns the recognizer and the recognizer its closure, so a strong reference here
    // would form a cycle and keep the header alive.
    os::Weak<ZVFilterHeaderView> weak = self<ZVFilterHeaderView>();
    addGestureRecognizer(os::make<os::TapGestureRecognizer>(
        [weak](const os::Ref<os::GestureRecognizer>& sender) {
            if (auto header = weak.lock()) header->changeExpansion(sender);
        },
        this));
}

void ZVFilterHeaderView::changeExpansion(const os::Ref<os::GestureRecognizer>&) {
    // The section is read at the time of the tap, so a reused header reports its current one.
    // Without a delegate the tap does nothing.
    if (auto d = delegate()) d->changeExpansionAtSection(section_);
}
