#pragma once
// The shopper's recently viewed vehicles (at most nine, newest first; stored on the phone as the
// document "recentVehicles"), kept up to date with the catalogue, and the loader of a vehicle's
// trims, styles and photos.

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "app/core/ZCDownloadDelegate.h"
#include "app/vehicles/styles/ZVFinderStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"

class ZVVehicleRepository : public os::Object {
public:
    static constexpr std::size_t kMaxRecents = 9;
    static constexpr const char* kRecentsDocument = "recentVehicles";

    using Callback = std::function<void()>;
    using VehicleCallback = std::function<void(os::Ref<ZVVehicle>)>;

    ZVVehicleRepository();
    ~ZVVehicleRepository() override;
    static os::Ref<ZVVehicleRepository> sharedInstance();

    // The recents, newest first (a copy).
    std::vector<os::Ref<ZVVehicle>> recentVehicles() const;
    void loadRecentVehicles(Callback callback);
    void addVehicleToRecentsWithCallback(const os::Ref<ZVVehicle>& vehicle, VehicleCallback callback);
    void removeVehicleFromRecents(long index);
    void moveVehicleToTopRecent(long index);
    void removeObjectFromRvAtIndex(long index);
    void clearRecentVehicles();
    void saveRecentVehicles();
    void clearZipRelatedContent();
    void loadVehicleWithCallbackAndCancellationKey(const os::Ref<ZVVehicle>& vehicle, Callback callback,
                                                   ZCDownloadDelegate::Key key);
    void loadPhotosForVehicleWithCallback(const os::Ref<ZVVehicle>& vehicle, Callback callback);
    void loadPhotosForStyleWithCallback(const std::shared_ptr<ZVFinderStyle>& style, Callback callback);

    std::string className() const override { return "ZVVehicleRepository"; }

private:
    // Adds the stored vehicles (as far as room and equality allow), then brings the recents up to date.
    void takeInStoredList(const std::optional<os::Value>& document, Callback callback, bool check);
    void bringUpToDate(Callback callback);
    void demote(const std::vector<os::Ref<ZVVehicle>>& vehicles);
    bool validIndex(long index) const;
    void ensureLoadedLocked();
    static void onMain(Callback callback);

    os::Ref<ZCDownloadDelegate> downloadDelegate_;
    mutable std::recursive_mutex mutex_;
    std::vector<os::Ref<ZVVehicle>> recents_;
    bool observing_ = false;
};
