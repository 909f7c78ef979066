/*
 * Moves prices between decoded dictionaries and price records. Reading a dictionary makes a new
 * record, the two update methods change a record the caller already has, and writePrice uses the
 * same keys as createPrice, so its output can be read back.
 */
#include "app/pricing/ZVPriceAssembler.h"

#include "app/vehicles/ZVJSONRead.h"
#include "os/base/Singleton.h"

os::Ref<ZVPriceAssembler> ZVPriceAssembler::sharedInstance() { return os::sharedSingleton<ZVPriceAssembler>(); }

os::Ref<ZVPrice> ZVPriceAssembler::createPrice(const os::Value* dictionary) const {
    if (!dictionary || !dictionary->isDictionary()) return nullptr;
    const os::Value& d = *dictionary;
    auto price = ZVPrice::stylePrice();
    price->setGrp(zvjson::number(d, "grp"));
    price->setUsedGRPRetail(zvjson::number(d, "usedGrpRetail"));
    price->setUsedGRPPrivate(zvjson::number(d, "usedPrivateParty"));
    price->setMsrp(zvjson::number(d, "baseMSRP"));
    price->setInvoice(zvjson::number(d, "baseInvoice"));
    price->setDeliveryCharges(zvjson::number(d, "deliveryCharges"));
    price->setTradeIn(zvjson::number(d, "usedTradeIn"));
    price->setCpo(zvjson::number(d, "certifiedUsedPrice"));
    if (auto rating = zvjson::number(d, "grpRecommendedRating")) price->setGrpRating(rating);
    return price;
}

os::Ref<ZVPrice> ZVPriceAssembler::createPriceWithConfigurationDtoAndStyleId(const os::Value& dto,
                                                                            const std::string& styleId) const {
    const os::Value* entry = zvjson::dictionary(dto, styleId);
    if (!entry) return nullptr;
    // A missing "price" arrives as a null pointer, which createPrice answers with nullptr.
    return createPrice(zvjson::dictionary(*entry, "price"));
}

void ZVPriceAssembler::udpatePriceWithConfiguredPrice(ZVPrice& price, const os::Value& reply) const {
    const os::Value* grp = zvjson::dictionary(reply, "grp");
    // The null value stands in for a missing dictionary so that the reads below still run and
    // clear the old prices. The rating and the two estimates are not touched.
    const os::Value& g = grp ? *grp : os::nullValue();
    const os::Value* total = zvjson::dictionary(g, "totalWithOptions");
    const os::Value& t = total ? *total : os::nullValue();
    price.setGrp(zvjson::number(t, "grp"));
    price.setUsedGRPRetail(zvjson::number(t, "usedGrpRetail"));
    price.setUsedGRPPrivate(zvjson::number(t, "usedPrivateParty"));
    price.setMsrp(zvjson::number(t, "baseMSRP"));
    price.setInvoice(zvjson::number(t, "baseInvoice"));
    price.setDeliveryCharges(zvjson::number(t, "deliveryCharges"));
    price.setTradeIn(zvjson::number(t, "usedTradeIn"));
    // The certified price is read from "grp" itself, one level above the other totals.
    price.setCpo(zvjson::number(g, "certifiedUsedPrice"));
}

void ZVPriceAssembler::updatePriceWithCPO(ZVPrice& price, std::string_view text) const {
    // Passing through float rounds the value: 18500.10 is stored as 18500.099609375, while whole
    // numbers up to 16777216 stay exact.
    float value = static_cast<float>(os::leadingDouble(text));
    price.setCpo(static_cast<double>(value));
}

// Writes the nine fields that createPrice reads. The estimated price and savings are left out, so
// they do not survive a round trip.
std::optional<os::Dictionary> ZVPriceAssembler::writePrice(const os::Ref<ZVPrice>& price) const {
    if (!price) return std::nullopt;
    os::Dictionary d;
    zvjson::setNumber(d, price->grp(), "grp");
    zvjson::setNumber(d, price->msrp(), "baseMSRP");
    zvjson::setNumber(d, price->deliveryCharges(), "deliveryCharges");
    zvjson::setNumber(d, price->tradeIn(), "usedTradeIn");
    zvjson::setNumber(d, price->invoice(), "baseInvoice");
    zvjson::setNumber(d, price->usedGRPRetail(), "usedGrpRetail");
    zvjson::setNumber(d, price->usedGRPPrivate(), "usedPrivateParty");
    zvjson::setNumber(d, price->grpRating(), "grpRecommendedRating");
    zvjson::setNumber(d, price->cpo(), "certifiedUsedPrice");
    return d;
}
