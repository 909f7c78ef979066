/*
 * Holds one region as independent optional fields behind plain accessors, and can be archived.
 * Setters check nothing, so a region may be half filled at any time; isValid looks at city and
 * state code alone. Callers share one mutable object through the Ref, and there is no lock inside.
 */
#pragma once
// What the back end knows about a ZIP code: city, state, market area and the ZIP's centre.

#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/storage/Archivable.h"

class ZVRegion : public os::Object, public os::Archivable {
public:
    using Text = std::optional<std::string>;

    static os::Ref<ZVRegion> region() { return os::make<ZVRegion>(); }
    static void registerArchiveClass();

    const Text& regionId() const { return regionId_; }
    void setRegionId(Text v) { regionId_ = std::move(v); }
    const Text& city() const { return city_; }
    void setCity(Text v) { city_ = std::move(v); }
    const Text& stateCode() const { return stateCode_; }
    void setStateCode(Text v) { stateCode_ = std::move(v); }
    const Text& dma() const { return dma_; }
    void setDma(Text v) { dma_ = std::move(v); }
    const Text& uciDma() const { return uciDma_; }
    void setUciDma(Text v) { uciDma_ = std::move(v); }
    std::optional<double> zipLatitude() const { return zipLatitude_; }
    void setZipLatitude(std::optional<double> v) { zipLatitude_ = v; }
    std::optional<double> zipLongitude() const { return zipLongitude_; }
    void setZipLongitude(std::optional<double> v) { zipLongitude_ = v; }

    // "city, stateCode"
    std::string cityStateCode() const;
    // City and state code present, not empty and not "N/A".
    bool isValid() const;
    std::string debugDescription() const;

    void encodeWithCoder(os::KeyedArchiver& coder) const override;
    bool initWithCoder(const os::KeyedUnarchiver& coder) override;
    // The same text is passed to registerArchivableClass; change both together.
    std::string className() const override { return "ZVRegion"; }

private:
    // Unset and empty text are different states here: both fail isValid, but empty text is
    // archived while an unset field is not.
    Text regionId_, city_, stateCode_, dma_, uciDma_;
    std::optional<double> zipLatitude_, zipLongitude_;
};
