#pragma once
// One narrowing criterion of the finder: a make, body type, feature, price band, year or year
// range, publication state ("New", "Used", "Cpo") or a model of a make. Its identity is its type
// and full name (a model's full name is its make, a blank and its name).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/vehicles/catalogue/ZVFinderFacet.h"
#include "os/base/Object.h"
#include "os/base/Value.h"

enum ZHFacetType : std::int32_t {
    ZHFacetTypeMake = 0,
    ZHFacetTypeType = 1,
    ZHFacetTypeFeatures = 2,
    ZHFacetTypePrice = 3,
    ZHFacetTypeYear = 4,
    ZHFacetTypeModel = 5,
};

class ZHFacet : public os::Object, public ZVFinderFacet {
public:
    static constexpr int kTypeCount = 6;
    static constexpr double kOpenPriceMaximum = 80000;

    ZHFacet() = default;
    ZHFacet(std::int32_t type, std::string name);
    ZHFacet(std::int32_t type, std::string name, std::optional<std::string> detailName);
    static os::Ref<ZHFacet> initWithFacetTypeName(std::int32_t type, std::string name);
    static os::Ref<ZHFacet> initWithFacetTypeNameDetailName(std::int32_t type, std::string name,
                                                            std::optional<std::string> detailName);
    // The stored form; missing or mistyped keys leave their field absent (type 0).
    static os::Ref<ZHFacet> initWithDictionary(const os::Value& dictionary);

    static os::Ref<ZHFacet> newCarOnlyFacet();
    static os::Ref<ZHFacet> usedCarOnlyFacet();
    static os::Ref<ZHFacet> cpoCarOnlyFacet();
    static os::Ref<ZHFacet> newBasePriceFacet();
    static os::Ref<ZHFacet> facetWithFacetType(std::int32_t type);
    static os::Ref<ZHFacet> facetRangeWithFacetTypeMinMax(std::int32_t type, std::optional<double> min,
                                                          std::optional<double> max);
    static std::optional<std::string> nameForRange(const ZHFacet& facet);
    // Lower case, only ASCII letters and digits kept.
    static std::string normalizedString(std::string_view text);

    std::int32_t facetType() const { return facetType_; }
    void setFacetType(std::int32_t t) { facetType_ = t; }
    const std::string& name() const { return name_; }
    // Also makes the full name the new name.
    void setName(std::string name);
    const std::optional<std::string>& detailname() const { return detailname_; }
    void setDetailname(std::optional<std::string> v) { detailname_ = std::move(v); }
    const std::string& fullName() const { return fullName_; }
    std::optional<double> min() const { return min_; }
    void setMin(std::optional<double> v) { min_ = v; }
    std::optional<double> max() const override { return max_; }
    void setMax(std::optional<double> v) { max_ = v; }
    // The stored extended name when not empty, else the name.
    std::string extendedName() const;
    void setExtendedName(std::optional<std::string> v) { extendedName_ = std::move(v); }
    bool isRange() const { return min_.has_value() || max_.has_value(); }

    std::string headerName() const;
    std::string parameterName() const;
    std::string trackingName() const;
    std::string formattedName() const;
    std::string normalizedName() const { return normalizedString(fullName_); }
    std::string trackingValue() const;

    os::Value dictionaryValue() const;
    // Same type, names, bounds and full name; the extended name is not carried.
    os::Ref<ZHFacet> copy() const;
    // Case-insensitive by name: <0, 0, >0.
    int compare(const ZHFacet& other) const;

    bool isEqual(const os::Object& other) const override;
    // From the type and the full name, the fields equality compares.
    std::size_t hash() const override;
    std::string description() const override;
    std::string className() const override { return "ZHFacet"; }

private:
    void computeFullName();

    std::optional<std::string> extendedName_;
    std::optional<double> min_, max_;
    std::string name_;
    std::int32_t facetType_ = 0;
    std::optional<std::string> detailname_;
    std::string fullName_;
};

// Ordered facet lists without duplicates (by facet equality), and hashing for facet-keyed maps.
using ZHFacetList = std::vector<os::Ref<ZHFacet>>;
// Appends unless an equal facet is already there; returns whether it was appended.
bool ZHFacetListAdd(ZHFacetList& list, const os::Ref<ZHFacet>& facet);
bool ZHFacetListContains(const ZHFacetList& list, const ZHFacet& facet);
struct ZHFacetRefHash {
    std::size_t operator()(const os::Ref<ZHFacet>& f) const { return f ? f->hash() : 0; }
};
struct ZHFacetRefEqual {
    bool operator()(const os::Ref<ZHFacet>& a, const os::Ref<ZHFacet>& b) const {
        return a && b ? a->isEqual(*b) : a == b;
    }
};
