/*
 * Derives the message screen's texts from one listing on each call, and keeps only the message and
 * the thumbnail as changing state. The thumbnail goes from the image repository's callback to the
 * main queue, where it is stored and then announced to the delegate. Missing and empty texts are
 * treated alike throughout.
 */
#include "app/dealers/ZVMessengerViewModel.h"

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "os/runtime/DispatchQueue.h"

namespace {

bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

ZVMessengerViewModel::ZVMessengerViewModel(os::Ref<ZVVehicleInventory> inventory)
    : inventory_(inventory ? std::move(inventory) : os::make<ZVVehicleInventory>()) {
    // A null listing has already been replaced by an empty one, so the methods can use inventory_
    // without checking it.
    message_ = defaultMessage();
}

void ZVMessengerViewModel::loadVehicleImage() {
    if (!present(inventory_->thumbnailUrl)) return;
    os::Weak<ZVMessengerViewModel> weak = self<ZVMessengerViewModel>();
    ZCImageRepository::sharedInstance()->downloadImageByPathKeySizeCallbackRetina(
        *inventory_->thumbnailUrl, self<os::Object>(), kThumbnailSize,
        [weak](os::Ref<os::Image> image, std::optional<os::Error> error) {
            // This only tests, without locking, so the callback's thread never becomes the model's
            // last owner. The main-queue block locks again because the model may go away in
            // between.
            if (weak.expired()) return;
            os::DispatchQueue::main()->async([weak, image = std::move(image), error = std::move(error)] {
                auto model = weak.lock();
                if (!model) return;
                // Stored before the delegate hears, so vehicleImage() already agrees with the
                // image passed along. A fetch without an image clears the earlier one.
                model->vehicleImage_ = image;
                if (auto delegate = model->delegate()) delegate->viewModelDidLoadVehicleImage(model, image, error);
            });
        },
        true);
}

std::string ZVMessengerViewModel::dealerName() const {
    auto dealer = inventory_->dealer();
    if (dealer && present(dealer->name())) return *dealer->name();
    return "Unknown Dealer";
}

std::string ZVMessengerViewModel::vehicleTitle() const {
    std::string title;
    for (const auto* part : {&inventory_->year, &inventory_->make, &inventory_->model, &inventory_->trim}) {
        if (!present(*part)) continue;
        // The blank goes in only between parts: a listing with just year 2018 and trim Sport gives
        // "2018 Sport".
        if (!title.empty()) title += ' ';
        title += **part;
    }
    return title;
}

std::string ZVMessengerViewModel::vinText() const {
    return present(inventory_->vin) ? "VIN: " + *inventory_->vin : std::string();
}

// Built afresh from the listing, so it does not reflect a text set through setMessage().
std::string ZVMessengerViewModel::defaultMessage() const {
    std::string message = "Hi. I'm interested in " + vehicleTitle() + ", ";
    if (present(inventory_->stockNumber)) message += "Stock #" + *inventory_->stockNumber;
    return message;
}

std::optional<os::Color> ZVMessengerViewModel::exteriorColor() const { return inventory_->exteriorColor(); }
std::optional<os::Color> ZVMessengerViewModel::interiorColor() const { return inventory_->interiorColor(); }
