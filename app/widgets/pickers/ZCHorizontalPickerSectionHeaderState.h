#pragma once
// What a section header view of a horizontal picker must offer.
class ZCHorizontalPickerSectionHeaderState {
public:
    virtual ~ZCHorizontalPickerSectionHeaderState() = default;
    virtual void setSelectedSectionHeader(bool selected) = 0;
};
