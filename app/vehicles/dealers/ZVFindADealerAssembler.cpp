/*
 * Turns JSON bodies into dealer records. List pages and single dealers share dealerFromItem, which
 * reads one entry into a new ZVDealer; the ratings and opening-hours updates instead change a
 * dealer that already exists. The small readers at the top accept values sent either as numbers or
 * as text. The assembler keeps no state of its own, so its results depend only on the arguments,
 * and the caller decides on which queue a list or dealer is changed.
 */
#include "app/vehicles/dealers/ZVFindADealerAssembler.h"

#include "app/vehicles/ZVJSONRead.h"
#include "os/base/Singleton.h"

namespace {

// A whole number written as text (or sent as a number); nullopt otherwise.
std::optional<double> wholeNumber(const os::Value& item, std::string_view key) {
    if (auto n = zvjson::number(item, key)) return n;
    auto t = zvjson::text(item, key);
    if (!t) return std::nullopt;
    auto value = os::strictInteger(*t);
    if (!value) return std::nullopt;
    return static_cast<double>(*value);
}

// A missing key counts as false. Numbers are true when their integer value is not 0, and text is
// judged by its leading integer, so "1" is true and "0" is false.
bool flag(const os::Value& item, std::string_view key) {
    const os::Value* v = zvjson::valueForKey(item, key);
    if (!v) return false;
    if (v->isBool()) return *v->boolean();
    if (v->isNumber()) return v->integerValue() != 0;
    if (v->text()) return os::leadingInteger64(*v->text()) != 0;
    return false;
}

// Missing text gives 0, which the combined rating below treats as no rating.
double ratingValue(const std::optional<std::string>& text) { return text ? os::leadingDouble(*text) : 0; }

// Ratings are kept as text, so a number is written out in its shortest form: 4.5 becomes "4.5". A
// value of another type counts as absent.
std::optional<std::string> ratingText(const os::Value& object, std::string_view key) {
    const os::Value* v = zvjson::valueForKey(object, key);
    if (!v) return std::nullopt;
    if (v->text()) return *v->text();
    if (v->isNumber()) return os::shortestDoubleText(*v->number());
    return std::nullopt;
}

}  // namespace

os::Ref<ZVFindADealerAssembler> ZVFindADealerAssembler::sharedInstance() {
    return os::sharedSingleton<ZVFindADealerAssembler>();
}

// Reads one entry, or gives nullptr when it is not a dictionary. The single flag marks an entry
// read on its own, outside a list, for which no make is passed in.
os::Ref<ZVDealer> ZVFindADealerAssembler::dealerFromItem(const os::Value& item, const std::optional<std::string>& make,
                                                         bool single) const {
    if (!item.isDictionary()) return nullptr;
    auto dealer = ZVDealer::dealer();
    dealer->setMake(make);
    dealer->setName(zvjson::text(item, "dealerName"));
    auto count = wholeNumber(item, "countMatchedVehicles");
    auto dealerMake = zvjson::text(item, "dealerMake");
    auto id = zvjson::text(item, "dealerId");
    // "Used" in dealerMake marks a used-car entry instead of naming a make. Its id and count go to
    // the used fields, and the make passed in by the caller stays.
    if (dealerMake == std::optional<std::string>("Used")) {
        if (id) dealer->setUsedDealerId(ZVDealerId(*id));
        dealer->setCountMatchedUsedVehicles(count);
    } else {
        if (id) dealer->setDealerId(ZVDealerId(*id));
        dealer->setMake(dealerMake);
        dealer->setCountMatchedNewVehicles(count);
    }
    // With no make from the caller, a single entry takes dealerMake as it stands, even when that
    // is "Used".
    if (single) dealer->setMake(dealerMake);
    dealer->setPhoneNumber(zvjson::text(item, "dealerPhone"));
    if (auto location = zvjson::text(item, "dealerLocationId")) dealer->setLocationId(ZVLocationId(*location));
    // The address packs its parts between bars. "12 Main St|Austin, TX 78701|x" gives the street
    // "12 Main St" and the city line "Austin, TX 78701"; later parts are dropped. Without a bar
    // the whole text is the street, since substr with npos runs to the end.
    if (auto address = zvjson::text(item, "dealerAddress")) {
        auto bar = address->find('|');
        dealer->setStreet(address->substr(0, bar));
        if (bar != std::string::npos) {
            std::string rest = address->substr(bar + 1);
            dealer->setCityStateZipcode(rest.substr(0, rest.find('|')));
        }
    }
    dealer->setLatitude(zvjson::numberOrNumericText(item, "dealerLatitude").value_or(0));
    dealer->setLongitude(zvjson::numberOrNumericText(item, "dealerLongitude").value_or(0));
    dealer->setSalesRating(zvjson::text(item, "dealerSaleRating"));
    dealer->setServiceRating(zvjson::text(item, "dealerServiceRating"));
    double sales = ratingValue(dealer->salesRating()), service = ratingValue(dealer->serviceRating());
    double combined = 0;
    // The mean is taken only when both ratings are above 0, so a missing one does not pull the
    // result down: 4 and 5 give 4.5, while 4 and none give 4.
    if (sales > 0 && service > 0) combined = (sales + service) * 0.5;
    else if (sales > 0) combined = sales;
    else if (service > 0) combined = service;
    dealer->setCombinedRating(static_cast<double>(static_cast<float>(combined)));
    dealer->setIsPDP(flag(item, "dealerInPDP"));
    dealer->setPremierDealer(flag(item, "premierDealer"));
    if (!single) dealer->setDistance(dealer->distance());
    dealer->setSalesReviewsCount(wholeNumber(item, "dealerSalesReviewsCount"));
    return dealer;
}

// Adds a page of entries to what the list already holds; nothing is cleared here. Without a
// "resultsList" array the total is still set, but no page is noted and the list is not sorted.
void ZVFindADealerAssembler::updateDealerListWithDtoAndMakeIgnoreUsed(ZVDealerList& list, const os::Value& dto,
                                                                      const std::optional<std::string>& make,
                                                                      bool ignoreUsed) const {
    list.setTotalCount(zvjson::integer<std::int32_t>(dto, "resultsCount").value_or(0));
    const os::Array* items = zvjson::array(dto, "resultsList");
    if (!items) return;
    for (const os::Value& item : *items) {
        auto dealer = dealerFromItem(item, make, false);
        if (!dealer) continue;
        if (ignoreUsed) list.addDealerIgoringUsed(dealer);
        else list.addDealer(dealer);
    }
    // Counts the entries as received, including those skipped above or not kept by the list. The
    // sort comes last so that it covers the new dealers.
    list.notePageReceivedWithEntries(static_cast<std::int32_t>(items->size()));
    list.sortDealerList();
}

os::Ref<ZVDealer> ZVFindADealerAssembler::getDealerWithDealerInfo(const os::Value& dto) const {
    const os::Value* item = zvjson::dictionary(dto, "dealerDetail");
    return item ? dealerFromItem(*item, std::nullopt, true) : nullptr;
}

// Both ratings and the sales review count are overwritten. A section missing from the reply clears
// its values, so no older rating remains.
void ZVFindADealerAssembler::updateDealerRatingForDealerWithDto(ZVDealer& dealer, const os::Value& dto) const {
    const os::Value* sales = zvjson::dictionary(dto, "salesReview");
    const os::Value* service = zvjson::dictionary(dto, "serviceReview");
    dealer.setSalesRating(sales ? ratingText(*sales, "averageRating") : std::nullopt);
    dealer.setSalesReviewsCount(sales ? zvjson::number(*sales, "totalCount") : std::nullopt);
    dealer.setServiceRating(service ? ratingText(*service, "averageRating") : std::nullopt);
}

// The dealer gets its own copy of the dictionary, so the body may go away afterwards. A reply
// without "operations" clears the hours.
void ZVFindADealerAssembler::updateDealerDetailsForDealerWithDto(ZVDealer& dealer, const os::Value& dto) const {
    const os::Value* operations = zvjson::dictionary(dto, "operations");
    dealer.setHoursOfOperation(operations ? std::optional<os::Dictionary>(*operations->dictionary()) : std::nullopt);
}
