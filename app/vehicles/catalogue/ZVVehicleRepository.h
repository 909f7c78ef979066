#pragma once
// The shopper's recently viewed vehicles (at most nine, newest first; stored on the phone as the
// document "recentVehicles"), kept up to date with the catalogue, and the loader of a vehicle's
// trims, styles and photos.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ZCDownloadDelegate.h"
#include "app/vehicles/styles/ZVFinderStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/base/Cache.h"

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
    // A style's media list is fetched once and kept (the last few styles) until the ZIP changes; a
    // failed or malformed answer is not kept, so the next call asks again.
    void loadPhotosForStyleWithCallback(const std::shared_ptr<ZVFinderStyle>& style, Callback callback);
    static constexpr std::size_t kKeptStylePhotoLists = 8;

    std::string className() const override { return "ZVVehicleRepository"; }

private:
    // Adds the stored vehicles (as far as room and equality allow), then brings the recents up to date.
    void takeInStoredList(const std::optional<os::Value>& document, Callback callback, bool check);
    void bringUpToDate(Callback callback);
    void demote(const std::vector<os::Ref<ZVVehicle>>& vehicles);
    bool validIndex(long index) const;
    void ensureLoadedLocked();
    static void onMain(Callback callback);
    std::shared_ptr<const os::Value> keptStylePhotos(const std::string& request);
    void keepStylePhotos(const std::string& request, std::shared_ptr<const os::Value> list, std::uint64_t generation);

    os::Ref<ZCDownloadDelegate> downloadDelegate_;
    mutable std::recursive_mutex mutex_;
    std::vector<os::Ref<ZVVehicle>> recents_;
    // Media lists of styles by request, the most recently used kept; the generation moves on with
    // each ZIP change so that an answer asked for before it is not kept.
    os::Cache<std::string, std::shared_ptr<const os::Value>> stylePhotos_{kKeptStylePhotoLists};
    std::uint64_t stylePhotosGeneration_ = 0;
    bool observing_ = false;
};
