#pragma once
// A tracker of the usage-analytics kit. Fields set on it stick: every later hit carries them until
// they are set again. A hit is the tracker's fields with the hit's own parameters on top.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os::kit {

class UsageAnalytics;

class UsageTracker : public Object {
public:
    UsageTracker(std::string trackingId, Weak<UsageAnalytics> kit);

    const std::string& trackingId() const { return trackingId_; }

    void set(const std::string& field, std::optional<std::string> value);  // nullopt removes it
    std::optional<std::string> get(const std::string& field) const;
    Dictionary fields() const;

    void send(const Dictionary& hit);
    std::vector<Dictionary> sentHits() const;  // the complete hits, in order

private:
    std::string trackingId_;
    Weak<UsageAnalytics> kit_;
    mutable std::mutex mutex_;
    Dictionary fields_;
    std::vector<Dictionary> sent_;
};

}  // namespace os::kit
