#pragma once
// The older event record of the tracking library (no screen makes one): a numeric type, page
// fields, parameters, a delivery flag and a page-use count, with value equality and hash.
#include <cstdint>
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZCTrackingEventLegacy : public os::Object {
public:
    using Text = std::optional<std::string>;
    ZCTrackingEventLegacy(long trackingEventType, Text pageName);

    long trackingEventType() const { return type_; }
    const Text& pageName() const { return pageName_; }
    void setPageName(Text t) { pageName_ = std::move(t); }
    const Text& pageCategory() const { return pageCategory_; }
    void setPageCategory(Text t) { pageCategory_ = std::move(t); }
    const Text& pageChannel() const { return pageChannel_; }
    void setPageChannel(Text t) { pageChannel_ = std::move(t); }
    const Text& pageTitle() const { return pageTitle_; }
    void setPageTitle(Text t) { pageTitle_ = std::move(t); }
    const os::Dictionary& params() const { return params_; }
    os::Dictionary& params() { return params_; }
    bool guaranteedDelivery() const { return guaranteedDelivery_; }
    void setGuaranteedDelivery(bool b) { guaranteedDelivery_ = b; }
    long usePage() const { return usePage_; }
    void setUsePage(long n) { usePage_ = n; }

    // The parameter of the key (none when absent); writing none leaves the key as it was.
    std::optional<os::Value> objectForKeyedSubscript(const std::string& key) const;
    void setObjectForKeyedSubscript(std::optional<os::Value> value, const std::string& key);

    bool isEqual(const os::Object& other) const override;
    bool isEqualToEvent(const ZCTrackingEventLegacy& other) const;
    std::size_t hash() const override;
    std::string description() const override;

private:
    long type_;
    Text pageName_;
    Text pageCategory_ = std::string();
    Text pageChannel_ = std::string();
    Text pageTitle_;
    os::Dictionary params_;
    bool guaranteedDelivery_ = false;
    long usePage_ = 0;
};
