#pragma once
// Holder of the shared network configuration that the component factory hands to repositories.

#include "app/core/ZCNetworkConfiguration.h"

class ZCObjectManagerBuilder : public os::Object {
public:
    explicit ZCObjectManagerBuilder(os::Ref<ZCNetworkConfiguration> networkConfiguration)
        : networkConfiguration_(std::move(networkConfiguration)) {}

    const os::Ref<ZCNetworkConfiguration>& networkConfiguration() const { return networkConfiguration_; }

    // "networkConfiguration" for key-path observation ("networkConfiguration.baseUrl").
    os::Value valueForKey(const std::string& key) const override;

private:
    const os::Ref<ZCNetworkConfiguration> networkConfiguration_;
};
