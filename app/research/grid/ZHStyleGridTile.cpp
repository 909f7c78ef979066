/*
 * Builds a grid cell for one vehicle style and fetches its remote parts itself. registerNib
 * assembles the view tree in code and calls awakeFromNib, which records the title's font and box
 * for later fitting. setUserObject writes the title and year texts and starts the photo, while the
 * cards take their data from prepareCardForSubnav, which setSubnavAnimatedDelay calls, so a new
 * style needs that step as well. Download callbacks hold the tile and its style weakly and compare
 * the tile's current style before touching a view, because tiles are reused. prepareForReuse
 * cancels the downloads keyed to the tile.
 */
#include "app/research/grid/ZHStyleGridTile.h"

#include <cstdio>

#include "app/core/ZCNetworkUtil.h"
#include "app/finder/model/ZHStyle.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/listings/ZCInventoryRepository.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "os/base/Log.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/AttributedString.h"
#include "os/gfx/TextLayout.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/Nib.h"
#include "os/ui/ViewAnimation.h"

// Two columns fill the portrait grid beside the subnav bar: 34 + 266 + 40 + 266 + 34 = 640 points.
const os::Size ZHStyleGridTile::kTileSize{266, 300};

namespace {

// The rows of the tile have fixed widths, so a text that is too long ends in an ellipsis.
os::Ref<os::Label> tileLabel(const os::Rect& frame, const os::Font& font, const os::Color& color) {
    auto label = zclabel::make(frame, font, color);
    label->setLineBreakMode(os::LineBreakMode::TruncateTail);
    return label;
}

// A caption and a value in one bordered box of the overview card.
os::Ref<os::View> overviewBox(const os::Rect& frame, const char* caption, os::Ref<os::Label>& value,
                              os::Ref<os::Label>* captionLabel = nullptr) {
    auto box = os::make<os::View>(frame);
    box->setBackgroundColor(os::Color::white());
    auto top = tileLabel(os::Rect(4, 6, frame.size.width - 8, 16), os::Font::systemFont(11), os::Color::fromHex(0x777777));
    top->setText(caption);
    top->setTextAlignment(os::TextAlignment::Center);
    box->addSubview(top);
    // The price box asks for its caption label because prepareOverviewCard rewrites that caption
    // per style; the other two captions stay as built.
    if (captionLabel) *captionLabel = top;
    // The label goes back through the reference so that the card can fill it later. It spans y 24
    // to 64, which leaves the bottom 24 points of an 88-point box free for the map icon.
    value = tileLabel(os::Rect(4, 24, frame.size.width - 8, 40), os::Font::boldSystemFont(13), os::Color::fromHex(0x1a1a1a));
    value->setTextAlignment(os::TextAlignment::Center);
    value->setNumberOfLines(2);
    box->addSubview(value);
    return box;
}

// A missing value becomes an empty string, so writing it to a label clears what the previous style
// left there.
std::string text(const std::optional<std::string>& v) { return v.value_or(""); }

}  // namespace

// Registers a builder, not a finished tile: the lambda makes a fresh view tree when it runs. The
// title label must be set before the tile's awakeFromNib call at the end, since that call reads
// the label's frame and font.
void ZHStyleGridTile::registerNib() {
    os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        const double w = kTileSize.width;
        auto tile = os::make<ZHStyleGridTile>(os::Rect(0, 0, w, kTileSize.height));
        tile->setBackgroundColor(os::Color::white());
        tile->tileView = os::make<os::View>(tile->bounds());
        // This view spans the whole tile beneath the other subviews and lets touches through.
        tile->tileView->setUserInteractionEnabled(false);
        tile->addSubview(tile->tileView);
        auto image = os::make<os::ImageView>(os::Rect(10, 10, w - 20, 130));
        // Aspect fill scales the photo until it covers the 246 by 130 frame, so one side can stick
        // out. Clipping keeps that part from covering the title below.
        image->setContentMode(os::ContentMode::ScaleAspectFill);
        image->setClipsToBounds(true);
        image->setBackgroundColor(os::Color::fromHex(0xeeeeee));
        tile->addSubview(image);
        tile->setImageView(image);
        auto photos = os::make<os::ImageView>(os::ImageRegistry::imageNamed("photos_icon.png"));
        // With a tile width of 266 the icon covers x 220 to 250 and y 108 to 134, the lower right
        // corner of the photo. It is added after the photo to be drawn on top, and
        // startIndexForPoint tests this same frame.
        photos->setFrame(os::Rect(w - 46, 108, 30, 26));
        tile->addSubview(photos);
        // photosIcon is a weak reference, so the tile's subview list is what keeps the icon alive.
        tile->photosIcon = photos;
        auto title = tileLabel(os::Rect(10, 146, w - 20, 24), os::Font::boldSystemFont(19), os::Color::fromHex(0x1a1a1a));
        tile->addSubview(title);
        tile->setTitleLabel(title);
        tile->availableYearsLabel = tileLabel(os::Rect(10, 170, w - 20, 16), os::Font::systemFont(12), os::Color::fromHex(0x555555));
        tile->addSubview(tile->availableYearsLabel);
        tile->showingBaseModelLabel = tileLabel(os::Rect(10, 186, w - 20, 16), os::Font::systemFont(12), os::Color::fromHex(0x888888));
        tile->addSubview(tile->showingBaseModelLabel);

        const os::Rect cardFrame(0, 0, w - 20, 88);
        tile->detailContainer = os::make<os::View>(os::Rect(10, 206, w - 20, 88));
        tile->detailContainer->setClipsToBounds(true);
        tile->addSubview(tile->detailContainer);

        auto overview = os::make<ZHOverviewCardView>(cardFrame);
        // Price and count need more room than the fuel economy.
        const double cardWidth = w - 20, priceWidth = 82, mpgWidth = 64, saleX = priceWidth + mpgWidth + 6;
        // The card is 246 wide: price takes 0 to 82, MPG 85 to 149 and For Sale 152 to 246, which
        // leaves a 3-point gap between neighbours.
        overview->priceContainer = overviewBox(os::Rect(0, 0, priceWidth, 88), "Price", overview->priceVal,
                                               &overview->priceCaption);
        overview->mpgContainer = overviewBox(os::Rect(priceWidth + 3, 0, mpgWidth, 88), "MPG", overview->mpgVal);
        overview->inventoryContainer = overviewBox(os::Rect(saleX, 0, cardWidth - saleX, 88), "For Sale", overview->inventoryVal);
        overview->inventoryVal->setFont(os::Font::boldSystemFont(12));
        // One line: a text wider than the box ("Searching...") shrinks rather than breaking.
        overview->inventoryVal->setNumberOfLines(1);
        overview->inventoryVal->setAdjustsFontSizeToFitWidth(true);
        overview->inventoryVal->setMinimumScaleFactor(0.7);
        for (const auto& box : {overview->priceContainer, overview->mpgContainer, overview->inventoryContainer})
            overview->addSubview(box);
        tile->inventoryView = overview->inventoryContainer;
        overview->inventoryMapIcon = os::make<os::ImageView>(os::ImageRegistry::imageNamed("inventory_map_icon.png"));
        // The For Sale box is 94 wide, so the icon starts at 94 / 2 - 9 = 38 and its 18 points are
        // centred under the count.
        overview->inventoryMapIcon->setFrame(os::Rect((cardWidth - saleX) / 2 - 9, 64, 18, 18));
        overview->inventoryContainer->addSubview(overview->inventoryMapIcon);
        overview->awakeFromNib();

        auto review = os::make<ZHReviewCardView>(cardFrame);
        review->setBackgroundColor(os::Color::white());
        auto tech = os::make<ZHTechnologyCardView>(cardFrame);
        tech->setBackgroundColor(os::Color::white());
        for (int i = 0; i < ZHTechnologyCardView::kBadgeCount; ++i) {
            // Five badges to a row, two rows. Badge 7 lands in column 2, row 1, at x 3 + 2 * 47 =
            // 97 and y 3 + 42 = 45. The last column ends at 236 and the second row at 85, inside
            // the 246 by 88 card.
            auto badge = os::make<os::ImageView>(os::Rect(3 + (i % 5) * 47.0, 3 + (i / 5) * 42.0, 45, 40));
            badge->setContentMode(os::ContentMode::ScaleAspectFit);
            tech->addSubview(badge);
            tech->tech[i] = badge;
        }
        auto specsCard = os::make<ZHSpecCardView>(cardFrame);
        specsCard->setBackgroundColor(os::Color::white());
        // Half the card is 123 points, so the two lists are 113 wide and cover x 6 to 119 and 127
        // to 240.
        specsCard->engineContentLabel = os::make<ZHListLabel>(os::Rect(6, 6, (w - 20) / 2 - 10, 78));
        specsCard->utilityContentLabel = os::make<ZHListLabel>(os::Rect((w - 20) / 2 + 4, 6, (w - 20) / 2 - 10, 78));
        specsCard->addSubview(specsCard->engineContentLabel);
        specsCard->addSubview(specsCard->utilityContentLabel);
        specsCard->awakeFromNib();

        tile->overviewCard = overview;
        tile->reviewCard = review;
        tile->techCard = tech;
        tile->specCard = specsCard;
        for (const os::Ref<os::View>& card : std::initializer_list<os::Ref<os::View>>{overview, review, tech, specsCard}) {
            // The overview alone starts visible, which matches the initial subnav_ of 0. The flip
            // in setSubnavAnimatedDelay relies on the visible card being the one subnav_ names.
            card->setHidden(card != overview);
            tile->detailContainer->addSubview(card);
        }
        tile->awakeFromNib();
        // For an owner of another type, or none, the cast gives null and the tile is simply
        // returned.
        if (auto carousel = std::dynamic_pointer_cast<ZCCarouselView>(owner)) carousel->setNibTile(tile);
        return {tile};
    });
}

// Takes the title's box and font as the nib laid them out, before setUserObject can swap the font.
// Without this snapshot a tile that once shrank its title could not go back to the large font.
void ZHStyleGridTile::awakeFromNib() {
    ZHResultTile::awakeFromNib();
    if (auto title = titleLabel()) {
        titleBox_ = title->frame().size;
        titlePreferredFont_ = title->font();
    }
    titleSmallFont_ = titlePreferredFont_.fontWithSize(kSmallTitleSize);
}

// Null both when no object is set and when the object is of another type; the methods that use it
// then return early.
os::Ref<ZHStyle> ZHStyleGridTile::style() const { return std::dynamic_pointer_cast<ZHStyle>(userObject()); }

// showNameInsteadOfYear has to be set before this call, because the wording of the title and both
// lines is chosen here. An object that is not a style leaves the previous texts in place.
void ZHStyleGridTile::setUserObject(os::Ref<os::Object> object) {
    ZHResultTile::setUserObject(object);
    auto s = style();
    if (!s) return;
    std::string year = s->year() ? std::to_string(*s->year()) : std::string();
    std::string title;
    if (showNameInsteadOfYear) {
        title = year + " " + text(s->makeName()) + " " + text(s->modelName());
        if (availableYearsLabel) availableYearsLabel->setText(text(s->name()));
        if (showingBaseModelLabel) showingBaseModelLabel->setText("");
    } else {
        title = text(s->makeName()) + " " + text(s->subModelName());
        if (showingBaseModelLabel) showingBaseModelLabel->setText("Showing " + year + " Model");
        const auto& years = s->years();
        std::string line = "Available " + year;
        // The first and last entries are taken as the bounds, so the list must already be in
        // order. Years from 2008 to 2014 give "Available 2008 - 2014"; an empty list falls back to
        // the style's own year. Entries may be numbers or strings, hence the two conversions.
        if (!years.empty()) {
            auto first = years.front().isNumber() ? std::to_string(years.front().integerValue()) : years.front().stringValue();
            auto last = years.back().isNumber() ? std::to_string(years.back().integerValue()) : years.back().stringValue();
            line = "Available " + first + " - " + last;
        }
        if (availableYearsLabel) availableYearsLabel->setText(line);
    }
    if (auto label = titleLabel()) {
        // The huge width keeps the title on one line, so the result is its natural width. It is
        // measured in the preferred font, not the label's current one, so a reused tile can grow
        // back: wider than the 246-point box means 15 points, otherwise 19.
        double width = os::boundingRectWithSize(os::AttributedString(title), {1e9, titleBox_.height},
                                                os::UsesLineFragmentOrigin, titlePreferredFont_)
                           .size.width;
        label->setFont(width > titleBox_.width ? titleSmallFont_ : titlePreferredFont_);
        label->setText(title);
    }
    startDownloadImageResource();
}

os::Ref<os::View> ZHStyleGridTile::viewForSubnav(unsigned subnav) const {
    switch (subnav) {
        case 0: return overviewCard;
        case 1: return reviewCard;
        case 2: return techCard;
        case 3: return specCard;
        default: return nullptr;
    }
}

// The delay is ignored. subnav_ changes before the card is prepared, since prepareCardForSubnav
// fills the card subnav_ names, and both happen before the flip so that the incoming card turns up
// with its content.
void ZHStyleGridTile::setSubnavAnimatedDelay(unsigned subnav, bool animated, double) {
    auto from = viewForSubnav(subnav_);
    auto to = viewForSubnav(subnav);
    unsigned old = subnav_;
    subnav_ = subnav;
    prepareCardForSubnav();
    if (animated && from && to && from != to) {
        // Moving to a lower index flips from the top and to a higher one from the bottom: 3 to 1
        // comes from the top, 1 to 3 from the bottom.
        unsigned flip = subnav < old ? os::ViewAnimationOptionTransitionFlipFromTop
                                     : os::ViewAnimationOptionTransitionFlipFromBottom;
        // The show-hide option makes the transition toggle the hidden flags and leaves both cards
        // in the container, so the loop below is not needed here.
        os::ViewAnimation::transitionFromViewToView(from, to, kFlipDuration,
                                                    flip | os::ViewAnimationOptionShowHideTransitionViews, {});
        return;
    }
    // Also reached by an animated call for the card already shown. An index above 3 has no view,
    // so every card is hidden.
    for (unsigned i = 0; i < 4; ++i)
        if (auto card = viewForSubnav(i)) card->setHidden(card != to);
}

void ZHStyleGridTile::prepareCardForSubnav() {
    auto s = style();
    if (!s) return;
    switch (subnav_) {
        case 0: prepareOverviewCard(*s); break;
        case 1: prepareReviewCard(*s); break;
        case 2: prepareTechCard(*s); break;
        default: prepareSpecCard(*s); break;
    }
}

void ZHStyleGridTile::prepareOverviewCard(const ZHStyle& s) {
    if (!overviewCard) return;
    if (overviewCard->mpgVal) overviewCard->mpgVal->setText(text(s.displayMpg()));
    if (overviewCard->priceVal) overviewCard->priceVal->setText(text(s.displayPrice()));
    if (overviewCard->priceCaption) overviewCard->priceCaption->setText(s.displayPriceCaption());
    // The count is reset on each preparation, even if the style already has one.
    // startDownloadInventoryResource therefore has to run after this to put a number in the box.
    if (overviewCard->inventoryVal) overviewCard->inventoryVal->setText(ZHOverviewCardView::kSearchingText);
}

void ZHStyleGridTile::prepareReviewCard(const ZHStyle& s) {
    if (!reviewCard) return;
    reviewCard->setPros(text(s.pros()));
    reviewCard->setCons(text(s.cons()));
    reviewCard->setNeedsDisplay();
}

void ZHStyleGridTile::prepareSpecCard(const ZHStyle& s) {
    if (!specCard) return;
    if (specCard->engineContentLabel) specCard->engineContentLabel->setItems(s.performance());
    if (specCard->utilityContentLabel) specCard->utilityContentLabel->setItems(s.specs());
    specCard->setNeedsDisplay();
}

void ZHStyleGridTile::prepareTechCard(const ZHStyle& s) {
    if (!techCard) return;
    auto badges = techCard->techBadges();
    const auto& techs = s.technologies();
    // The badge request is keyed by the technology's name and not by the tile, so the cancelling
    // in prepareForReuse is not addressed to it. The callback compares the tile's object with the
    // one shown at request time to keep a late badge off another style.
    os::Weak<ZHStyleGridTile> weak = std::static_pointer_cast<ZHStyleGridTile>(shared_from_this());
    os::Weak<os::Object> shown = userObject();
    for (std::size_t i = 0; i < badges.size(); ++i) {
        auto badge = badges[i];
        if (!badge) continue;
        // Badges past the style's technologies stay empty.
        if (i >= techs.size() || !techs[i]) {
            badge->setImage(nullptr);
            continue;
        }
        const auto& tech = techs[i];
        if (!tech->titledIconPath() || tech->titledIconPath()->empty()) continue;
        ZCImageRepository::sharedInstance()->downloadAndPinnedImageInMemoryKeySizeCallback(
            *tech->titledIconPath(), text(tech->name()), badge->bounds().size,
            [weak, shown, badge](os::Ref<os::Image> image, std::optional<os::Error>) {
                auto tile = weak.lock();
                if (!tile || !image || tile->userObject() != shown.lock()) return;
                badge->setImage(image);
            });
    }
}

// Returns the start page for a tap, in tile coordinates. The photos icon is tested first and
// counts on every card; after that the visible card decides, and nullopt means that no special
// area was hit.
std::optional<int> ZHStyleGridTile::startIndexForPoint(os::Point point) const {
    auto self = std::static_pointer_cast<const os::View>(shared_from_this());
    if (auto icon = photosIcon.lock(); icon && icon->frame().contains(point)) return kPhotosStartIndex;
    auto me = std::const_pointer_cast<os::View>(self);
    if (subnav_ == 2 && techCard) {
        // The card lies at (10, 206) in the tile, so a tap at (120, 260) becomes (110, 54) on the
        // card. That is inside badge 7, which covers x 97 to 142 and y 45 to 85, and 7 is
        // returned.
        auto p = techCard->convertPointFromView(point, me);
        auto badges = techCard->techBadges();
        for (std::size_t i = 0; i < badges.size(); ++i)
            if (badges[i] && badges[i]->frame().contains(p)) return static_cast<int>(i);
        return std::nullopt;
    }
    if (subnav_ == 0 && overviewCard) {
        auto p = overviewCard->convertPointFromView(point, me);
        if (auto area = inventoryView.lock(); area && area->frame().contains(p)) return kInventoryStartIndex;
    }
    return std::nullopt;
}

void ZHStyleGridTile::startDownloadImageResource() {
    auto s = style();
    auto image = imageView();
    if (!s || !image || !s->photoURLPath()) return;
    os::Weak<ZHStyleGridTile> weak = std::static_pointer_cast<ZHStyleGridTile>(shared_from_this());
    // The style is remembered as it was at request time. If the tile shows another one when the
    // picture arrives, the picture is dropped.
    os::Weak<os::Object> shown = s;
    ZCImageRepository::sharedInstance()->downloadImageByPathKeySizeCallbackRetina(
        *s->photoURLPath(), shared_from_this(), image->frame().size,
        [weak, shown](os::Ref<os::Image> picture, std::optional<os::Error>) {
            auto tile = weak.lock();
            if (!tile || tile->userObject() != shown.lock()) return;
            // A failed download leaves the placeholder in place.
            if (picture)
                if (auto view = tile->imageView()) view->setImage(picture);
        },
        false);
}

std::string ZHStyleGridTile::inventoryPath(const ZHStyle& s, const std::string& zip, long radius) {
    std::string make = text(s.makeName()), model = text(s.modelName()), submodel = text(s.subModelIdentifier());
    if (submodel.empty() && !model.empty()) {
        // Without a submodel id: the model's last word as submodel, the rest as model.
        auto firstBlank = model.find(' ');
        auto lastBlank = model.rfind(' ');
        submodel = lastBlank == std::string::npos ? model : model.substr(lastBlank + 1);
        if (firstBlank != std::string::npos) model = model.substr(firstBlank + 1);
    }
    std::string types = s.inventoryNewOnly() ? "&types=NEW" : "";
    std::string range;
    // A range with location 20000 and length 5000 becomes "&range=20000:25000". One that ends at 0
    // counts as not set and is left out.
    if (auto r = s.inventoryPriceRange(); r && r->location + r->length != 0)
        range = "&range=" + std::to_string(r->location) + ":" + std::to_string(r->location + r->length);
    std::string year = s.year() ? std::to_string(*s.year()) : std::string();
    auto enc = [](const std::string& v) { return ZCNetworkUtil::encodeQueryValue(v); };
    // A page size of 1 is enough, since the caller reads just the total from the answer. The texts
    // are encoded here; the numbers need no encoding.
    return "/api/uinventory/getvehicleinventory?pageNumber=0&pageSize=1&zipcode=" + enc(zip) +
           "&range=" + std::to_string(radius) + "&make=" + enc(make) + "&model=" + enc(model) + "&submodel=" +
           enc(submodel) + "&years=" + year + types + range + "&zvdirectOnly=true";
}

void ZHStyleGridTile::startDownloadInventoryResource() {
    auto s = style();
    if (!s || !overviewCard) return;
    // A count stored on the style is reused, so scrolling back to it costs no second request.
    if (s->inventoryCount()) {
        overviewCard->updateInventoryMapCount(s->inventoryCount());
        return;
    }
    auto location = ZVLocationService::sharedInstance()->userLocation();
    auto zip = location ? location->zipCode() : std::nullopt;
    if (!zip || zip->empty()) return;
    std::string path = inventoryPath(*s, *zip, ZVLocationSettings::sharedInstance()->searchRadius());
    auto repository = ZCInventoryRepository::sharedInstance();
    // The last argument turns encoding off because inventoryPath has already encoded the values; a
    // second pass would escape the percent signs.
    auto request = repository->requestForPathCacheEncode(path, true, false);
    os::Weak<ZHStyleGridTile> weak = std::static_pointer_cast<ZHStyleGridTile>(shared_from_this());
    os::Weak<ZHStyle> shown = s;
    repository->downloadURLRequestPriorityIsJsonKeyCallback(
        request, os::QueuePriority::Low, true, shared_from_this(), [weak, shown, path](const os::Ref<ZHDownload>& download) {
            auto error = download->error();
            auto item = error ? std::nullopt : download->item();
            std::optional<long> count;
            if (item && item->isDictionary())
                if (auto total = item->find("totalCount"); total && total->isNumber()) count = static_cast<long>(total->integerValue());
            // Zero is a real answer and passes this test. An error, a reply that is not a
            // dictionary or a missing or non-numeric total stops here, and nothing is stored, so a
            // later call can ask again.
            if (!count) {
                os::log(os::LogLevel::Error, "~~~~~~~~~~~~~~failed to download " +
                                                 (error ? error->description() : std::string("totalCount")) + " , " + path);
                // A failed count keeps the card's text.
                return;
            }
            // The style and the card are updated on the main queue. The count is stored on the
            // style even if the tile has moved on, while the card changes only if the tile still
            // shows that style.
            os::DispatchQueue::main()->async([weak, shown, count] {
                auto style = shown.lock();
                if (!style) return;
                style->setInventoryCount(count);
                auto tile = weak.lock();
                if (tile && tile->userObject() == style && tile->overviewCard) tile->overviewCard->updateInventoryMapCount(count);
            });
        });
}

// The photo and count requests were started with the tile as their key, so the same key cancels
// them here.
void ZHStyleGridTile::prepareForReuse() {
    ZHResultTile::prepareForReuse();
    ZCImageRepository::sharedInstance()->cancelDownloadsForKey(shared_from_this());
    ZCInventoryRepository::sharedInstance()->cancelDownloadsForKey(shared_from_this());
}
