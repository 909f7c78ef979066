#pragma once
// The download scheduler of the tablet style grid's one-listing counts: 4 downloads at once, on
// the environment selected when it was made. Tiles send through the scheduler with themselves as
// the cancellation key.
#include "app/core/ZHDownloadScheduler.h"

class ZCInventoryRepository : public ZHDownloadScheduler {
public:
    static constexpr int kMaxConcurrentDownloads = 4;
    static os::Ref<ZCInventoryRepository> sharedInstance();
    ZCInventoryRepository();
    std::string className() const override { return "ZCInventoryRepository"; }
};
