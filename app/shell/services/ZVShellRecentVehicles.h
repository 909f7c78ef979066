#pragma once
// The recently viewed vehicles, as the marketing profile asks for them.
#include <functional>
#include <string>
#include <vector>

class ZVShellRecentVehicles {
public:
    static constexpr const char* kName = "ZVShellRecentVehicles";
    virtual ~ZVShellRecentVehicles() = default;
    // The full names of the recent vehicles, newest first; the callback may run later.
    virtual void loadRecentVehicleNames(std::function<void(std::vector<std::string>)> callback) = 0;
};
