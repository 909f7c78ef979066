#pragma once
// The header the incentives and features screens share: the vehicle's photo, its name and the
// current style's trim name.

#include "app/core/ZCDownloadDelegate.h"
#include "app/vehicles/ZVVehicle.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"

class ZVOverviewHeader {
public:
    struct Views {
        os::Ref<os::View> view;
        os::Ref<os::ImageView> vehicleImage;
        os::Ref<os::Label> modelNameLabel;
        os::Ref<os::Label> styleNameLabel;
    };
    static Views make(double width);
    // Names, the placeholder, then the photo request (its image shown while `key` is alive).
    static void fill(const os::Ref<ZVVehicle>& vehicle, const os::Ref<os::ImageView>& image,
                     const os::Ref<os::Label>& modelName, const os::Ref<os::Label>& styleName,
                     const ZCDownloadDelegate::Key& key);
};
