#pragma once
// Pages of controllers, one shown at a time. Without a data source there is no swiping: pages are
// set from code, forward or reverse. With one, a swipe asks for the page before or after, and the
// delegate hears did-finish with whether the swipe completed. Pages get the appearance calls.

#include <functional>
#include <vector>

#include "os/ui/ViewController.h"

namespace os {

class PageViewController;

class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    virtual Ref<ViewController> pageViewControllerViewControllerBefore(PageViewController&, ViewController& page) = 0;
    virtual Ref<ViewController> pageViewControllerViewControllerAfter(PageViewController&, ViewController& page) = 0;
};

class PageViewControllerDelegate {
public:
    virtual ~PageViewControllerDelegate() = default;
    virtual void pageViewControllerWillTransitionTo(PageViewController&, const std::vector<Ref<ViewController>>& pending) {
        (void)pending;
    }
    virtual void pageViewControllerDidFinishAnimating(PageViewController&, bool finished,
                                                      const std::vector<Ref<ViewController>>& previous, bool completed) {
        (void)finished; (void)previous; (void)completed;
    }
};

enum class PageViewControllerTransitionStyle { PageCurl, Scroll };
enum class PageViewControllerNavigationOrientation { Horizontal, Vertical };
enum class PageViewControllerNavigationDirection { Forward, Reverse };

class PageViewController : public ViewController {
public:
    PageViewController(PageViewControllerTransitionStyle style = PageViewControllerTransitionStyle::Scroll,
                       PageViewControllerNavigationOrientation orientation = PageViewControllerNavigationOrientation::Horizontal);

    PageViewControllerTransitionStyle transitionStyle() const { return style_; }
    PageViewControllerNavigationOrientation navigationOrientation() const { return orientation_; }
    std::shared_ptr<PageViewControllerDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<PageViewControllerDataSource>& d) { dataSource_ = d; }
    std::shared_ptr<PageViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PageViewControllerDelegate>& d) { delegate_ = d; }

    const std::vector<Ref<ViewController>>& viewControllers() const { return pages_; }
    // Shows the page; the completion runs with finished = true.
    void setViewControllers(std::vector<Ref<ViewController>> pages, PageViewControllerNavigationDirection direction,
                            bool animated, std::function<void(bool)> completion = {});

    // A user's swipe to the next (forward) or previous page. Returns false when there is no data
    // source or no such page. A cancelled swipe reports completed = false and keeps the page.
    bool swipe(PageViewControllerNavigationDirection direction, bool completed = true);

    void loadView() override;
    std::vector<Ref<ViewController>> childrenForAppearanceForwarding() const override;

private:
    void showPage(const Ref<ViewController>& page);

    PageViewControllerTransitionStyle style_;
    PageViewControllerNavigationOrientation orientation_;
    std::weak_ptr<PageViewControllerDataSource> dataSource_;
    std::weak_ptr<PageViewControllerDelegate> delegate_;
    std::vector<Ref<ViewController>> pages_;
};

}  // namespace os
