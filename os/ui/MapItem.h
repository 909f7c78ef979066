#pragma once
// A point of interest to hand to the maps application: the device's current location or a
// placemark. Opening items is recorded (there is no maps application here): the items and the
// launch options, e.g. {kLaunchOptionsDirectionsModeKey: kLaunchOptionsDirectionsModeDriving}.
// The record is cleared with the singletons between tests.
#include <optional>
#include <string>
#include <vector>

#include "os/base/Value.h"
#include "os/ui/Placemark.h"

namespace os {

inline constexpr const char* kLaunchOptionsDirectionsModeKey = "DirectionsMode";
inline constexpr const char* kLaunchOptionsDirectionsModeDriving = "Driving";
inline constexpr const char* kLaunchOptionsDirectionsModeWalking = "Walking";

class MapItem : public Object {
public:
    static Ref<MapItem> mapItemForCurrentLocation();
    explicit MapItem(Ref<Placemark> placemark);

    bool isCurrentLocation() const { return currentLocation_; }
    const Ref<Placemark>& placemark() const { return placemark_; }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }

    struct OpenRequest {
        std::vector<Ref<MapItem>> items;
        Dictionary launchOptions;
    };
    // Records the request; false (and nothing recorded) for no items.
    static bool openMapsWithItemsLaunchOptions(const std::vector<Ref<MapItem>>& items, const Dictionary& options);
    bool openInMapsWithLaunchOptions(const Dictionary& options);
    static std::vector<OpenRequest> openRequests();
    static void clearOpenRequests();

    std::string className() const override { return "MapItem"; }

private:
    MapItem() = default;

    bool currentLocation_ = false;
    Ref<Placemark> placemark_;
    std::optional<std::string> name_;
};

}  // namespace os
