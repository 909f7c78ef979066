#pragma once
// The vehicle highlights block of the older listing detail: four rows of two cells with year,
// make and model; trim; drive train; fuel economy or mileage; both colours with swatches; VIN;
// stock number.
#include "os/ui/View.h"

namespace os {
class Label;
}

class ZVVehicleInventory;

class ZVInventoryDetailVehicleInfoView : public os::View {
public:
    using os::View::View;
    // The view as its nib lays it out (title texts included), every outlet connected.
    static os::Ref<ZVInventoryDetailVehicleInfoView> loadFromNib(double width = 300);

    os::Ref<os::View> vehicleHighlightsRow1, vehicleHighlightsRow2, vehicleHighlightsRow3, vehicleHighlightsRow4;
    os::Ref<os::View> vehicleHighlightsCell1_1;
    os::Ref<os::Label> yearMakeModelTitle, yearMakeModelValue;
    os::Ref<os::View> vehicleHighlightsCell1_2;
    os::Ref<os::Label> trimTitle, trimValue;
    os::Ref<os::View> vehicleHighlightsCell2_1;
    os::Ref<os::Label> drivetrainTitle, drivetrainValue;
    os::Ref<os::View> vehicleHighlightsCell2_2;
    os::Ref<os::Label> mpgTitle, mpgValue;
    os::Ref<os::View> vehicleHighlightsCell3_1;
    os::Ref<os::Label> externalColorTitle, externalColorValue;
    os::Ref<os::View> externalColorTile;
    os::Ref<os::View> vehicleHighlightsCell3_2;
    os::Ref<os::Label> interiorColorTitle, interiorColorValue;
    os::Ref<os::View> interiorColorTile;
    os::Ref<os::View> vehicleHighlightsCell4_1;
    os::Ref<os::Label> vinTitle, vinValue;
    os::Ref<os::View> vehicleHighlightsCell4_2;
    os::Ref<os::Label> stockNumTitle, stockNumValue;

    void updateHeaderForInventory(const ZVVehicleInventory& inventory);
    std::string className() const override { return "ZVInventoryDetailVehicleInfoView"; }
};
