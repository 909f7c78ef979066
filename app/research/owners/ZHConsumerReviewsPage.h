/*
 * Declares a page that acts as the delegate of its review table, its summary table and its sort
 * popover. The table controllers and the popover are held strongly, while the views are held
 * weakly and belong to the view tree. Calls from the delegates lead either to a new load, which
 * ends in didReloadReviews, or to tracking alone.
 */
#pragma once
// "Consumer Ratings": the owner ratings of one style, the year averages beside the reviews of the
// selected year, 25 at a time, sortable by date or rating through a popover.
#include "app/research/detail/ZHStylePageController.h"
#include "app/research/owners/ZHConsumerReviewSummaryTableController.h"
#include "app/research/owners/ZHConsumerReviewTableController.h"
#include "os/ui/Button.h"
#include "os/ui/PopoverController.h"

class ZHConsumerReviewsPage : public ZHStylePageController,
                              public ZHConsumerReviewTableDelegate,
                              public ZHConsumerReviewSummaryTableControllerDelegate,
                              public os::PopoverControllerDelegate {
public:
    // Serves both as the scene's registered name and as the page title.
    static constexpr const char* kIdentifier = "Consumer Ratings";
    // The registered segue, the sort button and prepareForSegue must all use this same string, or
    // the popover opens without its callback or not at all.
    static constexpr const char* kSortSegue = "CrrSortSegue";
    // Shared by the first load and by load more; pages of differing sizes would not line up.
    static constexpr int kPageSize = 25;
    // The label is shown in the row, the value is kept in sortValue_ and sent with the request,
    // and the criteria goes into the sort event. The pointers own nothing and refer to string
    // literals.
    struct SortChoice {
        const char* label;
        const char* value;
        const char* criteria;
    };
    // Row order of the sort popover.
    static const std::vector<SortChoice>& sortChoices();

    ~ZHConsumerReviewsPage() override;

    const std::string& sortValue() const { return sortValue_; }
    // This and the next two accessors return null before buildView has run and after the views are
    // gone.
    os::Ref<os::Button> sortButton() const { return sortButton_.lock(); }
    os::Ref<os::Label> noReviewLabel() const { return noReviewLabel_.lock(); }
    os::Ref<os::View> reviewsView() const { return reviewsView_.lock(); }
    const os::Ref<ZHConsumerReviewTableController>& reviewTableController() const { return reviewTableController_; }
    const os::Ref<ZHConsumerReviewSummaryTableController>& reviewSummaryTableController() const {
        return reviewSummaryTableController_;
    }
    // Set while the sort popover is being presented and null again once it is dismissed.
    const os::Ref<os::PopoverController>& sortPopoverController() const { return sortPopoverController_; }

    void reloadReviews();
    void didReloadReviews();
    // Chooses a row of the sort popover.
    void chooseSortRow(long row);
    void trackWithEventTypeParamsPageLoad(const std::string& type, std::optional<os::Dictionary> params, bool pageLoad);

    void didSelectLoadMore() override;
    void didExpandCell() override;
    void didCollapseCell() override;
    void reviewTableDidScroll(os::ScrollView& scrollView) override { updateFadedScrollView(scrollView); }
    void didSelectYear(const os::Ref<ZHAverageConsumerReview>& average) override;
    // Covers a dismissal reported by the popover itself; chooseSortRow clears the member on its
    // own.
    void popoverControllerDidDismissPopover(os::PopoverController&) override { sortPopoverController_ = nullptr; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void didRotateFromInterfaceOrientation(os::InterfaceOrientation from) override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    std::string pageNameForTracking() const override;
    void trackScreen() override;

    void buildView();
    static void registerScene(const std::string& storyboard);
    std::string className() const override { return "ZHConsumerReviewsPage"; }

private:
    void trackLinkClick(bool expand);

    // Holds the value of one of the sortChoices entries.
    std::string sortValue_ = "DATE";
    os::Weak<os::Button> sortButton_;
    os::Weak<os::Label> noReviewLabel_;
    os::Weak<os::View> reviewsContainer_, reviewsView_;
    os::Ref<ZHConsumerReviewTableController> reviewTableController_;
    os::Ref<ZHConsumerReviewSummaryTableController> reviewSummaryTableController_;
    os::Ref<os::PopoverController> sortPopoverController_;
};
