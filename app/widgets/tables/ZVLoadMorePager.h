#pragma once
// The paging of a list that asks for its next page when the shopper pulls past the end: the
// spinning footer shown while more is coming, the one-page-out state and a generation that drops
// the replies of an earlier list (after a sort or a reload). With it, the list header's "Sort"
// button and the sort sheet whose answer is read by its title.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"

namespace os {
class ActionSheet;
class ActionSheetDelegate;
class Button;
class ScrollView;
class View;
struct Rect;
}  // namespace os

class ZVLoadMorePager {
public:
    // The footer: a running spinner in a row 44 high and `width` wide.
    void makeFooter(double width);
    const os::Ref<os::View>& footerView() const { return footerView_; }

    bool isLoadingMore() const { return loadingMore_; }
    void setLoadingMore(bool loading) { loadingMore_ = loading; }
    std::uint64_t generation() const { return generation_; }
    bool isCurrent(std::uint64_t generation) const { return generation == generation_; }
    // A new list: replies for the earlier one are dropped and no page is out.
    void restart();

    // True, with a page marked out, when the scroll view is pulled past its end, more is coming
    // and no page is out yet.
    bool beginLoadMore(const os::ScrollView& scrollView, bool moreComing);

    // The header's orange "Sort" button, calling `action` on a tap.
    static os::Ref<os::Button> sortButton(const os::Rect& frame, const void* target, std::function<void()> action);
    // Shows the sort sheet: `options`, then Cancel.
    static void showSortSheet(const std::string& title, const std::shared_ptr<os::ActionSheetDelegate>& delegate,
                              const std::vector<std::string>& options, const os::Ref<os::View>& inView);
    // The position among `options` of the button pressed, none for Cancel.
    static std::optional<std::int32_t> chosenOption(os::ActionSheet& sheet, long buttonIndex,
                                                    const std::vector<std::string>& options);
    // Posts the swipe that reloads the screen's banner.
    static void postSwipe(const os::Ref<os::Object>& sender);

private:
    os::Ref<os::View> footerView_;
    bool loadingMore_ = false;
    std::uint64_t generation_ = 0;
};
