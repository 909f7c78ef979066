/*
 * Lets the user pick a year in a carousel, then a trim and a style in two lists, with the trim's
 * features beside them and the choice spelled out below. The result object holds the selections
 * and is shared by the lists, while selectedYearIndex_ follows the tile in the middle of the
 * carousel. When scrolling ends on another year, the lists are emptied and its trims requested;
 * the reply fills them, and a failure brings back the year before. Done or a tap on a style ends
 * the choice through the delegate. The scene must be registered before the picker is created.
 */
#include "app/research/detail/ZHYearTrimController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/core/NumberFormatterPrice.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/finder/model/ZHYearTrimResult.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/widgets/activity/ZCActivitySpinner.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/labels/ZCVariableFontsLabel.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/views/ZCGradientView.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/TextLayout.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/OperationQueue.h"
#include "os/ui/Animation.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewAnimation.h"

namespace {
constexpr double kYtPickerWidth = 1024, kYtPickerHeight = 470;
constexpr double kYtTileWidth = 258, kYtTileHeight = 190;
// Of a height of 470 these leave 470 - 200 - 60 = 210 points for the lists; layoutPanels repeats
// the sum with the real height.
constexpr double kYtListTop = 200, kYtListBottomGap = 60;
const char* const kYtBullet = "\xE2\x97\x8F  ";  // U+25CF and two blanks

// The separator goes before each text but the first, so an empty list gives an empty string and a
// single text comes back unchanged.
std::string ytJoinWith(const std::vector<std::string>& texts, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? separator : "") + texts[i];
    return out;
}
}  // namespace

// ---- Year tile ----

ZHYearTile::ZHYearTile(const os::Rect& frame) : ZCCarouselViewTile(frame) {}

// The image takes 163 points, then come a gap of 2 and a title of 24, which makes 189 of the
// tile's 190. viewDidLoad reads the image frame set here as the resting place for the cover flow.
void ZHYearTile::setUp() {
    auto image = os::make<os::ImageView>(os::Rect(0, 0, kYtTileWidth, 163));
    image->setContentMode(os::ContentMode::ScaleAspectFit);
    addSubview(image);
    setImageView(image);
    auto title = os::make<os::Label>(os::Rect(0, 165, kYtTileWidth, 24));
    title->setFont(os::Font::boldSystemFont(18));
    title->setTextAlignment(os::TextAlignment::Center);
    title->setTextColor(os::Color::fromHex(0x333333));
    addSubview(title);
    setTitleLabel(title);
}

void ZHYearTile::registerNib() {
    os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        auto tile = os::make<ZHYearTile>(os::Rect(0, 0, kYtTileWidth, kYtTileHeight));
        tile->setUp();
        // A carousel that owns the nib gets the tile directly as well as in the returned list; for
        // another owner the list is the one way to it.
        if (auto carousel = os::cast<ZCCarouselView>(owner)) carousel->setNibTile(tile);
        return {tile};
    });
}

// ---- List cell ----

ZHYearTrimTableCell::ZHYearTrimTableCell(os::TableViewCellStyle style, std::string reuseIdentifier)
    : os::TableViewCell(style, std::move(reuseIdentifier)) {}

// Safe to call repeatedly: title_ marks the work as done. The methods that fill, measure or select
// a cell call this first, since they use the labels without a null check and may run before the
// first layout.
void ZHYearTrimTableCell::makeSubviews() {
    if (title_) return;
    auto content = contentView();
    centerBackground_ = os::make<os::ImageView>(os::Rect(0, 0, 4, content->bounds().size.height));
    content->addSubview(centerBackground_);
    // The margins take 14 points on each side; a content view narrower than 28 gives a width of 0
    // instead of a negative one.
    title_ = os::make<os::Label>(os::Rect(14, 13, std::max(0.0, content->bounds().size.width - 28), 20));
    title_->setFont(os::Font::boldSystemFont(15));
    title_->setTextColor(os::Color::fromHex(0x333333));
    title_->setBackgroundColor(os::Color::clear());
    content->addSubview(title_);
    listing_ = os::make<os::Label>(os::Rect(14, 36, std::max(0.0, content->bounds().size.width - 28), 0));
    listing_->setFont(os::Font::systemFont(12));
    listing_->setTextColor(os::Color::fromHex(0x666666));
    listing_->setBackgroundColor(os::Color::clear());
    listing_->setNumberOfLines(0);
    content->addSubview(listing_);
}

// A null image leaves the background that is already there, so a reused cell keeps its earlier
// one. The trim list relies on this by passing null for the unselected state.
void ZHYearTrimTableCell::setBackgroundUnselected(os::Ref<os::Image> selected, os::Ref<os::Image> unselected) {
    auto backgroundFor = [](os::Ref<os::Image> image) {
        auto view = os::make<os::ImageView>(std::move(image));
        view->setContentMode(os::ContentMode::ScaleToFill);
        view->setAutoresizingMask(os::AutoresizingNone);
        return view;
    };
    if (selected) setSelectedBackgroundView(backgroundFor(std::move(selected)));
    if (unselected) setBackgroundView(backgroundFor(std::move(unselected)));
}

void ZHYearTrimTableCell::setSelectedAnimated(bool selected, bool animated) {
    os::TableViewCell::setSelectedAnimated(selected, animated);
    makeSubviews();
    centerBackground_->setHighlighted(selected);
    title_->setHighlightedTextColor(os::Color::fromHex(0x00AAFD));
}

// Places a label at y with its width unchanged and its height fitted to the text, and returns the
// y of its bottom edge so that the next label can be stacked under it.
double ZHYearTrimTableCell::layoutLabelAtOriginY(const os::Ref<os::Label>& label, double y) {
    auto f = label->frame();
    auto font = label->font();
    // The height of 1e9 stands for no limit, so only the width makes the text wrap.
    os::Size measured = os::sizeWithFont(label->text(), font, os::Size{f.size.width, 1e9});
    label->setFrame(os::Rect(f.origin.x, y, f.size.width, measured.height));
    double line = font.lineHeight();
    // A measured height of 54 with lines of 18 gives 3 lines. The check keeps a font without a
    // line height from causing a division by zero.
    label->setNumberOfLines(line > 0 ? static_cast<long>(measured.height / line) : 0);
    return y + measured.height;
}

// Stacks the two labels and returns the row height they need. With a title 18 high and a listing
// 30 high: 13 + 18 = 31, the listing starts at 34 and ends at 64, and the row is 77.
double ZHYearTrimTableCell::updateLayout() {
    makeSubviews();
    double width = std::max(0.0, contentView()->bounds().size.width - 28);
    // Both widths are set before anything is measured, because layoutLabelAtOriginY wraps the text
    // at the label's current width.
    for (auto& label : {title_, listing_}) {
        auto f = label->frame();
        label->setFrame(os::Rect(f.origin.x, f.origin.y, width, f.size.height));
    }
    double y = layoutLabelAtOriginY(title_, 13);
    // An empty listing takes neither its height nor the gap of 3, so a title 18 high alone gives
    // 13 + 18 + 13 = 44.
    if (!listing_->text().empty()) y = layoutLabelAtOriginY(listing_, y + 3);
    return y + 13;
}

void ZHYearTrimTableCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    makeSubviews();
    // The stripe at the left edge has to follow the row's height, which differs from style to
    // style.
    centerBackground_->setFrame(os::Rect(0, 0, 4, contentView()->bounds().size.height));
    if (!fixedHeight_) updateLayout();
}

// The 0 returned is not a row height: trim rows get a fixed 52 from
// tableViewHeightForRowAtIndexPath. The listing is emptied so that updateLayout gives it no room.
double ZHYearTrimTableCell::updateTrimLayout(const ZHYTRTrim& trim) {
    makeSubviews();
    title_->setText(trim.name().value_or(""));
    listing_->setText("");
    return 0;
}

// Fills the cell and returns the height it needs. Row measuring and row display both go through
// here, so the height given to the table belongs to the same text the cell shows.
double ZHYearTrimTableCell::updateStyleLayout(const ZHYTRStyle& style) {
    makeSubviews();
    std::int64_t price = style.price();
    // A price of zero or less, or one the formatter returns nothing for, reads "Price N/A"; a
    // style "LX" with price 0 becomes "LX Price N/A".
    auto formatted = price > 0 ? formatPrice(static_cast<double>(price)) : std::nullopt;
    title_->setText(style.name().value_or("") + " " + formatted.value_or("Price N/A"));
    listing_->setText(style.features().empty() ? "" : ZHYearTrimController::joinArrayForListingDisplayNoBullets(style.features()));
    return updateLayout();
}

// ---- Picker ----

ZHYearTrimController::~ZHYearTrimController() {
    // The observer is registered under this object's address, so it has to go before the object
    // does. The check covers a picker whose viewDidLoad never got as far as observing.
    if (observedQueue_ && observedQueue_->hasObservers("operationCount")) observedQueue_->removeObserver(this, "operationCount");
}

// The carousel's index starts from the result's selected year. A null result leaves the index as
// it was.
void ZHYearTrimController::setYearTrimResult(os::Ref<ZHYearTrimResult> r) {
    result_ = std::move(r);
    if (result_) selectedYearIndex_ = result_->selectedYearIndex();
}

// Puts a bullet before the first text and after each line break: "A" and "B" become two bulleted
// lines. An empty list would still give one bullet, so updateCommonFeatures checks for features
// first.
std::string ZHYearTrimController::joinArrayForListingDisplay(const std::vector<std::string>& texts) {
    return std::string(kYtBullet) + ytJoinWith(texts, std::string("\n") + kYtBullet);
}

std::string ZHYearTrimController::joinArrayForListingDisplayNoBullets(const std::vector<std::string>& texts) {
    return ytJoinWith(texts, "\n   ");
}

// Builds the one or two pieces of the line at the foot. Year 2014 with a name without "(" gives
// just "2014"; with "(" the name's prefix joins the year and its suffix becomes the second piece.
// Without a year only the suffix remains, and with neither the result is "NA", so the list is
// never empty.
std::vector<std::string> ZHYearTrimController::displayRuns(std::optional<std::int64_t> year,
                                                           const std::optional<std::string>& styleName) {
    std::optional<std::string> first = year ? std::optional<std::string>(std::to_string(*year)) : std::nullopt;
    std::optional<std::string> second;
    if (styleName && styleName->find('(') != std::string::npos) {
        auto prefix = ZHStyle::prefixStyleName(styleName);
        second = ZHStyle::suffixStyleName(styleName);
        if (first) first = *first + " " + prefix.value_or("");
    }
    std::vector<std::string> runs;
    if (first) runs.push_back(*first);
    if (second) runs.push_back(*second);
    if (runs.empty()) runs.push_back("NA");
    return runs;
}

// Null without a result, and callers also check for null because a year may have no trims yet.
os::Ref<ZHYTRTrim> ZHYearTrimController::selectedTrim() const { return result_ ? result_->selectedTrim() : nullptr; }

// Creates the view tree with frames for a width of 1024. These are starting values: layoutPanels
// places the carousel and the lists again once the real width is known.
void ZHYearTrimController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, kYtPickerWidth, kYtPickerHeight));
    root->setBackgroundColor(os::Color::fromHex(0xF3F4F7));
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->setClipsToBounds(true);

    auto carousel = os::make<ZCCarouselView>(os::Rect(0, 6, kYtPickerWidth, kYtTileHeight));
    carousel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    carousel->setPagingEnabled(true);
    // layoutPanels makes the carousel one tile wide, so its neighbouring tiles lie outside its
    // bounds and must not be clipped here. The root does clip, which cuts them off at the picker's
    // edge.
    carousel->setClipsToBounds(false);
    carousel->setAccessibilityLabel("Years");
    root->addSubview(carousel);
    yearCarousel_ = carousel;

    double listHeight = kYtPickerHeight - kYtListTop - kYtListBottomGap;
    auto trimView = os::make<os::View>(os::Rect(12, kYtListTop, 300, listHeight));
    trimView->setBackgroundColor(os::Color::white());
    root->addSubview(trimView);
    // This field is weak, like the one for the band below: the view tree keeps the views alive, so
    // each use has to lock the field and check it.
    trimView_ = trimView;
    auto band = os::make<ZCGradientView>(os::Rect(0, 0, 300, 24));
    trimView->addSubview(band);
    selectTrimlabel_ = band;
    auto bandTitle = os::make<os::Label>(os::Rect(10, 0, 280, 24));
    bandTitle->setText("Select a Trim");
    bandTitle->setFont(os::Font::boldSystemFont(12));
    bandTitle->setLineBreakMode(os::LineBreakMode::TruncateTail);
    bandTitle->setTextColor(os::Color::fromHex(0x333333));
    bandTitle->setBackgroundColor(os::Color::clear());
    band->addSubview(bandTitle);
    // The table takes what the band leaves of the panel, 210 - 24 = 186 points.
    auto trims = os::make<os::TableView>(os::Rect(0, 24, 300, listHeight - 24));
    trims->setAccessibilityLabel("Trims");
    trimView->addSubview(trims);
    trimTable_ = trims;

    auto styles = os::make<os::TableView>(os::Rect(324, kYtListTop, 420, listHeight));
    styles->setAccessibilityLabel("Styles");
    root->addSubview(styles);
    styleTable_ = styles;

    // The columns add up with gaps of 12: 12 + 300 + 12 + 420 + 12 = 756. The panel is 1024 - 768
    // = 256 wide and ends at 1012, 12 short of the right edge.
    auto features = os::make<os::View>(os::Rect(756, kYtListTop, kYtPickerWidth - 768, listHeight));
    features->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(features);
    commonFeatureView_ = features;
    auto featureTitle = os::make<os::Label>(os::Rect(0, 0, kYtPickerWidth - 768, 22));
    featureTitle->setFont(os::Font::boldSystemFont(15));
    featureTitle->setTextColor(os::Color::fromHex(0x333333));
    features->addSubview(featureTitle);
    commonFeatureTitle_ = featureTitle;
    auto featureLabel = os::make<os::Label>(os::Rect(0, 26, kYtPickerWidth - 768, listHeight - 26));
    featureLabel->setFont(os::Font::systemFont(13));
    featureLabel->setTextColor(os::Color::fromHex(0x555555));
    features->addSubview(featureLabel);
    commonFeatureLabel_ = featureLabel;

    auto label = os::make<ZCVariableFontsLabel>(os::Rect(12, kYtPickerHeight - 50, kYtPickerWidth - 140, 40));
    label->setBackgroundColor(os::Color::clear());
    label->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(label);
    styleLabel_ = label;

    auto done = os::make<os::Button>(os::Rect(kYtPickerWidth - 112, kYtPickerHeight - 48, 100, 36));
    done->setTitleForState("Done", os::ControlStateNormal);
    done->setTitleColorForState(os::Color::fromHex(0x1f5fa8), os::ControlStateNormal);
    done->setAccessibilityLabel("Done");
    done->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    // The button belongs to the view tree this controller holds, so a strong reference in its
    // handler would keep the controller alive through its own view.
    os::Weak<ZHYearTrimController> weak = self<ZHYearTrimController>();
    done->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->donePressed();
    }, os::ControlEventTouchUpInside);
    root->addSubview(done);

    // Centred over the list area: x is 512 - 30 = 482 and y is 200 + 105 - 30 = 275. It stays
    // hidden until queueCountChanged finds work in the queue.
    auto spinner = os::make<ZCActivitySpinner>(os::Rect(kYtPickerWidth / 2 - 30, kYtListTop + listHeight / 2 - 30, 60, 60));
    spinner->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin);
    spinner->setHidden(true);
    spinner->setAccessibilityLabel("Loading Trims");
    root->addSubview(spinner);
    activitySpinner_ = spinner;
    setView(root);
}

void ZHYearTrimController::viewDidLoad() {
    ZHViewController::viewDidLoad();
    auto me = self<ZHYearTrimController>();
    auto carousel = yearCarousel();
    auto trims = trimTable();
    auto styles = styleTable();
    // Without one of these three views nothing further is set up, neither the first request nor
    // the queue observer.
    if (!carousel || !trims || !styles) return;
    // These pointers share ownership with the controller but point at the base class the receiver
    // expects; no second owner with its own count is created.
    carousel->setCarouselDataSource(std::shared_ptr<ZCCarouselViewDataSource>(me, static_cast<ZCCarouselViewDataSource*>(this)));
    carousel->setCarouselDelegate(std::shared_ptr<ZCCarouselViewDelegate>(me, static_cast<ZCCarouselViewDelegate*>(this)));
    for (auto& table : {trims, styles}) {
        table->setDataSource(std::shared_ptr<os::TableViewDataSource>(me, static_cast<os::TableViewDataSource*>(this)));
        table->setDelegate(std::shared_ptr<os::TableViewDelegate>(me, static_cast<os::TableViewDelegate*>(this)));
    }
    for (const char* id : {"Trim", "Style"}) {
        // The factory outlives this loop, so it captures its own string.
        std::string identifier = id;
        auto factory = [identifier]() -> os::Ref<os::TableViewCell> {
            return os::make<ZHYearTrimTableCell>(os::TableViewCellStyle::Default, identifier);
        };
        trims->registerPrototypeCell(identifier, factory);
        styles->registerPrototypeCell(identifier, factory);
    }
    if (auto spinner = activitySpinner())
        spinner->setDelegate(std::shared_ptr<ZCActivitySpinnerDelegate>(me, static_cast<ZCActivitySpinnerDelegate*>(this)));

    carousel->registerNibForIdentifier(std::string(ZHYearTile::kNibName), std::string("Year"));
    // One tile is borrowed to learn the tile size and image frame, then returned for reuse. This
    // has to come before the carousel loads, because carouselSizeForTileAtIndex answers with
    // yearTileSize_ and the cover flow divides by its width.
    if (auto tile = os::cast<ZCCarouselViewTile>(carousel->dequeueReuseableTileWithIdentifier(std::string("Year")))) {
        yearTileSize_ = tile->bounds().size;
        if (tile->imageView()) yearTileImageFrame_ = tile->imageView()->frame();
        carousel->queueResuableTile(tile);
    }
    double w = yearTileSize_.width;
    // The negative insets reach two tile widths past the left and right edges, 516 points for
    // tiles of 258, to cover the neighbours drawn outside the frame.
    carousel->setTileDrawInset(os::EdgeInsets{0, -2 * w, 0, -2 * w});
    carousel->reloadWithAnimation(0);

    view()->layer()->setBorderWidth(4);
    view()->layer()->setCornerRadius(5);
    if (auto band = selectTrimlabel_.lock()) {
        band->setLocations({0.2, 0.9});
        band->setUIColors({os::Color::fromHex(0xF3F4F7), os::Color::fromHex(0xA7ABB8)});
    }
    auto background = os::make<os::ImageView>(os::ImageRegistry::imageNamed("cell_unselected_white_shadow"));
    background->setContentMode(os::ContentMode::ScaleToFill);
    background->setAutoresizingMask(os::AutoresizingNone);
    styles->setBackgroundView(background);

    // Only starts the request. The updates below show what the result already holds, and the reply
    // runs them again with the loaded trims.
    reload();
    // The order matters: updateCarouselCoverFlow writes the year of the middle tile into
    // selectedYearIndex_. The carousel must therefore stand at the selected year and have its
    // tiles laid out, or another year could be taken for the selected one.
    carousel->setIndex(static_cast<int>(selectedYearIndex_));
    carousel->layoutIfNeeded();
    updateCarouselCoverFlow();
    updateTrimTable();
    updateCommonFeatures();
    updateStyleTable();
    updateDisplayLabel();

    observedQueue_ = ZHFinderRepository::sharedInstance()->downloadQueue();
    if (observedQueue_) {
        os::Weak<ZHYearTrimController> weak = me;
        observedQueue_->addObserver(this, "operationCount", [weak](const std::string&, os::Object&) {
            // The count may change on another thread, so the spinner is updated from the main
            // queue. The weak reference lets the picker go away while a notification is still
            // waiting there.
            os::DispatchQueue::main()->async([weak] {
                if (auto s = weak.lock()) s->queueCountChanged();
            });
        });
    }
}

void ZHYearTrimController::viewDidLayoutSubviews() {
    ZHViewController::viewDidLayoutSubviews();
    // Goes first, since the cover flow measures from the carousel's offset and width, and both
    // depend on the frame set here.
    layoutPanels();
    updateCarouselCoverFlow();
}

// The carousel is one tile wide in the middle, its neighbours drawn past its edges, so that each
// page is one year; the lists share the width below it.
void ZHYearTrimController::layoutPanels() {
    auto root = view();
    auto carousel = yearCarousel();
    auto trimView = trimView_.lock();
    auto styles = styleTable();
    auto features = commonFeatureView();
    if (!root || !carousel || !trimView || !styles || !features) return;
    double W = root->bounds().size.width, H = root->bounds().size.height;
    // Further passes at the same width stop here. Otherwise each layout would reload the lists and
    // scroll them back to their selected rows.
    if (W == laidOutWidth_) return;
    laidOutWidth_ = W;
    double w = yearTileSize_.width > 0 ? yearTileSize_.width : kYtTileWidth;
    // At a width of 1024 the tile of 258 starts at (1024 - 258) / 2 = 383.
    carousel->setFrame(os::Rect(std::round((W - w) / 2), 6, w, kYtTileHeight));
    // The page width has changed with the frame, so the offset for the selected year has to be set
    // anew.
    carousel->setIndex(static_cast<int>(selectedYearIndex_));
    double listHeight = H - kYtListTop - kYtListBottomGap;
    // The 48 are four gaps of 12: at both sides and between the three columns. A width of 1024
    // leaves 976, of which the trims get 292 and the styles 390 after rounding down.
    double inner = W - 48;
    double trimWidth = std::floor(inner * 0.3), styleWidth = std::floor(inner * 0.4);
    trimView->setFrame(os::Rect(12, kYtListTop, trimWidth, listHeight));
    if (auto band = selectTrimlabel_.lock()) band->setFrame(os::Rect(0, 0, trimWidth, 24));
    if (auto trims = trimTable()) trims->setFrame(os::Rect(0, 24, trimWidth, listHeight - 24));
    styles->setFrame(os::Rect(24 + trimWidth, kYtListTop, styleWidth, listHeight));
    // With those widths the features start at 36 + 292 + 390 = 718 and get the remaining 1024 - 12
    // - 718 = 294, including what the rounding left over.
    double fx = 36 + trimWidth + styleWidth;
    features->setFrame(os::Rect(fx, kYtListTop, W - 12 - fx, listHeight));
    if (auto title = commonFeatureTitle()) title->setFrame(os::Rect(0, 0, W - 12 - fx, 22));
    if (auto label = commonFeatureLabel()) {
        auto f = label->frame();
        label->setFrame(os::Rect(0, 26, W - 12 - fx, f.size.height));
    }
    // Text heights depend on the new widths, so the features are measured again and the style rows
    // ask for new heights.
    updateCommonFeatures();
    if (trimTable()) updateTrimTable();
    updateStyleTable();
}

void ZHYearTrimController::viewDidAppear(bool animated) {
    ZHViewController::viewDidAppear(animated);
    trackScreen();
}

// A missing style counts as new, as does publication state 0; another state gives
// "used_model_mydp_trim_selection".
std::string ZHYearTrimController::pageNameForTracking() const {
    return std::string(style() && style()->publicationState() != 0 ? "used" : "new") + "_model_mydp_trim_selection";
}

void ZHYearTrimController::trackScreen() {
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(pageNameForTracking()), ZCTrackingName("page_enter"), style() ? style()->trackedStyle() : nullptr,
        nullptr, std::nullopt));
}

// Brings the spinner in line with the repository's download queue. Comparing with animating()
// makes repeated notifications harmless, as when the count goes from 3 to 2.
void ZHYearTrimController::queueCountChanged() {
    auto spinner = activitySpinner();
    if (!spinner || !observedQueue_) return;
    bool busy = observedQueue_->operationCount() > 0;
    if (busy && !spinner->animating()) {
        spinner->setHidden(false);
        spinner->startAnimating();
    } else if (!busy && spinner->animating()) {
        os::Weak<ZCActivitySpinner> weakSpinner = spinner;
        spinner->stopAnimatingWithRetryCompletion(false, [weakSpinner] {
            // New work may have restarted the spinner before this completion runs, so it is hidden
            // only if it is still at rest.
            if (auto s = weakSpinner.lock(); s && !s->animating()) s->setHidden(true);
        });
    }
}

// Requests the trims of the year selected in the result and leaves the lists alone until the
// reply. Without a selected year nothing is requested and the loading flag keeps its value.
void ZHYearTrimController::reload() {
    auto year = result_ ? result_->selectedYear() : nullptr;
    if (!year) return;
    os::Weak<ZHYearTrimController> weak = self<ZHYearTrimController>();
    loadingTrims_ = true;
    ZHFinderRepository::sharedInstance()->loadAvailableTrimYearForModelYearId(
        year->modelYearId(), year->publicationState(), result_->subModelIdentifier(), self<ZHYearTrimController>(), true,
        false, [weak](os::Ref<ZHYearTrimResult> reply, std::optional<os::Error> error) {
            auto s = weak.lock();
            // An error or a missing reply changes nothing here; the failure callback below is
            // where loading is ended and the earlier year restored.
            if (!s || error || !reply || !s->result_) return;
            s->loadingTrims_ = false;
            // The new year's trims have arrived, so there is no longer an earlier year to go back
            // to.
            s->yearBefore_.reset();
            s->result_->setTrims(reply->trims());
            s->result_->setCommonTrimFeatures(reply->commonTrimFeatures());
            s->updateTrimTable();
            s->updateCommonFeatures();
            s->updateStyleTable();
            s->updateDisplayLabel();
            // A Done pressed during loading is carried out now, after the trims are in place. With
            // loadingTrims_ already false, donePressed does not put it off a second time.
            if (s->doneWhenLoaded_) {
                s->doneWhenLoaded_ = false;
                s->donePressed();
            }
        },
        [weak] {
            if (auto s = weak.lock()) s->trimsFailed();
        });
}

void ZHYearTrimController::trimsFailed() {
    // Cleared first, because the donePressed call at the end would otherwise wait for trims again.
    loadingTrims_ = false;
    if (yearBefore_ && result_) {
        // Back to the year whose trims are here, so that head, lists and foot agree again.
        auto before = std::move(*yearBefore_);
        yearBefore_.reset();
        // Year, trims, trim and style go back in this order, as each index refers to what the
        // steps before it restored.
        result_->updateUserYearSelection(before.year);
        result_->setTrims(before.trims);
        result_->setCommonTrimFeatures(before.features);
        result_->updateUserTrimSelection(before.trim);
        if (auto trim = result_->selectedTrim()) trim->updateUserStyleSelection(before.style);
        // Matches the result's year again, so carouselDidEndScrolling finds no difference at this
        // tile and starts no new request.
        selectedYearIndex_ = before.year;
        if (auto carousel = yearCarousel()) carousel->setIndex(static_cast<int>(before.year));
        updateCarouselCoverFlow();
        updateTrimTable();
        updateCommonFeatures();
        updateStyleTable();
        updateDisplayLabel();
    }
    // The waiting Done still goes ahead, with the restored year or, if there was none to restore,
    // with the result as it stands.
    if (doneWhenLoaded_) {
        doneWhenLoaded_ = false;
        donePressed();
    }
}

// Requests the trims of whichever year the result has selected at the time of the tap.
void ZHYearTrimController::activitySpinnerRetryTapped(ZCActivitySpinner&) { reload(); }

// Tells the delegate that the choice is finished. While trims are loading and none is selected, it
// only sets a flag that the reply or the failure acts on; if a trim is already there, it goes
// through at once.
void ZHYearTrimController::donePressed() {
    // A year shown without its trims yet: its first style is applied once they are here.
    if (loadingTrims_ && !selectedTrim()) {
        doneWhenLoaded_ = true;
        return;
    }
    if (auto d = delegate()) d->yearTrimControllerWasDismissed(*this);
}

void ZHYearTrimController::showYearAtIndex(std::size_t index) {
    if (!result_) return;
    // Only a year whose trims are loaded is kept, and only the first one. Going from 2012 to 2013
    // and on to 2014 before a reply keeps 2012, the last year with complete lists.
    if (!yearBefore_ && !result_->trims().empty()) {
        auto trim = result_->selectedTrim();
        // Has to be taken before the lines below, which move the year selection and empty the
        // trims.
        yearBefore_ = ShownYear{result_->selectedYearIndex(), result_->selectedTrimIndex(),
                                trim ? trim->selectedStyleIndex() : 0, result_->trims(), result_->commonTrimFeatures()};
    }
    // The year's selection starts at the first trim; the trims of the year before do not stand for it.
    result_->updateUserYearSelection(index);
    result_->setTrims({});
    result_->setCommonTrimFeatures({});
    // Shows the emptied lists and the new year at once, while the request that follows is under
    // way.
    updateTrimTable();
    updateCommonFeatures();
    updateStyleTable();
    updateDisplayLabel();
    reload();
}

void ZHYearTrimController::updateTrimTable() {
    auto table = trimTable();
    if (!table || !result_) return;
    if (result_->trims().empty()) {
        table->reloadData();
        return;
    }
    table->reloadData();
    // The empty list was handled above, so size() - 1 cannot wrap around. The index is held within
    // the list: 5 with three trims selects row 2.
    os::IndexPath path = os::IndexPath::forRowInSection(static_cast<long>(std::min(result_->selectedTrimIndex(), result_->trims().size() - 1)), 0);
    table->selectRowAtIndexPath(path, false, os::TableViewScrollPosition::Middle);
}

void ZHYearTrimController::updateStyleTable() {
    auto table = styleTable();
    auto trim = selectedTrim();
    if (!table) return;
    // Reloaded even without a trim, so that the styles of the previous one disappear.
    table->reloadData();
    if (!trim || trim->styles().empty()) return;
    os::IndexPath path = os::IndexPath::forRowInSection(static_cast<long>(std::min(trim->selectedStyleIndex(), trim->styles().size() - 1)), 0);
    // A row taller than the list keeps its name in view.
    bool tall = table->rectForRowAtIndexPath(path).size.height > table->bounds().size.height;
    table->selectRowAtIndexPath(path, false, tall ? os::TableViewScrollPosition::Top : os::TableViewScrollPosition::Middle);
}

void ZHYearTrimController::updateCommonFeatures() {
    auto title = commonFeatureTitle();
    auto label = commonFeatureLabel();
    if (!title || !label) return;
    auto trim = selectedTrim();
    if (trim && !trim->features().empty()) {
        title->setText("Includes");
        label->setText(joinArrayForListingDisplay(trim->features()));
        label->setNumberOfLines(static_cast<long>(trim->features().size()));
        // Top-aligned under the title: as tall as the lines, within the panel.
        auto f = label->frame();
        // The space below the label's top: in a panel of 210 with the label at 26 it is 184. A
        // text 240 high is cut to 184, one of 60 keeps its 60, and a panel lower than 26 gives 0.
        double limit = commonFeatureView() ? commonFeatureView()->bounds().size.height - f.origin.y : f.size.height;
        double h = os::sizeWithFont(label->text(), label->font(), os::Size{f.size.width, 1e9}).height;
        label->setFrame(os::Rect(f.origin.x, f.origin.y, f.size.width, std::min(h, std::max(0.0, limit))));
    } else {
        // Both texts are cleared, so no heading stands over an empty panel.
        title->setText("");
        label->setText("");
    }
}

void ZHYearTrimController::updateDisplayLabel() {
    auto label = styleLabel();
    if (!label) return;
    auto trim = selectedTrim();
    auto chosen = trim ? trim->selectedStyle() : nullptr;
    auto year = result_ ? result_->selectedYear() : nullptr;
    auto runs = displayRuns(year ? year->year() : std::nullopt, chosen ? chosen->name() : std::nullopt);
    std::vector<os::Font> fonts = {os::Font::fontWithName("HelveticaNeue-Bold", 18), os::Font::fontWithName("HelveticaNeue", 14)};
    std::vector<os::Color> colors = {os::Color::fromHex(0x34C759), os::Color::fromHex(0xFF9500)};
    // One font and one colour are needed per piece: a lone "2014" keeps just the bold 18-point
    // entry, and pieces beyond the second would repeat the last.
    fonts.resize(runs.size(), fonts.back());
    colors.resize(runs.size(), colors.back());
    label->printTextWithFontsAndColors(runs, fonts, colors);
}

// Turns, shifts and fades each visible tile by its distance from the middle, and records the
// middle tile's year in selectedYearIndex_. For a tile of 258 one width to the right, r is 1: the
// image turns by -54 degrees and shifts by -116.1, and image and title drop to half opacity.
void ZHYearTrimController::updateCarouselCoverFlow() {
    auto carousel = yearCarousel();
    double w = yearTileSize_.width;
    if (!carousel || w <= 0) return;
    // In content coordinates, like the tile centres it is compared with.
    double middle = carousel->contentOffset().x + carousel->bounds().size.width / 2;
    const os::Rect& img = yearTileImageFrame_;
    for (auto& view : carousel->visibleTiles()) {
        auto tile = os::cast<ZCCarouselViewTile>(view);
        if (!tile || !tile->imageView()) continue;
        double d = tile->center().x - middle;
        double r = d / w;
        auto layer = tile->imageView()->layer();
        os::Transaction::begin();
        // Layer changes would otherwise animate on their own and trail behind the scrolling.
        os::Transaction::setDisableActions(true);
        // Half a point of tolerance counts as centred, since offsets need not land on an exact
        // value.
        if (std::abs(d) < 0.5) {
            layer->setAnchorPoint(os::Point{0.5, 0.5});
            // Moving the anchor alone would shift the image, so the position changes with it:
            // (129, 81.5) for an image of 258 by 163. Only the size is used, which relies on the
            // image sitting at the tile's origin, as setUp places it.
            layer->setPosition(os::Point{img.size.width / 2, img.size.height / 2});
            if (result_ && result_->yearPhotos()) {
                const auto& years = *result_->yearPhotos();
                auto it = std::find(years.begin(), years.end(), os::cast<ZHYTRYear>(tile->userObject()));
                // A tile whose year is not in the list leaves the index unchanged.
                if (it != years.end()) selectedYearIndex_ = static_cast<std::size_t>(it - years.begin());
            }
        } else if (d < 0) {
            // Tiles on the left turn about their left edge, those on the right about their right
            // edge.
            layer->setAnchorPoint(os::Point{0, 0.5});
            layer->setPosition(os::Point{0, img.size.height / 2});
        } else {
            layer->setAnchorPoint(os::Point{1, 0.5});
            layer->setPosition(os::Point{img.size.width, img.size.height / 2});
        }
        // The turn stops at 54 degrees either way, while the shift goes on growing: at two widths
        // it is 232.2 points.
        double angle = std::clamp(-0.3 * std::numbers::pi * r, -0.3 * std::numbers::pi, 0.3 * std::numbers::pi);
        layer->setTransform(os::Transform3D::makeTranslation(-0.45 * r * w, 0, 0).concat(os::Transform3D::makeRotation(angle, 0, 1, 0)));
        os::Transform3D perspective;
        // Gives the turned image depth. The value scales with the tile, -1/516 for a width of 258,
        // and sits on the tile's layer so that it applies to the layers inside.
        perspective.m34 = -1 / (2 * w);
        tile->layer()->setSublayerTransform(perspective);
        // Falls from 1 in the middle to 0.5 at one width and 0 at two.
        double alpha = 1 - 0.5 * std::abs(r);
        if (tile->titleLabel()) {
            tile->titleLabel()->setAlpha(alpha);
            // The title is not turned; it shrinks to 0.7 at one width and moves 77.4 points
            // towards the middle.
            double scale = 1 - 0.3 * std::abs(r);
            tile->titleLabel()->layer()->setTransform(
                os::Transform3D::makeTranslation(-0.3 * r * w, 0, 0).concat(os::Transform3D::makeScale(scale, scale, 1)));
        }
        tile->imageView()->setAlpha(alpha);
        os::Transaction::commit();
    }
}

unsigned ZHYearTrimController::numberOfTilesInCarousel(ZCCarouselView&) {
    return result_ && result_->yearPhotos() ? static_cast<unsigned>(result_->yearPhotos()->size()) : 0;
}

os::Size ZHYearTrimController::carouselSizeForTileAtIndex(ZCCarouselView&, unsigned) { return yearTileSize_; }

os::Ref<os::View> ZHYearTrimController::carouselTileForIndex(ZCCarouselView& carousel, unsigned index) {
    auto tile = os::cast<ZCCarouselViewTile>(carousel.dequeueReuseableTileWithIdentifier(std::string("Year")));
    // An index outside the list returns the tile without filling it.
    if (!tile || !result_ || !result_->yearPhotos() || index >= result_->yearPhotos()->size()) return tile;
    auto year = (*result_->yearPhotos())[index];
    // The cover flow finds the year's index through this object, so without it a centred tile
    // could not select its year.
    tile->setUserObject(year);
    std::string yearText = year->year() ? std::to_string(*year->year()) : "";
    if (tile->titleLabel()) tile->titleLabel()->setText(yearText);
    auto images = ZCImageRepository::sharedInstance();
    // Replaces the photo a reused tile still carries from its previous year until the new one
    // arrives.
    if (tile->imageView()) tile->imageView()->setImage(images->placeholderForSize(tile->imageView()->frame().size));
    if (year->enhancedPhotoUrl()) {
        os::Weak<ZCCarouselViewTile> weakTile = tile;
        images->downloadImageByPathKeySizeCallbackRetina(
            *year->enhancedPhotoUrl(), self<ZHYearTrimController>(), os::Size{258, 163},
            [weakTile, yearText](os::Ref<os::Image> photo, std::optional<os::Error>) {
                auto t = weakTile.lock();
                // The tile may have been given to another year during the download. A photo for
                // 2013 is dropped when the title now reads 2014, which is why the title is set
                // before the request.
                if (!t || !photo || !t->titleLabel() || t->titleLabel()->text() != yearText) return;
                if (t->imageView()) t->imageView()->setImage(photo);
            },
            false);
    }
    return tile;
}

void ZHYearTrimController::carouselIsScrolling(ZCCarouselView&) { updateCarouselCoverFlow(); }

void ZHYearTrimController::carouselDidEndScrolling(ZCCarouselView&) {
    updateCarouselCoverFlow();
    // The call above has just updated selectedYearIndex_. A scroll that settles on the same year
    // stops here and keeps its trims and selections.
    if (!result_ || selectedYearIndex_ == result_->selectedYearIndex()) return;
    showYearAtIndex(selectedYearIndex_);
}

long ZHYearTrimController::tableViewNumberOfRowsInSection(os::TableView& table, long) {
    if (!result_) return 0;
    // The lists share this data source and are told apart by address; a table other than the trim
    // list is treated as the style list.
    if (&table == trimTable().get()) return static_cast<long>(result_->trims().size());
    auto trim = selectedTrim();
    return trim ? static_cast<long>(trim->styles().size()) : 0;
}

os::Ref<os::TableViewCell> ZHYearTrimController::tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    auto row = static_cast<std::size_t>(path.row);
    if (&table == trimTable().get()) {
        auto cell = os::cast<ZHYearTrimTableCell>(table.dequeueReusableCellWithIdentifierForIndexPath("Trim", path));
        if (!cell) return os::make<os::TableViewCell>(os::TableViewCellStyle::Default, "Trim");
        if (!cell->subviews().empty()) cell->subviews().front()->setClipsToBounds(false);
        auto selected = os::ImageRegistry::imageNamed("cell_left_selected_grey_shadow");
        cell->setBackgroundUnselected(selected ? selected : nullptr, nullptr);
        // The row is checked because the trims can be replaced while the table still asks for an
        // old path.
        if (result_ && row < result_->trims().size()) cell->updateTrimLayout(*result_->trims()[row]);
        return cell;
    }
    auto cell = os::cast<ZHYearTrimTableCell>(table.dequeueReusableCellWithIdentifierForIndexPath("Style", path));
    if (!cell) return os::make<os::TableViewCell>(os::TableViewCellStyle::Default, "Style");
    auto selected = os::ImageRegistry::imageNamed("cell_selected_grey_shadow");
    auto unselected = os::ImageRegistry::imageNamed("cell_unselected_white_shadow");
    cell->setBackgroundUnselected(selected ? selected : nullptr,
                                  unselected ? unselected : nullptr);
    auto trim = selectedTrim();
    if (trim && row < trim->styles().size()) cell->updateStyleLayout(*trim->styles()[row]);
    return cell;
}

std::optional<double> ZHYearTrimController::tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    if (&table == trimTable().get()) return 52.0;
    auto trim = selectedTrim();
    auto row = static_cast<std::size_t>(path.row);
    if (!trim || row >= trim->styles().size()) return 52.0;
    // Rows are measured by filling a real cell, so wrapped features count towards the height.
    auto cell = os::cast<ZHYearTrimTableCell>(table.dequeueReusableCellWithIdentifier("Style"));
    if (!cell) return 52.0;
    // The cell takes the table's width before measuring, as the labels wrap at that width less 28:
    // 362 points in a list 390 wide.
    cell->contentView()->setBounds(os::Rect(0, 0, table.bounds().size.width, table.bounds().size.height));
    return cell->updateStyleLayout(*trim->styles()[row]);
}

void ZHYearTrimController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    auto row = static_cast<std::size_t>(path.row);
    if (&table == trimTable().get()) {
        // Tapping the trim already selected changes nothing and only scrolls to it.
        if (result_ && row != result_->selectedTrimIndex() && row < result_->trims().size()) {
            result_->updateUserTrimSelection(row);
            auto styles = styleTable();
            auto features = commonFeatureView();
            os::Weak<ZHYearTrimController> weak = self<ZHYearTrimController>();
            // The styles and features fade to 0.15, change their contents in the completion while
            // dim, and fade back in, which hides the jump between the two sets.
            os::ViewAnimation::animateWithDuration(
                0.4,
                [styles, features] {
                    if (styles) styles->setAlpha(0.15);
                    if (features) features->setAlpha(0.15);
                },
                [weak, styles, features](bool) {
                    // The picker may be gone after the 0.4 seconds, in which case nothing is left
                    // to update.
                    auto s = weak.lock();
                    if (!s) return;
                    s->updateCommonFeatures();
                    s->updateStyleTable();
                    s->updateDisplayLabel();
                    os::ViewAnimation::animateWithDuration(0.7, [styles, features] {
                        if (styles) styles->setAlpha(1);
                        if (features) features->setAlpha(1);
                    });
                });
        }
    } else if (auto trim = selectedTrim(); trim && row < trim->styles().size()) {
        // Tapping a style is the final choice: it is stored before the delegate hears of it, so
        // the delegate reads the new style. No waiting is needed as in donePressed, because a trim
        // with styles is present.
        trim->updateUserStyleSelection(row);
        updateDisplayLabel();
        table.scrollToRowAtIndexPath(path, os::TableViewScrollPosition::Middle, true);
        if (auto d = delegate()) d->yearTrimControllerWasDismissed(*this);
        return;
    }
    table.scrollToRowAtIndexPath(path, os::TableViewScrollPosition::Middle, true);
}

void ZHYearTrimController::registerScene(const std::string& storyboard) {
    // viewDidLoad refers to the tile's nib by name, so it is registered together with the scene,
    // ahead of the first picker.
    ZHYearTile::registerNib();
    zcscene::registerCodeScene<ZHYearTrimController>(
        storyboard, "YearTrim", [](ZHYearTrimController& screen, const os::Rect&) { screen.buildView(); });
}
