/*
 * Feeds a carousel with one card per vehicle and keeps the current vehicle, the carousel's
 * position and the position label in step. Cards come from a nib: loading it sets the weak
 * vehicleCard outlet, which is read at once and cleared. The carousel asks for a count, a size and
 * tiles; page changes come back through carouselDidChangePage, which updates the current vehicle
 * before it tells the delegate and posts notifications. Pictures load separately and are dropped
 * if the card has since moved to another index.
 */
#include "app/selection/ZVVehicleCarouselController.h"

#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "os/base/NotificationCenter.h"
#include "os/ui/Nib.h"

namespace {

constexpr double kCardWidth = 320, kCardHeight = 112;

// Builds the card in code in place of a nib file. The frames depend on each other: the spinner's
// centre 72, 56 is the middle of the image at 8, 8 sized 128 by 96, and the price label starts at
// 184, where the from label ends (144 + 40).
std::vector<os::Ref<os::Object>> buildDefaultCard(const os::Ref<os::Object>& owner) {
    auto card = os::make<ZVVehicleCardView>(os::Rect(0, 0, kCardWidth, kCardHeight));
    card->setBackgroundColor(os::Color::white());
    auto container = os::make<os::View>(card->bounds());
    container->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    card->addSubview(container);
    auto image = os::make<os::ImageView>(os::Rect(8, 8, 128, 96));
    image->setContentMode(os::ContentMode::ScaleAspectFit);
    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter(os::Point{72, 56});
    spinner->setHidesWhenStopped(true);
    auto name = os::make<os::Label>(os::Rect(144, 6, 168, 40));
    name->setFont(os::Font::boldSystemFont(15));
    name->setNumberOfLines(0);
    auto state = os::make<os::Label>(os::Rect(144, 48, 168, 16));
    state->setFont(os::Font::systemFont(12));
    state->setTextColor(os::Color::darkGray());
    auto from = os::make<os::Label>(os::Rect(144, 66, 40, 18));
    from->setFont(os::Font::systemFont(12));
    from->setText("From");
    auto msrp = os::make<os::Label>(os::Rect(184, 66, 128, 18));
    msrp->setFont(os::Font::boldSystemFont(14));
    auto mpg = os::make<os::Label>(os::Rect(144, 86, 168, 18));
    mpg->setFont(os::Font::systemFont(11));
    for (os::Ref<os::View> v : {os::Ref<os::View>(image), os::Ref<os::View>(spinner), os::Ref<os::View>(name),
                                os::Ref<os::View>(state), os::Ref<os::View>(from), os::Ref<os::View>(msrp),
                                os::Ref<os::View>(mpg)})
        container->addSubview(v);
    card->setContainerView(container);
    card->setImageView(image);
    card->setActivityIndicator(spinner);
    card->setNameLabel(name);
    card->setPublicationStateLabel(state);
    card->setFromLabel(from);
    card->setMSRPLabel(msrp);
    card->setMpgLabel(mpg);
    if (auto c = os::cast<ZVVehicleCarouselController>(owner)) c->setVehicleCard(card);
    // The labels the card holds weakly are kept by the card's view tree.
    return {card};
}

}  // namespace

void ZVVehicleCarouselController::registerNibs() {
    // Each constructor call gets here, so a name already registered is left alone.
    if (!os::Nib::hasNib(kDefaultCardNib)) os::Nib::registerNib(kDefaultCardNib, buildDefaultCard);
}

ZVVehicleCarouselController::ZVVehicleCarouselController() { registerNibs(); }

os::Ref<ZVVehicleCarouselController> ZVVehicleCarouselController::create() {
    auto controller = os::make<ZVVehicleCarouselController>();
    // Set after construction, because it instantiates the nib with the controller as owner.
    controller->setVehicleCardNibName(kDefaultCardNib);
    return controller;
}

// Loads one card only to learn the image size that later picture requests use. If no card comes,
// the size is a default one.
void ZVVehicleCarouselController::setVehicleCardNibName(const std::string& name) {
    if (name == vehicleCardNibName_) return;
    vehicleCardNibName_ = name;
    if (name.empty()) return;
    auto nib = os::Nib::nibWithName(name);
    // The loaded objects are held until the weak outlet is read.
    std::vector<os::Ref<os::Object>> objects;
    if (nib) objects = nib->instantiateWithOwner(self<ZVVehicleCarouselController>());
    auto card = vehicleCard();
    imageSize_ = card ? card->imageViewSize() : os::Size();
    vehicleCard_.reset();
}

void ZVVehicleCarouselController::setVehicleCarousel(os::Ref<ZCCarouselView> v) {
    vehicleCarousel_ = std::move(v);
    if (vehicleCarousel_) {
        auto me = self<ZVVehicleCarouselController>();
        vehicleCarousel_->setCarouselDataSource(me);
        vehicleCarousel_->setCarouselDelegate(me);
    }
}

void ZVVehicleCarouselController::awakeFromNib() {
    // Covers a controller that was not made by create() and has no card name yet.
    if (vehicleCardNibName_.empty()) setVehicleCardNibName(kDefaultCardNib);
    if (!vehicleCarousel_) return;
    vehicleCarousel_->setPagingEnabled(false);
    vehicleCarousel_->setScrollEnabled(false);
    vehicleCarousel_->setInfiniteSwiping(false);
    vehicleCarousel_->setScrollsToTop(false);
    vehicleCarousel_->setAccessibilityLabel("Vehicle Carousel");
}

void ZVVehicleCarouselController::setVehicles(std::vector<os::Ref<ZVVehicle>> vehicles) {
    // Compared before the move, by object identity and order; an equal list causes no reload. The
    // current vehicle is left as it is.
    bool changed = vehicles != vehicles_;
    vehicles_ = std::move(vehicles);
    if (changed && vehicleCarousel_) vehicleCarousel_->reload();
}

// Returns the first match, by identity or by isEqual, or -1. The identity test comes first and
// also handles null entries.
long ZVVehicleCarouselController::indexOfVehicle(const os::Ref<ZVVehicle>& vehicle) const {
    for (std::size_t i = 0; i < vehicles_.size(); ++i)
        if (vehicles_[i] == vehicle || (vehicles_[i] && vehicle && vehicles_[i]->isEqual(*vehicle)))
            return static_cast<long>(i);
    return -1;
}

void ZVVehicleCarouselController::setCurrentVehicle(const os::Ref<ZVVehicle>& vehicle) {
    if (vehicle == currentVehicle_) return;
    // Stored before the carousel is moved: if the move reports the page back, the nested call
    // finds the same vehicle and returns at the check above.
    currentVehicle_ = vehicle;
    long i = indexOfVehicle(vehicle);
    auto label = vehicleIndexLabel();
    if (i < 0) {
        // Not among the vehicles: no position to show, the carousel stays where it is.
        if (label) label->setText("");
        return;
    }
    if (vehicleCarousel_) vehicleCarousel_->setIndex(static_cast<int>(i));
    // The second of five vehicles has index 1 and shows 2/5.
    if (label) label->setText(std::to_string(i + 1) + "/" + std::to_string(vehicles_.size()));
}

void ZVVehicleCarouselController::reload() {
    if (!vehicleCarousel_) return;
    // Rebuilds at the present index, then goes without animation to the current vehicle, whose
    // position may have changed.
    vehicleCarousel_->reloadWithAnimationIndexCompletion(0, vehicleCarousel_->index(), {});
    long i = indexOfVehicle(currentVehicle_);
    if (i >= 0) vehicleCarousel_->scrollCarouselToTileAtIndexAnimated(static_cast<int>(i), false);
}

void ZVVehicleCarouselController::refresh() {
    if (vehicleCarousel_) vehicleCarousel_->refresh();
}

void ZVVehicleCarouselController::didChangeStyle() {
    if (!vehicleCarousel_) return;
    long i = indexOfVehicle(currentVehicle_);
    if (i < 0) return;
    // Only the fuel economy follows the current style; the price uses the default style and stays.
    if (auto card = os::cast<ZVVehicleCardView>(vehicleCarousel_->visibleTileWithIndex(static_cast<int>(i))))
        card->updateMPGWithVehicle(currentVehicle_);
}

os::Ref<ZVVehicleCardView> ZVVehicleCarouselController::loadCard() {
    if (vehicleCardNibName_.empty()) setVehicleCardNibName(kDefaultCardNib);
    auto nib = os::Nib::nibWithName(vehicleCardNibName_);
    std::vector<os::Ref<os::Object>> objects;
    if (nib) objects = nib->instantiateWithOwner(self<ZVVehicleCarouselController>());
    auto card = vehicleCard();
    // Cleared after reading, so that a later load that fails cannot hand back this card again.
    vehicleCard_.reset();
    return card;
}

unsigned ZVVehicleCarouselController::numberOfTilesInCarousel(ZCCarouselView&) {
    return static_cast<unsigned>(vehicles_.size());
}

os::Size ZVVehicleCarouselController::carouselSizeForTileAtIndex(ZCCarouselView&, unsigned) {
    // One card is kept just for measuring, so that a size query does not load the nib each time.
    if (!sizingCard_) sizingCard_ = loadCard();
    return sizingCard_ ? sizingCard_->frame().size : os::Size();
}

os::Ref<os::View> ZVVehicleCarouselController::carouselTileForIndex(ZCCarouselView& carousel, unsigned index) {
    auto card = os::cast<ZVVehicleCardView>(carousel.dequeueResuableTile());
    if (!card) card = loadCard();
    if (!card || index >= vehicles_.size()) return card;
    auto vehicle = vehicles_[index];
    card->setVehicle(vehicle);
    // Set before the download starts, because the callback compares it to tell whether the card
    // has been reused.
    card->setIndex(index);
    auto images = ZCImageRepository::sharedInstance();
    auto path = vehicle && vehicle->photo() ? vehicle->photo()->mediumPath() : std::nullopt;
    // A vehicle with a photo path shows a placeholder while the picture loads; one without a path
    // gets the unavailable image and no download.
    card->setImage(path ? images->placeholderForSize(imageSize_) : images->unavailableImageForSize(imageSize_, false));
    if (path) {
        os::Weak<ZVVehicleCardView> weakCard = card;
        os::Size size = imageSize_;
        images->downloadImageByPathKeySizeCallbackRetina(
            *path, self<ZVVehicleCarouselController>(), imageSize_,
            [weakCard, index, size](os::Ref<os::Image> image, std::optional<os::Error>) {
                auto c = weakCard.lock();
                // A card asked for index 2 and since reused for 5 ignores the late picture.
                if (!c || c->index() != index) return;
                c->setImage(image ? image : ZCImageRepository::sharedInstance()->unavailableImageForSize(size, true));
            },
            false);
    }
    return card;
}

void ZVVehicleCarouselController::carouselDidChangePage(ZCCarouselView&, unsigned page) {
    // Done first, so the delegate and the observers find the new vehicle in place. A page past the
    // end gives a null vehicle.
    setCurrentVehicle(page < vehicles_.size() ? vehicles_[page] : nullptr);
    if (auto d = delegate()) d->didChangeVehicle(currentVehicle_);
    auto center = os::NotificationCenter::defaultCenter();
    if (postNotifications_)
        center->post(kVehicleChangedNotification, self<ZVVehicleCarouselController>(),
                     os::Dictionary{{kVehicleKey, os::Value(static_cast<unsigned long>(page))}});
    // Sent regardless of postNotifications_, with 1 only for state 0; no vehicle counts as 0.
    bool isNew = currentVehicle_ && currentVehicle_->publicationState() == 0;
    center->post(kVehicleChangedPubStateNotification, currentVehicle_,
                 os::Dictionary{{kIsNewKey, os::Value(std::string(isNew ? "1" : "0"))}});
}

void ZVVehicleCarouselController::carouselDidSelectIndex(ZCCarouselView&, unsigned) {
    auto d = delegate();
    // The delegate method is optional, hence the question before the call.
    if (d && d->respondsToDidTapVehiclePhoto()) d->didTapVehiclePhoto(currentVehicle_);
}
