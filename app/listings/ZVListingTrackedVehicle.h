#pragma once
// What a tracking event reads of the list's vehicle, copied when the event is made (the event is
// handled on the tracking queue while the screens go on changing the vehicle).
#include "app/tracking/ZCTrackedVehicle.h"
#include "os/base/Object.h"

class ZVVehicle;

class ZVListingTrackedVehicle : public ZCTrackedVehicle {
public:
    explicit ZVListingTrackedVehicle(const ZVVehicle& vehicle);
    static std::shared_ptr<const ZCTrackedVehicle> from(const os::Ref<ZVVehicle>& vehicle);

    Text make() const override { return make_; }
    Text model() const override { return model_; }
    Text year() const override { return year_; }
    Text submodelName() const override { return submodelName_; }
    Text submodelId() const override { return submodelId_; }
    int publicationState() const override { return publicationState_; }
    Text modelLinkCode() const override { return modelLinkCode_; }

private:
    Text make_, model_, year_, submodelName_, submodelId_, modelLinkCode_;
    int publicationState_ = 0;
};
