#pragma once
// What the tracking pipeline reads of a listing. The listing record of the data layer provides
// it (directly or through an adapter); tests give their own.
#include <optional>
#include <string>

class ZCTrackedInventory {
public:
    using Text = std::optional<std::string>;
    virtual ~ZCTrackedInventory() = default;
    virtual Text make() const = 0;
    virtual Text model() const = 0;
    virtual Text year() const = 0;
    virtual Text submodel() const = 0;
    virtual Text submodelId() const = 0;
    virtual bool isNew() const = 0;
    virtual Text modelLinkCode() const = 0;
    virtual Text inventoryId() const = 0;
    virtual Text dealerId() const = 0;  // the listing's dealer
};
