#pragma once
// The model of the dealer message screen: everything the screen shows about one listing (dealer,
// title, VIN line, colour swatches, thumbnail) and the text to be sent, prefilled with
// "Hi. I'm interested in <year make model trim>, Stock #<stock>". Created and read on the main thread.
#include <memory>
#include <optional>
#include <string>

#include "app/dealers/ZVMessengerViewModelDelegate.h"
#include "os/base/Object.h"
#include "os/gfx/Color.h"
#include "os/gfx/Geometry.h"

class ZVVehicleInventory;

class ZVMessengerViewModel : public os::Object {
public:
    static constexpr os::Size kThumbnailSize{34, 34};

    explicit ZVMessengerViewModel(os::Ref<ZVVehicleInventory> inventory);

    const os::Ref<ZVVehicleInventory>& inventory() const { return inventory_; }
    std::shared_ptr<ZVMessengerViewModelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVMessengerViewModelDelegate>& delegate) { delegate_ = delegate; }
    const os::Ref<os::Image>& vehicleImage() const { return vehicleImage_; }
    void setVehicleImage(os::Ref<os::Image> image) { vehicleImage_ = std::move(image); }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message) { message_ = std::move(message); }

    // Fetches the thumbnail (34 x 34, retina) through the shared image repository; the delegate
    // hears on the main queue, never inside this call. A listing without one fetches nothing.
    void loadVehicleImage();

    // "Unknown Dealer" when the listing's dealer (or its name) is missing.
    std::string dealerName() const;
    // Year, make, model and trim joined by single blanks; missing parts are left out.
    std::string vehicleTitle() const;
    // "VIN: " and the VIN; "" without one.
    std::string vinText() const;
    std::string defaultMessage() const;
    std::optional<os::Color> exteriorColor() const;
    std::optional<os::Color> interiorColor() const;
    bool hasMessage() const { return message_ && !message_->empty(); }

    std::string className() const override { return "ZVMessengerViewModel"; }

private:
    const os::Ref<ZVVehicleInventory> inventory_;
    std::weak_ptr<ZVMessengerViewModelDelegate> delegate_;
    os::Ref<os::Image> vehicleImage_;
    std::optional<std::string> message_;
};
