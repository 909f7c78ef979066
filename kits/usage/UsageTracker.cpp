/*
 * Merges a tracker's lasting fields with each hit's parameters, records the result and passes it
 * to the kit. mutex_ guards both the fields and the record of sent hits.
 */
#include "kits/usage/UsageTracker.h"

#include "kits/usage/UsageAnalytics.h"
#include "kits/usage/UsageHit.h"

namespace os::kit {

UsageTracker::UsageTracker(std::string trackingId, Weak<UsageAnalytics> kit)
    : trackingId_(std::move(trackingId)), kit_(std::move(kit)) {
    // The id is an ordinary field from here on: set() or a hit can replace what is sent, while
    // trackingId() stays the same.
    fields_.set(kUsageFieldTrackingId, trackingId_);
}

void UsageTracker::set(const std::string& field, std::optional<std::string> value) {
    std::lock_guard lock(mutex_);
    if (value)
        fields_.set(field, *value);
    else
        fields_.remove(field);
}

std::optional<std::string> UsageTracker::get(const std::string& field) const {
    std::lock_guard lock(mutex_);
    if (const Value* v = fields_.find(field)) return v->stringValue();
    return std::nullopt;
}

Dictionary UsageTracker::fields() const {
    std::lock_guard lock(mutex_);
    return fields_;
}

void UsageTracker::send(const Dictionary& hit) {
    Dictionary complete;
    {
        std::lock_guard lock(mutex_);
        complete = fields_;
        for (const auto& [key, value] : hit)
            if (!value.isNull()) complete.set(key, value.stringValue());
        sent_.push_back(complete);
    }
    // The lock is released before the kit takes its own. If the kit is gone, the hit is still in
    // sentHits() but is not queued.
    if (auto kit = kit_.lock()) kit->queueHit(complete);
}

std::vector<Dictionary> UsageTracker::sentHits() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

}  // namespace os::kit
