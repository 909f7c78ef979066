#pragma once
// Price dictionaries to price records and back: the style-configuration reply, the cached style
// dictionaries, the market-price (GRP) reply and the certified-price reply.

#include <optional>
#include <string>
#include <string_view>

#include "app/pricing/ZVPrice.h"
#include "os/base/Value.h"

class ZVPriceAssembler : public os::Object {
public:
    static os::Ref<ZVPriceAssembler> sharedInstance();

    // nullptr for an absent or null dictionary (or a value that is no dictionary); else a record,
    // empty when none of the keys is there.
    os::Ref<ZVPrice> createPrice(const os::Value* dictionary) const;
    os::Ref<ZVPrice> createPrice(const os::Value& dictionary) const { return createPrice(&dictionary); }
    // The "price" of the reply's entry under the style id's text.
    os::Ref<ZVPrice> createPriceWithConfigurationDtoAndStyleId(const os::Value& dto, const std::string& styleId) const;
    // Replaces eight fields from the reply's "grp" and its "totalWithOptions" (empty when absent).
    void udpatePriceWithConfiguredPrice(ZVPrice& price, const os::Value& reply) const;
    // The certified price from the reply's bare number text (leading numeric part, single
    // precision; 0 when the text does not begin with a number).
    void updatePriceWithCPO(ZVPrice& price, std::string_view text) const;
    std::optional<os::Dictionary> writePrice(const os::Ref<ZVPrice>& price) const;

    std::string className() const override { return "ZVPriceAssembler"; }
};
