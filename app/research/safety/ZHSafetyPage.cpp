/*
 * Builds the safety page in code and fills it with two stacks of crash test rows and a scrolling
 * list of safety features. The scene's builder runs buildView, which creates empty containers;
 * viewDidLoad then fills them from the style, and viewDidLayoutSubviews places the second stack
 * under the first once the row heights are known. Rows are built one at a time through four shared
 * members that loadRatingRow sets and layoutRatingViewWithRatings clears. The containers are held
 * weakly, so the layout methods do nothing when they are gone.
 */
#include "app/research/safety/ZHSafetyPage.h"

#include <algorithm>

#include "app/finder/model/ZHStyle.h"
#include "app/reviews/safety/ZVIIHSRatingView.h"
#include "app/reviews/safety/ZVNHTSARatingView.h"
#include "app/vehicles/styles/ZVStyleFeatures.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/gfx/AttributedString.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"

namespace {
constexpr double kSafetyPageWidth = 728, kSafetyPageHeight = 790;
constexpr double kSafetyColumnX = 20, kSafetyColumnWidth = 400, kSafetyHeadingHeight = 28;
}  // namespace

// Adding one moves the valid range -1 .. 3 to the indexes 0 .. 4, so the table also reverses the
// scale: 3 reads index 4 and gives 1, 0 reads index 1 and gives 4. Values outside the range share
// the 0 that -1 gets.
std::int32_t ZHSafetyPage::ipadIIHSToActualIIHSRating(std::int32_t value) {
    static const std::int32_t table[] = {0, 4, 3, 2, 1};
    long index = static_cast<long>(value) + 1;
    return index >= 0 && index <= 4 ? table[index] : 0;
}

// The lowest value is one star, not none: 0 gives 1.0 and 4 gives 5.0. The unrated case stays
// nullopt so that it cannot be taken for a number of stars.
std::optional<double> ZHSafetyPage::nhtsaStarsForValue(std::int32_t value) {
    if (value < 0 || value > 4) return std::nullopt;
    return value + 1.0;
}

// Leaves its result in ratingCell_, ratingTitle_ and one of the two rating view members, matching
// isNHTSA. The caller must use the same flag when it reads them, because the other rating view
// member is not set here.
void ZHSafetyPage::loadRatingRow(bool isNHTSA) {
    auto container = isNHTSA ? nhtsaContainer() : iihsContainer();
    double width = container ? container->bounds().size.width : kSafetyColumnWidth;
    ratingCell_ = os::make<os::View>(os::Rect(0, 0, width, 40));
    ratingCell_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    // The title is 150 narrower than the row, which reserves the right side for the rating view.
    // The height of 20 is provisional and is replaced once the text is measured.
    ratingTitle_ = os::make<os::Label>(os::Rect(0, 8, width - 150, 20));
    ratingTitle_->setFont(os::Font::fontWithName("Helvetica", 15));
    ratingTitle_->setNumberOfLines(0);
    ratingCell_->addSubview(ratingTitle_);
    auto nib = os::Nib::nibWithName(isNHTSA ? ZVNHTSARatingView::kNibName : ZVIIHSRatingView::kNibName);
    auto self = this->self<ZHSafetyPage>();
    os::Ref<os::View> ratingView;
    if (isNHTSA) {
        nhtsaRatingView_ = nib ? nib->instantiateFirst<ZVNHTSARatingView>(self) : nullptr;
        // Without a nib, or without a view of this class in it, a plain view takes its place, so
        // the row can still be laid out.
        if (!nhtsaRatingView_) nhtsaRatingView_ = ZVNHTSARatingView::viewWithFrame(os::Rect(0, 0, 100, 20));
        ratingView = nhtsaRatingView_;
    } else {
        iihsRatingView_ = nib ? nib->instantiateFirst<ZVIIHSRatingView>(self) : nullptr;
        if (!iihsRatingView_) iihsRatingView_ = ZVIIHSRatingView::viewWithFrame(os::Rect(0, 0, 100, 30));
        ratingView = iihsRatingView_;
    }
    auto f = ratingView->frame();
    // Puts the view flush with the right edge: in a row 400 wide, a view 100 wide starts at 300.
    // The flexible left margin keeps it at that edge when the row is resized.
    ratingView->setFrame(os::Rect(width - f.size.width, 8, f.size.width, f.size.height));
    ratingView->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    ratingCell_->addSubview(ratingView);
}

// An empty list still matters here: the loop adds nothing and the container is set to height 0,
// which lets whatever follows it move up. Rows are added to those already in the container, so a
// second call with the same list would show them twice.
void ZHSafetyPage::layoutRatingViewWithRatings(const std::vector<ZHRatingString>& ratings, bool isNHTSA) {
    auto container = isNHTSA ? nhtsaContainer() : iihsContainer();
    if (!container) return;
    double y = 0;
    for (const auto& rating : ratings) {
        loadRatingRow(isNHTSA);
        os::Ref<os::View> ratingView;
        if (isNHTSA) {
            nhtsaRatingView_->setRatingValue(nhtsaStarsForValue(rating.value));
            ratingView = nhtsaRatingView_;
        } else {
            iihsRatingView_->setRatingValue(ipadIIHSToActualIIHSRating(rating.value));
            ratingView = iihsRatingView_;
        }
        auto title = rating.title.value_or("");
        auto titleFrame = ratingTitle_->frame();
        // The width is fixed and the height practically unlimited, so a long title wraps and its
        // full height is measured rather than cut off.
        auto size = os::boundingRectWithSize(os::AttributedString(title), {titleFrame.size.width, 1e7},
                                             os::UsesLineFragmentOrigin, ratingTitle_->font())
                        .size;
        ratingTitle_->setFrame(os::Rect(titleFrame.origin.x, titleFrame.origin.y, titleFrame.size.width, size.height));
        ratingTitle_->setText(title);
        double bottom = std::max(ratingTitle_->frame().maxY(), ratingView->frame().maxY());
        // Adding the title's top offset to the lower of the two bottoms gives the row equal space
        // above and below. A title at 8 with height 40 ends at 48; beside a rating view ending at
        // 28 the row becomes 56 high.
        double rowHeight = ratingTitle_->frame().origin.y + bottom;
        ratingCell_->setFrame(os::Rect(0, y, container->bounds().size.width, rowHeight));
        container->addSubview(ratingCell_);
        // The members describe the row under construction, so they are emptied before the next
        // pass; the finished row stays in the container.
        ratingCell_ = nullptr;
        ratingTitle_ = nullptr;
        nhtsaRatingView_ = nullptr;
        iihsRatingView_ = nullptr;
        y += rowHeight;
    }
    auto f = container->frame();
    // The height becomes the sum of the rows. viewDidLayoutSubviews reads it from the IIHS
    // container to find where the NHTSA part starts.
    container->setFrame(os::Rect(f.origin.x, f.origin.y, f.size.width, y));
}

// Labels are stacked with y as the running top edge, each placed by the measured height of those
// before it. Like the rating rows, they are added without removing earlier ones, so this is meant
// to run once per view.
void ZHSafetyPage::layoutSafetyFeatures() {
    auto scroller = this->scroller();
    if (!scroller) return;
    auto font = os::Font::fontWithName("Helvetica", 14);
    // The 12 taken from the width is a margin of 6 on both sides, matching the labels' x of 6 and
    // the first y.
    double width = scroller->bounds().size.width - 12, y = 6;
    os::Ref<ZVStyleFeatureCategory> category;
    if (auto s = style(); s && s->features()) {
        for (const auto& group : s->features()->groups()) {
            // The group is found by its exact name, and the search ends at the first match even if
            // that group has no categories. Of its categories the first alone is shown.
            if (!group || group->groupName() != "Safety") continue;
            auto categories = group->featureCategories();
            if (!categories.empty()) category = categories.front();
            break;
        }
    }
    if (category) {
        for (const auto& feature : category->features()) {
            if (!feature) continue;
            auto name = feature->name().value_or("");
            double h = os::boundingRectWithSize(os::AttributedString(name), {width, 1e7}, os::UsesLineFragmentOrigin, font)
                           .size.height;
            // The 3 added to the measured height separates neighbouring labels, since the next one
            // starts right where this one ends.
            auto label = os::make<os::Label>(os::Rect(6, y, width, h + 3));
            label->setFont(font);
            label->setNumberOfLines(0);
            label->setText(name);
            label->setBackgroundColor(os::Color::clear());
            label->setOpaque(false);
            label->setAccessibilityLabel(name);
            scroller->addSubview(label);
            y += label->frame().size.height;
        }
    }
    // Below the last label comes the same margin of 6 as above the first: two labels of height 20
    // bring y to 46 and the content to 52. Without features the two margins alone remain, 12.
    scroller->setContentSize({scroller->bounds().size.width, category && !category->features().empty() ? y + 6 : 12});
}

void ZHSafetyPage::viewDidLoad() {
    ZHStylePageController::viewDidLoad();
    auto s = style();
    // A missing style or list becomes an empty vector rather than a skipped call, so the container
    // still gets its height set.
    layoutRatingViewWithRatings(s && s->iihsRating() ? ZHRatingString::readList(*s->iihsRating())
                                                     : std::vector<ZHRatingString>{},
                                false);
    layoutRatingViewWithRatings(s && s->nhtsaRating() ? ZHRatingString::readList(*s->nhtsaRating())
                                                      : std::vector<ZHRatingString>{},
                                true);
    layoutSafetyFeatures();
}

void ZHSafetyPage::viewDidLayoutSubviews() {
    ZHStylePageController::viewDidLayoutSubviews();
    // The NHTSA heading and rows follow the IIHS rows.
    auto iihs = iihsContainer();
    auto label = nhtsaLabel();
    auto nhtsa = nhtsaContainer();
    if (!iihs || !label || !nhtsa) return;
    // The position is worked out afresh from the IIHS frame, so repeated layout passes do not add
    // up. With the container at 56 and 112 high, its bottom is 168, the heading goes to 192 and,
    // with a heading height of 28, the rows start at 228.
    double y = iihs->frame().maxY() + 24;
    auto lf = label->frame();
    label->setFrame(os::Rect(lf.origin.x, y, lf.size.width, lf.size.height));
    auto nf = nhtsa->frame();
    nhtsa->setFrame(os::Rect(nf.origin.x, y + lf.size.height + 8, nf.size.width, nf.size.height));
}

void ZHSafetyPage::viewDidAppear(bool animated) {
    ZHStylePageController::viewDidAppear(animated);
    trackScreen();
}

std::string ZHSafetyPage::pageNameForTracking() const {
    // A page without a style is tracked as "new", as is a style whose publication state is 0.
    return std::string(style() && style()->publicationState() != 0 ? "used" : "new") + "_model_mydp_safety";
}

void ZHSafetyPage::buildView() {
    auto root = makeRootView(os::Rect(0, 0, kSafetyPageWidth, kSafetyPageHeight));
    root->setBackgroundColor(os::Color::white());
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    auto heading = [&](const std::string& text, const os::Rect& frame) {
        auto label = os::make<os::Label>(frame);
        label->setText(text);
        label->setFont(os::Font::boldSystemFont(18));
        root->addSubview(label);
        return label;
    };
    auto iihsLabel = heading("IIHS Crash Test Ratings", os::Rect(kSafetyColumnX, 20, kSafetyColumnWidth, kSafetyHeadingHeight));
    // Both containers start with height 0 and grow when their rows are added. The y positions
    // given to the NHTSA heading and container below are provisional, as viewDidLayoutSubviews
    // moves them.
    auto iihs = os::make<os::View>(os::Rect(kSafetyColumnX, 56, kSafetyColumnWidth, 0));
    iihs->setAccessibilityLabel("IIHS Ratings");
    root->addSubview(iihs);
    auto nhtsaLabel = heading("NHTSA Crash Test Ratings", os::Rect(kSafetyColumnX, 100, kSafetyColumnWidth, kSafetyHeadingHeight));
    auto nhtsa = os::make<os::View>(os::Rect(kSafetyColumnX, 136, kSafetyColumnWidth, 0));
    nhtsa->setAccessibilityLabel("NHTSA Ratings");
    root->addSubview(nhtsa);
    // The right column takes what is left of the width: it starts at 20 + 400 + 30 = 450 and is
    // 728 - 450 - 20 = 258 wide.
    double rightX = kSafetyColumnX + kSafetyColumnWidth + 30, rightWidth = kSafetyPageWidth - rightX - 20;
    auto featuresLabel = heading("Safety Features", os::Rect(rightX, 20, rightWidth, kSafetyHeadingHeight));
    featuresLabel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto scroller = os::make<os::ScrollView>(os::Rect(rightX, 56, rightWidth, kSafetyPageHeight - 76));
    scroller->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    scroller->setAccessibilityLabel("Safety Features");
    root->addSubview(scroller);
    // These members are weak and do not keep the views alive, which is why the views are added to
    // root and root is handed to setView.
    iihsLabel_ = iihsLabel;
    nhtsaLabel_ = nhtsaLabel;
    iihsContainer_ = iihs;
    nhtsaContainer_ = nhtsa;
    scroller_ = scroller;
    setFadedScrollViews({scroller});
    setTitle(kIdentifier);
    setView(root);
}

void ZHSafetyPage::registerScene(const std::string& storyboard) {
    // The builder ignores the rectangle it is offered: buildView starts from its own fixed size
    // and leaves later resizing to the autoresizing masks.
    zcscene::registerCodeScene<ZHSafetyPage>(
        storyboard, kIdentifier, [](ZHSafetyPage& screen, const os::Rect&) { screen.buildView(); });
}
