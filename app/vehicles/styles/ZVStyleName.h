#pragma once
// The parts of a style's name: its short name and the engines, drive types and transmissions
// (entry 0 standard, further entries optional).

#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"

class ZVStyleName : public os::Object {
public:
    static os::Ref<ZVStyleName> styleName() { return os::make<ZVStyleName>(); }

    const std::optional<std::string>& shortName() const { return shortName_; }
    void setShortName(std::optional<std::string> v) { shortName_ = std::move(v); }
    const std::optional<std::vector<std::string>>& engines() const { return engines_; }
    void setEngines(std::optional<std::vector<std::string>> v) { engines_ = std::move(v); }
    const std::optional<std::vector<std::string>>& driveTypes() const { return driveTypes_; }
    void setDriveTypes(std::optional<std::vector<std::string>> v) { driveTypes_ = std::move(v); }
    const std::optional<std::vector<std::string>>& transmissions() const { return transmissions_; }
    void setTransmissions(std::optional<std::vector<std::string>> v) { transmissions_ = std::move(v); }

    std::string engineString() const;
    std::string driveTypesString() const;
    std::string transmissionsString() const;
    // One line per position; lines after the first start with "  • " and end with " (optional)".
    std::string namesList() const;

    std::string className() const override { return "ZVStyleName"; }

private:
    std::optional<std::string> shortName_;
    std::optional<std::vector<std::string>> engines_, driveTypes_, transmissions_;
};
