#pragma once
// A photo gallery takes the photos to page through and the one to start at before it loads.
#include <vector>

#include "os/base/Object.h"

class ZVVehicleMedia;

class ZVMediaGalleryHolder {
public:
    virtual ~ZVMediaGalleryHolder() = default;
    virtual void setMediaList(std::vector<os::Ref<ZVVehicleMedia>> mediaList) = 0;
    virtual void setStartingIndex(long index) = 0;
};
