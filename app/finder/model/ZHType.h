#pragma once
// A body type of the finder with its photo.
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZHType : public os::Object {
public:
    ZHType() = default;
    // "finderVehicleType" and "photoSrc"; a value of another kind reads as absent.
    static os::Ref<ZHType> initWithDictionary(const os::Value& dictionary);

    const std::optional<std::string>& name() const { return name_; }
    const std::optional<std::string>& photoURLPath() const { return photoURLPath_; }
    std::string className() const override { return "ZHType"; }

private:
    std::optional<std::string> name_, photoURLPath_;
};
