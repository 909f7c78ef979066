#pragma once
// The one observer of a dealer message model: told, on the main queue, once the listing's
// thumbnail fetch has ended (image or none, error or none).
#include <optional>

#include "os/base/Error.h"
#include "os/base/Object.h"

namespace os {
class Image;
}

class ZVMessengerViewModel;

class ZVMessengerViewModelDelegate {
public:
    virtual ~ZVMessengerViewModelDelegate() = default;
    virtual void viewModelDidLoadVehicleImage(const os::Ref<ZVMessengerViewModel>& viewModel,
                                              const os::Ref<os::Image>& image, const std::optional<os::Error>& error) = 0;
};
