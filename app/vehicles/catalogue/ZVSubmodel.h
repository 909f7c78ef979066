/*
 * Holds what is known of one submodel: its ids, name, lowest prices, photo and base style. The ids
 * and name are fixed when it is made, and the rest is filled in through setters.
 * ZVModelYear::addSubmodel links it to its year, and startingFrom needs that link to choose among
 * the prices.
 */
#pragma once
// A submodel of a model year (the back end's submodel entry).

#include <cstdint>
#include <optional>
#include <string>

#include "app/vehicles/media/ZVVehicleMedia.h"
#include "os/base/Object.h"

class ZVModelYear;

class ZVSubmodel : public os::Object {
public:
    ZVSubmodel(std::optional<std::int64_t> submodelId, std::string identifier, std::optional<std::string> name)
        : submodelId_(submodelId), identifier_(std::move(identifier)), name_(std::move(name)) {}
    static os::Ref<ZVSubmodel> submodelWithIdIdentifierName(std::optional<std::int64_t> submodelId, std::string identifier,
                                                            std::optional<std::string> name) {
        return os::make<ZVSubmodel>(submodelId, std::move(identifier), std::move(name));
    }

    std::optional<std::int64_t> submodelId() const { return submodelId_; }
    const std::string& identifier() const { return identifier_; }
    const std::optional<std::string>& name() const { return name_; }
    // Gives nullptr before the submodel is added to a year, and again once that year is gone.
    os::Ref<ZVModelYear> modelYear() const { return modelYear_.lock(); }
    void setModelYear(const os::Ref<ZVModelYear>& v) { modelYear_ = v; }
    std::optional<double> lowestMSRP() const { return lowestMSRP_; }
    void setLowestMSRP(std::optional<double> v) { lowestMSRP_ = v; }
    std::optional<double> lowestGRPRetail() const { return lowestGRPRetail_; }
    void setLowestGRPRetail(std::optional<double> v) { lowestGRPRetail_ = v; }
    std::optional<double> lowestCPO() const { return lowestCPO_; }
    void setLowestCPO(std::optional<double> v) { lowestCPO_ = v; }
    const os::Ref<ZVVehicleMedia>& photo() const { return photo_; }
    void setPhoto(os::Ref<ZVVehicleMedia> v) { photo_ = std::move(v); }
    // As the back end gave it (a number or a text).
    const std::optional<std::string>& baseStyleId() const { return baseStyleId_; }
    void setBaseStyleId(std::optional<std::string> v) { baseStyleId_ = std::move(v); }

    // The price for the owning model year's state: MSRP for 0 and 3, used GRP retail for 1, CPO for 2.
    std::optional<double> startingFrom() const;
    // Compares names only, so two submodels with different ids can rank as equal.
    int compare(const ZVSubmodel& other) const;

    std::string className() const override { return "ZVSubmodel"; }

private:
    std::optional<std::int64_t> submodelId_;
    std::string identifier_;
    std::optional<std::string> name_;
    // Weak because the model year owns its submodels; a strong link back would keep both alive for
    // good.
    os::Weak<ZVModelYear> modelYear_;
    // Each price is optional, so one that was never set stays distinct from a price of zero.
    std::optional<double> lowestMSRP_, lowestGRPRetail_, lowestCPO_;
    os::Ref<ZVVehicleMedia> photo_;
    std::optional<std::string> baseStyleId_;
};
