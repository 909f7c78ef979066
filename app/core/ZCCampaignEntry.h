/*
 * Holds three optional values that do not depend on one another, each empty until its setter is
 * called. Setters move their argument in; getters return references into the entry, so a later set
 * shows through a reference already held.
 */
#pragma once
// A plain campaign record: id, name and settings.
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZCCampaignEntry : public os::Object {
public:
    const std::optional<std::string>& campaignId() const { return campaignId_; }
    void setCampaignId(std::optional<std::string> v) { campaignId_ = std::move(v); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const std::optional<os::Dictionary>& settings() const { return settings_; }
    void setSettings(std::optional<os::Dictionary> v) { settings_ = std::move(v); }

private:
    std::optional<std::string> campaignId_;
    std::optional<std::string> name_;
    std::optional<os::Dictionary> settings_;
};
