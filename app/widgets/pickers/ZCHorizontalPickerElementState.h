#pragma once
// What an element view of a horizontal picker must offer.
class ZCHorizontalPickerElementState {
public:
    virtual ~ZCHorizontalPickerElementState() = default;
    virtual void setSelectedElement(bool selected) = 0;
};
