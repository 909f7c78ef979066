/*
 * Ties the scheduler to the base URL read at construction and sets its download limit before any
 * caller gets it.
 */
#include "app/vehicles/listings/ZCInventoryRepository.h"

#include "os/base/Singleton.h"

os::Ref<ZCInventoryRepository> ZCInventoryRepository::sharedInstance() { return os::sharedSingleton<ZCInventoryRepository>(); }

ZCInventoryRepository::ZCInventoryRepository() : ZHDownloadScheduler(ZCNetworkConfiguration::baseUrlString()) {
    setMaxConcurrentDownloads(kMaxConcurrentDownloads);
}
