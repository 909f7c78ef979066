/*
 * Decides when a list should ask for another page, and supplies its footer, sort button and sort
 * sheet. It sends no requests itself: a caller keeps generation() with each request and tests the
 * reply with isCurrent(). beginLoadMore sets the loading flag but does not clear it, so the caller
 * must call setLoadingMore(false) when a page ends, failed or not, or no further page can begin
 * until restart().
 */
#include "app/widgets/tables/ZVLoadMorePager.h"

#include "os/base/NotificationCenter.h"
#include "os/gfx/Font.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"

void ZVLoadMorePager::makeFooter(double width) {
    footerView_ = os::make<os::View>(os::Rect(0, 0, width, 44));
    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    // The footer starts at (0, 0), so its center is also the middle of its own area; another
    // origin would shift the spinner.
    spinner->setCenter(footerView_->center());
    spinner->startAnimating();
    footerView_->addSubview(spinner);
}

void ZVLoadMorePager::restart() {
    ++generation_;
    // The page still out belongs to the earlier list, so the new list must not wait for its reply
    // before paging.
    loadingMore_ = false;
}

bool ZVLoadMorePager::beginLoadMore(const os::ScrollView& scrollView, bool moreComing) {
    // Content 1000 high in a view 400 high needs an offset above 600; resting exactly at the end
    // does not count. Content shorter than the view makes the limit negative, so an offset of 0
    // already passes.
    if (!(scrollView.contentSize().height - scrollView.frame().size.height < scrollView.contentOffset().y)) return false;
    if (!moreComing || loadingMore_) return false;
    loadingMore_ = true;
    return true;
}

os::Ref<os::Button> ZVLoadMorePager::sortButton(const os::Rect& frame, const void* target, std::function<void()> action) {
    auto button = os::make<os::Button>(frame);
    button->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    button->setTitleForState(std::string("Sort"), os::ControlStateNormal);
    button->setTitleColorForState(os::Color::fromRGB255(255, 102, 51), os::ControlStateNormal);
    button->titleLabel()->setFont(os::Font::boldSystemFont(15));
    // The handler calls the action without a check, so it must not be empty.
    button->addTarget(
        target, [action = std::move(action)](const os::Ref<os::Control>&, const os::Event*) { action(); },
        os::ControlEventTouchUpInside);
    return button;
}

void ZVLoadMorePager::showSortSheet(const std::string& title, const std::shared_ptr<os::ActionSheetDelegate>& delegate,
                                    const std::vector<std::string>& options, const os::Ref<os::View>& inView) {
    auto sheet = os::make<os::ActionSheet>(title, delegate, std::string("Cancel"), std::nullopt, options);
    sheet->showInView(inView);
}

std::optional<std::int32_t> ZVLoadMorePager::chosenOption(os::ActionSheet& sheet, long buttonIndex,
                                                          const std::vector<std::string>& options) {
    // The sheet puts Cancel last: the answer is read by its title.
    std::string title = sheet.buttonTitleAtIndex(buttonIndex);
    // The first match wins, so the options need distinct titles, none of them "Cancel".
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i] == title) return static_cast<std::int32_t>(i);
    return std::nullopt;
}

void ZVLoadMorePager::postSwipe(const os::Ref<os::Object>& sender) {
    os::NotificationCenter::defaultCenter()->post("ZV_SWIPE_NOTIFICATION", sender);
}
