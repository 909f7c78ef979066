#pragma once
// The price record of a style or of one option. Every field may be empty: the service gave no
// value. Numbers are kept as doubles (whole-dollar values stay exact).

#include <optional>

#include "os/base/Object.h"

class ZVPrice : public os::Object {
public:
    using Number = std::optional<double>;

    // A record with every field empty.
    static os::Ref<ZVPrice> stylePrice() { return os::make<ZVPrice>(); }

    Number msrp() const { return msrp_; }
    Number invoice() const { return invoice_; }
    Number grp() const { return grp_; }
    Number usedGRPRetail() const { return usedGRPRetail_; }
    Number usedGRPPrivate() const { return usedGRPPrivate_; }
    Number tradeIn() const { return tradeIn_; }
    Number deliveryCharges() const { return deliveryCharges_; }
    Number grpRating() const { return grpRating_; }
    Number cpo() const { return cpo_; }
    Number estimatedDealAnchorPrice() const { return estimatedDealAnchorPrice_; }
    Number estimatedDealAnchorSavings() const { return estimatedDealAnchorSavings_; }

    void setMsrp(Number v) { msrp_ = v; }
    void setInvoice(Number v) { invoice_ = v; }
    void setGrp(Number v) { grp_ = v; }
    void setUsedGRPRetail(Number v) { usedGRPRetail_ = v; }
    void setUsedGRPPrivate(Number v) { usedGRPPrivate_ = v; }
    void setTradeIn(Number v) { tradeIn_ = v; }
    void setDeliveryCharges(Number v) { deliveryCharges_ = v; }
    void setGrpRating(Number v) { grpRating_ = v; }
    void setCpo(Number v) { cpo_ = v; }
    void setEstimatedDealAnchorPrice(Number v) { estimatedDealAnchorPrice_ = v; }
    void setEstimatedDealAnchorSavings(Number v) { estimatedDealAnchorSavings_ = v; }

    std::string className() const override { return "ZVPrice"; }

private:
    Number msrp_, invoice_, grp_, usedGRPRetail_, usedGRPPrivate_, tradeIn_, deliveryCharges_, grpRating_, cpo_,
        estimatedDealAnchorPrice_, estimatedDealAnchorSavings_;
};
