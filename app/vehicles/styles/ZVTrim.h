/*
 * Groups the styles that share a trim, together with the trim's own name, photo path and lowest
 * price. Styles are appended with addStyle(); stylesUpdated() then sorts them and chooses the
 * default, so it belongs after the last addition. The trim owns its styles but refers to its
 * vehicle only weakly.
 */
#pragma once
// The styles of one trim name of a vehicle.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"

class ZVStyle;
class ZVVehicle;

class ZVTrim : public os::Object {
public:
    explicit ZVTrim(const os::Ref<ZVVehicle>& vehicle = nullptr) : vehicle_(vehicle) { styles_.reserve(15); }
    static os::Ref<ZVTrim> trimWithVehicle(const os::Ref<ZVVehicle>& vehicle) { return os::make<ZVTrim>(vehicle); }

    // nullptr when no vehicle was set or the vehicle no longer exists.
    os::Ref<ZVVehicle> vehicle() const { return vehicle_.lock(); }
    void setVehicle(const os::Ref<ZVVehicle>& v) { vehicle_ = v; }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    std::optional<std::int64_t> baseStyleId() const { return baseStyleId_; }
    void setBaseStyleId(std::optional<std::int64_t> v) { baseStyleId_ = v; }
    const std::optional<std::string>& photoURLPath() const { return photoURLPath_; }
    void setPhotoURLPath(std::optional<std::string> v) { photoURLPath_ = std::move(v); }
    // Not worked out from the styles: it stays 0 until set, and compare() orders trims by it.
    std::int64_t lowestMSRP() const { return lowestMSRP_; }
    void setLowestMSRP(std::int64_t v) { lowestMSRP_ = v; }
    const std::vector<os::Ref<ZVStyle>>& styles() const { return styles_; }
    // nullptr until stylesUpdated() has run with at least one style.
    const os::Ref<ZVStyle>& defaultStyle() const { return defaultStyle_; }

    // Appends unless this very style is there; the style's trim becomes this trim.
    void addStyle(const os::Ref<ZVStyle>& style);
    // Reorders the list only; the default style stays as it was.
    void sortStyles();
    void stylesUpdated();
    os::Ref<ZVStyle> styleAtIndex(long index) const;
    // By lowestMSRP.
    int compare(const ZVTrim& other) const;

    std::string className() const override { return "ZVTrim"; }

private:
    os::Weak<ZVVehicle> vehicle_;
    std::optional<std::string> name_;
    std::optional<std::int64_t> baseStyleId_;
    std::optional<std::string> photoURLPath_;
    std::int64_t lowestMSRP_ = 0;
    std::vector<os::Ref<ZVStyle>> styles_;
    os::Ref<ZVStyle> defaultStyle_;
};
