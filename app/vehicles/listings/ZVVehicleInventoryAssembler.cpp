/*
 * Turns server replies and saved records into listings, and listings back into dictionaries for
 * storage or sending. A reply goes through updateVehicleInventoryWithDictionary, which fills the
 * fields first, then builds the photo list from them and last fills the dealer. A saved record
 * goes through createVehicleInventory, which reads the flat keys that writeVehicleInventory puts
 * out, so a key changed in one has to change in the other. Pages of results are added to the list
 * a vehicle or dealer already holds, and the two dealer stock updates do so under one mutex.
 */
#include "app/vehicles/listings/ZVVehicleInventoryAssembler.h"

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "app/vehicles/media/ZVVehicleMediaAssembler.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/text/Text.h"

namespace {

using Text = std::optional<std::string>;

// A text, or a number written as text (ids come either way).
Text idText(const os::Value& object, std::string_view key) {
    // The number 1234 and the text "1234" both end as "1234", so later comparisons and writes see
    // one form. A text is taken as it stands, even when empty or "N/A"; callers that care test for
    // that themselves.
    const os::Value* v = zvjson::valueForKey(object, key);
    if (!v) return std::nullopt;
    if (v->text()) return *v->text();
    if (auto n = v->integer()) return std::to_string(*n);
    return std::nullopt;
}

// An integer, or a text holding one.
std::optional<std::int64_t> idNumber(const os::Value& object, std::string_view key) {
    if (auto n = zvjson::integer(object, key)) return n;
    // The test for an empty text is needed because strtoll stops at once on "" with end on the
    // terminator, which would pass the check below and give 0 instead of none.
    if (auto t = zvjson::text(object, key); t && !t->empty()) {
        char* end = nullptr;
        long long value = std::strtoll(t->c_str(), &end, 10);
        // The whole text has to be used up: "12" gives 12, while "12a" leaves end on the "a" and
        // gives none.
        if (end && *end == '\0') return value;
    }
    return std::nullopt;
}

// A flag given as "1"/"0", true/false or a number.
bool flag(const os::Value& object, std::string_view key) {
    const os::Value* v = zvjson::valueForKey(object, key);
    if (!v) return false;
    if (v->isBool()) return v->boolean().value_or(false);
    if (v->isNumber()) return v->doubleValue() != 0;
    // A text counts by its leading decimal digits: "1" is true, while "0", an empty text and words
    // such as "true" all parse to 0 and are false. This matches what zeroOne writes.
    if (v->text()) return std::strtol(v->text()->c_str(), nullptr, 10) != 0;
    return false;
}

// Covers both ways a reply leaves a value out: no text at all, or the marker "N/A". An empty text
// is not missing.
bool isMissing(const Text& t) { return !t || *t == "N/A"; }

void put(os::Dictionary& d, const char* key, const Text& value) { zvjson::setText(d, value, key); }
void putNumber(os::Dictionary& d, const char* key, const std::optional<std::int64_t>& value) {
    // An absent number leaves its key out, so reading the record back gives none again instead of
    // 0.
    if (value) d.set(key, os::Value(*value));
}
// The saved form of a flag, which flag() turns back into a bool.
std::string zeroOne(bool v) { return v ? "1" : "0"; }

// A listing of the used-car offer programme stays one when it is saved and read back: the records carry the
// programme reader's own key. Its absence leaves the flag as it is, so a detail reply never takes the offer away.
constexpr const char* kSecondGoKey = "usedAnchorInventory";
void readSecondGoFlag(ZVVehicleInventory& l, const os::Value& o) {
    // Just the exact text "true" sets the flag, which is what both writers store under this key.
    // Comparing with an optional makes an absent key unequal without a separate test.
    if (zvjson::text(o, kSecondGoKey) == std::optional<std::string>("true")) l.isSecondGoInventory = true;
}
std::string addressText(const ZVDealer& dealer) {
    // The bar is written even when a part is absent, so the city part keeps its place: a dealer
    // with just a city gives "|city". The reader splits at the bar and takes the street from the
    // first part and the city from the second.
    return dealer.street().value_or("") + "|" + dealer.cityStateZipcode().value_or("");
}

}  // namespace

os::Ref<ZVVehicleInventoryAssembler> ZVVehicleInventoryAssembler::sharedInstance() {
    return os::sharedSingleton<ZVVehicleInventoryAssembler>();
}

// ---- Reading ----

os::Ref<ZVVehicleInventoryList> ZVVehicleInventoryAssembler::inventoryListWithDictionaryIsFaceting(const os::Value& reply,
                                                                                                  bool isFaceting) const {
    auto list = ZVVehicleInventoryList::inventoryList();
    // The total is the count the reply states, not the number of listings in this page, so it may
    // be larger than what the list holds.
    list->totalInventoryCount = zvjson::integer(reply, "totalCount");
    // A faceting request needs just the total; any results in the reply are left unread and the
    // list stays empty.
    if (isFaceting) return list;
    if (const os::Array* results = zvjson::array(reply, "resultsList")) {
        for (const os::Value& element : *results) {
            // An element that is not a dictionary is skipped. Without this,
            // inventoryWithDictionary would return a blank listing for it and the list would gain
            // an empty car.
            if (!element.isDictionary()) continue;
            auto listing = inventoryWithDictionary(&element);
            updateVehicleInventoryWithDealerInformation(listing, &element);
            list->addInventory(listing);
        }
    }
    return list;
}

os::Ref<ZVVehicleInventoryList> ZVVehicleInventoryAssembler::inventoryListCountsOnlyWithDictionary(const os::Value& reply) const {
    auto list = ZVVehicleInventoryList::inventoryList();
    // The keys differ from those of a results page: the total comes from "totalOnLotCount" here
    // and from "totalCount" there. No listings are added.
    list->totalInventoryCount = zvjson::integer(reply, "totalOnLotCount");
    list->totalDACount = zvjson::integer(reply, "daCount");
    return list;
}

os::Ref<ZVVehicleInventory> ZVVehicleInventoryAssembler::inventoryWithDictionary(const os::Value* object) const {
    auto listing = ZVVehicleInventory::vehicleInventory();
    // A null or non-dictionary object still yields a listing, with its default values, so callers
    // need no null test on the result.
    if (object && object->isDictionary()) updateVehicleInventoryWithDictionary(listing, *object);
    return listing;
}

// Refreshes a listing in place, and may run on one that already holds data from an earlier reply.
// Most fields are overwritten, and so become none when the reply lacks them. The style name,
// seller comments, features, a usable enlarged photo URL, the offer flag and a known dealer phone
// survive a reply that lacks them.
void ZVVehicleInventoryAssembler::updateVehicleInventoryWithDictionary(const os::Ref<ZVVehicleInventory>& listing,
                                                                       const os::Value& o) const {
    if (!listing) return;
    auto& l = *listing;
    l.expanded = false;
    l.setInventoryType(zvjson::text(o, "inventoryType"));
    l.inventoryId = idText(o, "inventoryId");
    l.vin = zvjson::text(o, "vin");
    l.make = zvjson::text(o, "make");
    l.model = zvjson::text(o, "model");
    l.submodel = zvjson::text(o, "submodel");
    l.year = idText(o, "year");
    l.modelLinkCode = zvjson::text(o, "modelLinkCode");
    l.submodelId = idNumber(o, "submodelId");
    l.modelYearId = idNumber(o, "modelYearId");
    l.trim = zvjson::text(o, "trim");
    l.displayTrim = zvjson::text(o, "displayTrim");
    // The marker becomes an empty text, not none, so a display trim that was sent as "N/A" stays
    // distinct from one that was not sent.
    if (l.displayTrim == "N/A") l.displayTrim = std::string();
    // Set just when the reply has one, so a reply without a style name does not wipe the name and
    // the short name derived from it.
    if (auto style = zvjson::text(o, "styleName")) l.setStyleName(style);
    l.bodyType = zvjson::text(o, "bodyType");
    l.engineSize = idText(o, "engineSize");
    l.engineValvegear = zvjson::text(o, "engineValvegear");
    l.transmission = zvjson::text(o, "transmission");
    l.driveTrain = zvjson::text(o, "driveTrain");
    l.setExteriorColorParts(zvjson::text(o, "exteriorColor"));
    l.exteriorColorId = idText(o, "exteriorColorId");
    l.exteriorGenericColor = zvjson::text(o, "exteriorGenericColor");
    l.interiorGenericColor = zvjson::text(o, "interiorGenericColor");
    l.setInteriorColorParts(zvjson::text(o, "interiorColor"));
    l.setMileage(idText(o, "mileage"));
    // Comments already known are kept when the reply has none or says "N/A".
    if (auto comments = zvjson::text(o, "sellersComments"); !isMissing(comments)) l.dealerComments = comments;
    // Options and carfaxes mirror the reply: when the array is absent the earlier one is cleared,
    // unlike the features below.
    if (const os::Array* options = zvjson::array(o, "options")) l.options = *options;
    else l.options.reset();
    // An absent or empty array, or one that starts with null, counts as no features and leaves the
    // earlier ones alone. The test for empty has to come before front(), which is undefined on an
    // empty array.
    if (const os::Array* features = zvjson::array(o, "features"); features && !features->empty() && !features->front().isNull())
        l.setFeatures(zvjson::texts(o, "features"));
    if (const os::Array* carfaxes = zvjson::array(o, "carfaxes")) l.carfaxes = *carfaxes;
    else l.carfaxes.reset();
    l.setInvoicePrice(idText(o, "invoicePrice"));
    l.setGrpPrice(idText(o, "grpinventoryPrice"));
    l.setGuaranteedPrice(idText(o, "guaranteedPrice"));
    l.setGuaranteedPriceExpirationDate(zvjson::text(o, "gpexperiationDate"));
    l.guaranteedPriceDealerContactFirstName = zvjson::text(o, "gpdealerContactFirstName");
    l.guaranteedPriceDealerContactLastName = zvjson::text(o, "gpdealerContactLastName");
    l.guaranteedPriceDealerContactEmail = zvjson::text(o, "gpdealerContactEmail");
    l.guaranteedPricePhone = zvjson::text(o, "gpphone");
    l.guaranteedPriceCommitment = zvjson::text(o, "gpcommitment");
    // The marker is removed through the setters, not by clearing the text alone, so that the
    // number and the date derived from these texts go with it.
    if (l.guaranteedPrice() == "N/A") l.setGuaranteedPrice(std::nullopt);
    if (l.guaranteedPriceExpirationDate() == "N/A") l.setGuaranteedPriceExpirationDate(std::nullopt);
    readSecondGoFlag(l, o);
    l.styleId = idText(o, "styleId");
    l.mpgInfo = getMpgInfo(o);
    // A URL from an earlier reply is kept. Because what is stored has already been rewritten
    // below, a second pass has nothing to redo.
    if (isMissing(l.enlargedUrl)) {
        Text enlarged = zvjson::text(o, "f34PhotoUrlE");
        if (enlarged) {
            // Either smaller size is turned into the large one by its file name ending:
            // "car_1_300.jpg" and "car_1_175.jpg" both become "car_1_1280.jpg". A URL with another
            // ending passes through unchanged.
            enlarged = os::text::replacing(os::text::replacing(*enlarged, "_175.jpg", "_1280.jpg"), "_300.jpg", "_1280.jpg");
            // A text with a comma is dropped whole, not cut at the comma. The listing then has no
            // enlarged URL, which also steers the photo list away from numbered paths.
            if (enlarged->find(',') != std::string::npos) enlarged.reset();
        }
        l.enlargedUrl = enlarged;
    }
    l.thumbnailUrl = zvjson::text(o, "f34PhotoUrlT");
    if (l.thumbnailUrl && l.thumbnailUrl->find(',') != std::string::npos) l.thumbnailUrl.reset();
    // Has to follow the inventory type and both photo URLs, since the media list is chosen and
    // built from those fields of the listing.
    updateVehicleInventoryWithMediaList(listing, o);
    l.hasDetails = true;
    updateVehicleInventoryWithDealerInformation(listing, &o);
}

// Besides the dealer, this sets the listing's MSRP, inventory price and stock number. When the
// listing already has a dealer, that same object is changed in place, so other holders of it see
// the new values.
void ZVVehicleInventoryAssembler::updateVehicleInventoryWithDealerInformation(const os::Ref<ZVVehicleInventory>& listing,
                                                                             const os::Value* object) const {
    if (!listing || !object || !object->isDictionary()) return;
    const os::Value& o = *object;
    listing->setMsrpPrice(idText(o, "msrpPrice"));
    listing->setInventoryPrice(idText(o, "inventoryPrice"));
    listing->stockNumber = idText(o, "stockNumber");
    // A listing without a dealer gets a fresh one of its own, held strongly. From here on dealer()
    // is not null.
    if (!listing->dealer()) listing->setDealer(ZVDealer::dealer());
    auto& dealer = *listing->dealer();
    if (auto id = idText(o, "franchiseId")) dealer.setDealerId(ZVDealerId(*id));
    else dealer.setDealerId(std::nullopt);
    dealer.setName(zvjson::text(o, "dealerName"));
    const os::Value* inPDP = zvjson::valueForKey(o, "dealerInPDP");
    // The value is asked for its truth just when it is a bool, a number or a text; null, arrays
    // and dictionaries count as false.
    dealer.setIsPDP(inPDP && (inPDP->isBool() || inPDP->isNumber() || inPDP->text()) && inPDP->boolValue());
    dealer.setPremierDealer(flag(o, "premierDealer"));
    // A phone number already present wins over the one in the reply; just a missing or "N/A"
    // number is replaced.
    if (isMissing(dealer.phoneNumber())) dealer.setPhoneNumber(zvjson::text(o, "dealerPhone"));
    if (auto address = zvjson::text(o, "dealerAddress")) {
        // Reverses addressText: "street|city" gives both parts, a text without a bar sets the
        // street alone, and parts after the second are ignored.
        auto parts = os::text::split(*address, "|");
        dealer.setStreet(parts.empty() ? std::nullopt : Text(parts[0]));
        dealer.setCityStateZipcode(parts.size() > 1 ? Text(parts[1]) : std::nullopt);
    } else {
        dealer.setStreet(std::nullopt);
        dealer.setCityStateZipcode(std::nullopt);
    }
    dealer.setSalesRating(idText(o, "dealerSaleRating"));
    dealer.setSalesReviewsCount(zvjson::numberOrNumericText(o, "dealerSalesReviewsCount"));
    if (auto location = idText(o, "dealerLocationId")) dealer.setLocationId(ZVLocationId(*location));
    else dealer.setLocationId(std::nullopt);
    dealer.setLatitude(zvjson::number(o, "dealerLatitude"));
    dealer.setLongitude(zvjson::number(o, "dealerLongitude"));
}

std::string ZVVehicleInventoryAssembler::getMpgInfo(const os::Value& o) {
    // Either figure may come as a number or a text. City 22 and highway 30 give "22 city/30 hwy",
    // city alone gives "22 city", and neither gives "N/A", so the result is never empty.
    Text city = idText(o, "cityMpg"), highway = idText(o, "hwyMpg");
    bool hasCity = !isMissing(city), hasHighway = !isMissing(highway);
    if (hasCity && hasHighway) return *city + " city/" + *highway + " hwy";
    if (hasCity) return *city + " city";
    if (hasHighway) return *highway + " hwy";
    return "N/A";
}

std::string ZVVehicleInventoryAssembler::photoFormatStringForPathNumber(const std::string& path, long number) {
    // Builds the path of another photo from that of the first: "car_1_1280.jpg" with number 3
    // gives "car_3_1280.jpg". A path without "_1_" comes back the same for each number.
    return os::text::replacing(path, "_1_", "_" + std::to_string(number) + "_");
}

namespace {

// A photo with a thumbnail (175 wide) and an enlarged (500 wide) rendition, either of which may be missing.
os::Ref<ZVVehicleMedia> photo(Text thumbnail, Text enlarged) {
    auto media = ZVVehicleMedia::vehicleMedia();
    // Paths and widths are parallel: the width at an index belongs to the path at that index. Each
    // block below therefore pushes to both or to neither, and with just an enlarged URL both hold
    // one entry.
    std::vector<std::string> paths;
    std::vector<long> widths;
    paths.reserve(2);
    widths.reserve(2);
    if (thumbnail) {
        paths.push_back(std::move(*thumbnail));
        widths.push_back(175);
    }
    if (enlarged) {
        paths.push_back(std::move(*enlarged));
        widths.push_back(500);
    }
    media->setRenditions(std::move(paths), std::move(widths));
    return media;
}

}  // namespace

void ZVVehicleInventoryAssembler::setDealerPhotosForInventoryToMediaList(ZVVehicleMediaList& list, const Text& tUrl,
                                                                         const Text& eUrl, long numPhotos) const {
    // Numbered paths are made just when both sizes are known. Otherwise one photo is added with
    // whatever exists, whatever the count says.
    if (!tUrl || !eUrl) {
        list.addVehiclePhoto(photo(tUrl, eUrl));
        return;
    }
    // Photo numbers start at 1, so the first photo keeps the original path. A count of 3 adds
    // numbers 1, 2 and 3; a count of 0 or less adds none.
    for (long i = 1; i <= numPhotos; ++i)
        list.addVehiclePhoto(photo(photoFormatStringForPathNumber(*tUrl, i), photoFormatStringForPathNumber(*eUrl, i)));
}

void ZVVehicleInventoryAssembler::setPhotosForNewInventoryToMediaList(ZVVehicleMediaList& list, const os::Array* tUrls,
                                                                      const os::Array* eUrls) const {
    // An absent array counts as empty, so two absent arrays give no warning and no photos.
    std::size_t tCount = tUrls ? tUrls->size() : 0, eCount = eUrls ? eUrls->size() : 0;
    if (tCount != eCount)
        os::log(os::LogLevel::Warn, "Warning: Did not get the same number of T and ST urls. Picture mismatch could occur");
    for (std::size_t i = 0; i < tCount; ++i) {
        const os::Value& t = (*tUrls)[i];
        // Thumbnails and enlarged pictures are paired by position, so a pair lacking either text
        // is skipped as a whole and later pairs stay aligned. The bound on i has to be tested
        // before eUrls is read, as that array may be shorter or null. Enlarged URLs beyond the
        // last thumbnail are not used.
        if (!t.text() || i >= eCount || !(*eUrls)[i].text()) continue;
        list.addVehiclePhoto(photo(*t.text(), *(*eUrls)[i].text()));
    }
}

void ZVVehicleInventoryAssembler::updateVehicleInventoryWithMediaList(const os::Ref<ZVVehicleInventory>& listing,
                                                                     const os::Value& o) const {
    if (!listing) return;
    // A new list replaces the listing's former photos each time, so repeated updates do not pile
    // up duplicates. It also means that a reply without photo data leaves an empty list.
    auto list = ZVVehicleMediaList::vehicleMediaList();
    list->setParentInventory(listing);
    listing->photos = list;
    long count = static_cast<long>(zvjson::integer(o, "photoCount").value_or(0));
    // A photo count with a usable enlarged URL is tried first, for a listing of whatever type, and
    // the paths are derived by number. An absent count reads as 0.
    if (count > 0 && listing->enlargedUrl && !listing->enlargedUrl->empty() && *listing->enlargedUrl != "N/A") {
        setDealerPhotosForInventoryToMediaList(*list, listing->thumbnailUrl, listing->enlargedUrl, count);
    } else if (listing->inventoryType() == "NEW" || listing->inventoryType() == "CPO") {
        setPhotosForNewInventoryToMediaList(*list, zvjson::array(o, "photoUrlsT"), zvjson::array(o, "photoUrlsE"));
    }
}

void ZVVehicleInventoryAssembler::updateVehicleInventoryWithItem(ZVVehicle& vehicle, const os::Value& reply) const {
    auto page = inventoryListWithDictionary(reply);
    // Later pages are appended to the list the vehicle already holds, so screens holding that list
    // keep the same object. The first page becomes the list.
    if (auto existing = vehicle.inventory()) existing->appendInventoryList(*page);
    else vehicle.setInventory(page);
}

// Adds a page to the dealer's new or used stock, creating the list on first use. It takes no lock
// itself: both callers hold dealerInventoryMutex_, since two replies running at once could each
// find no list, create one, and lose the listings of the other.
void ZVVehicleInventoryAssembler::updateDealerInventory(const os::Ref<ZVDealer>& dealer, const os::Value& reply,
                                                       bool used) const {
    if (!dealer) return;
    auto list = used ? dealer->usedInventory() : dealer->inventory();
    if (!list) {
        list = ZVVehicleInventoryList::inventoryList();
        if (used) dealer->setUsedInventory(list);
        else dealer->setInventory(list);
    }
    // The total is replaced by the newest reply's figure, while the listings below are added to
    // those of earlier pages.
    list->totalInventoryCount = zvjson::integer(reply, "totalCount");
    if (const os::Array* results = zvjson::array(reply, "resultsList")) {
        for (const os::Value& element : *results) {
            if (!element.isDictionary()) continue;
            auto listing = inventoryWithDictionary(&element);
            // Reading the element gave the listing a dealer of its own; this swaps it for the
            // shared one, held weakly. Done after the reading, so the element's dealer fields land
            // in the discarded object and do not overwrite the shared dealer.
            listing->setOwningDealer(dealer);
            list->addInventory(listing);
        }
    }
}

void ZVVehicleInventoryAssembler::updateDealerNewInventoryWithItem(const os::Ref<ZVDealer>& dealer,
                                                                  const os::Value& reply) const {
    // The same mutex serves new and used stock, so the two kinds of update for a dealer also wait
    // for each other.
    std::lock_guard lock(dealerInventoryMutex_);
    updateDealerInventory(dealer, reply, false);
}

void ZVVehicleInventoryAssembler::updateDealerUsedInventoryWithItem(const os::Ref<ZVDealer>& dealer,
                                                                   const os::Value& reply) const {
    std::lock_guard lock(dealerInventoryMutex_);
    updateDealerInventory(dealer, reply, true);
}

// ---- Saved listings ----

void ZVVehicleInventoryAssembler::writeDealerInfoToDictionary(const os::Ref<ZVDealer>& dealer, os::Dictionary& d) const {
    // Without a dealer the record still carries both flags as "0" and an address of just the bar,
    // the same form addressText gives for a dealer with no address.
    if (!dealer) {
        d.set("dealerInPDP", os::Value("0"));
        d.set("premierDealer", os::Value("0"));
        d.set("dealerAddress", os::Value("|"));
        return;
    }
    if (dealer->dealerId()) d.set("franchiseId", os::Value(dealer->dealerId()->text()));
    put(d, "dealerName", dealer->name());
    d.set("dealerInPDP", os::Value(zeroOne(dealer->isPDP())));
    d.set("premierDealer", os::Value(zeroOne(dealer->premierDealer())));
    put(d, "dealerPhone", dealer->phoneNumber());
    d.set("dealerAddress", os::Value(addressText(*dealer)));
    put(d, "dealerSaleRating", dealer->salesRating());
    zvjson::setNumber(d, dealer->salesReviewsCount(), "dealerSalesReviewsCount");
    if (dealer->locationId()) d.set("dealerLocationId", os::Value(dealer->locationId()->text()));
    zvjson::setNumber(d, dealer->latitude(), "dealerLatitude");
    zvjson::setNumber(d, dealer->longitude(), "dealerLongitude");
}

// Produces the flat record that createVehicleInventory reads. Prices, colours and mileage are
// saved as the texts that were received, not as derived numbers, so the setters can derive them
// again on reading.
std::optional<os::Dictionary> ZVVehicleInventoryAssembler::writeVehicleInventory(const os::Ref<ZVVehicleInventory>& listing) const {
    if (!listing) return std::nullopt;
    const auto& l = *listing;
    os::Dictionary d;
    put(d, "inventoryType", l.inventoryType());
    put(d, "inventoryId", l.inventoryId);
    put(d, "vin", l.vin);
    put(d, "make", l.make);
    put(d, "model", l.model);
    put(d, "submodel", l.submodel);
    putNumber(d, "modelYearId", l.modelYearId);
    put(d, "year", l.year);
    putNumber(d, "submodelId", l.submodelId);
    put(d, "modelLinkCode", l.modelLinkCode);
    put(d, "trim", l.trim);
    put(d, "displayTrim", l.displayTrim);
    put(d, "styleName", l.styleName());
    put(d, "bodyType", l.bodyType);
    put(d, "engineSize", l.engineSize);
    put(d, "transmission", l.transmission);
    put(d, "driveTrain", l.driveTrain);
    put(d, "exteriorColor", l.exteriorColorParts());
    put(d, "exteriorColorId", l.exteriorColorId);
    put(d, "interiorColor", l.interiorColorParts());
    put(d, "mileage", l.mileage());
    if (l.options) d.set("options", os::Value(*l.options));
    if (l.features()) {
        os::Array features;
        for (const auto& f : *l.features()) features.push_back(os::Value(f));
        d.set("features", os::Value(std::move(features)));
    }
    if (l.carfaxes) d.set("carfaxes", os::Value(*l.carfaxes));
    put(d, "msrpPrice", l.msrpPrice());
    put(d, "invoicePrice", l.invoicePrice());
    put(d, "inventoryPrice", l.inventoryPrice());
    put(d, "stockNumber", l.stockNumber);
    // Saved just for the exact type "NEW"; buildInventoryItemJson sends this price without that
    // condition.
    if (l.inventoryType() == "NEW") put(d, "grpinventoryPrice", l.grpPrice());
    put(d, "guaranteedPrice", l.guaranteedPrice());
    put(d, "gpexperiationDate", l.guaranteedPriceExpirationDate());
    if (l.isSecondGoInventory) d.set(kSecondGoKey, os::Value(std::string("true")));
    writeDealerInfoToDictionary(l.dealer(), d);
    put(d, "styleId", l.styleId);
    // The finished text is saved, because the record does not hold the separate city and highway
    // figures it was built from.
    put(d, "mpgInfo", l.mpgInfo);
    put(d, "f34PhotoUrlT", l.thumbnailUrl);
    put(d, "f34PhotoUrlE", l.enlargedUrl);
    if (l.photos) d.set("photos", os::Value(ZVVehicleMediaAssembler::sharedInstance()->writeVehicleMediaList(l.photos)));
    return d;
}

os::Array ZVVehicleInventoryAssembler::writeVehicleInventories(const std::vector<os::Ref<ZVVehicleInventory>>& listings) const {
    os::Array out;
    // A null listing produces no record and is skipped, so the output can be shorter than the
    // input.
    for (const auto& listing : listings)
        if (auto object = writeVehicleInventory(listing)) out.push_back(os::Value(std::move(*object)));
    return out;
}

// Rebuilds a listing from a saved record. The listing is new, so fields are set without regard to
// earlier values, and hasDetails stays false, unlike after a server reply.
os::Ref<ZVVehicleInventory> ZVVehicleInventoryAssembler::createVehicleInventory(const os::Value& o) const {
    auto listing = ZVVehicleInventory::vehicleInventory();
    auto& l = *listing;
    l.setInventoryType(zvjson::text(o, "inventoryType"));
    l.inventoryId = idText(o, "inventoryId");
    l.vin = zvjson::text(o, "vin");
    l.make = zvjson::text(o, "make");
    l.model = zvjson::text(o, "model");
    l.submodel = zvjson::text(o, "submodel");
    l.submodelId = idNumber(o, "submodelId");
    l.modelYearId = idNumber(o, "modelYearId");
    l.year = idText(o, "year");
    l.modelLinkCode = zvjson::text(o, "modelLinkCode");
    l.trim = zvjson::text(o, "trim");
    l.displayTrim = zvjson::text(o, "displayTrim");
    l.setStyleName(zvjson::text(o, "styleName"));
    l.bodyType = zvjson::text(o, "bodyType");
    l.engineSize = idText(o, "engineSize");
    l.transmission = zvjson::text(o, "transmission");
    l.driveTrain = zvjson::text(o, "driveTrain");
    l.setExteriorColorParts(zvjson::text(o, "exteriorColor"));
    l.setInteriorColorParts(zvjson::text(o, "interiorColor"));
    l.exteriorGenericColor = zvjson::text(o, "exteriorGenericColor");
    l.interiorGenericColor = zvjson::text(o, "interiorGenericColor");
    l.exteriorColorId = idText(o, "exteriorColorId");
    l.setMileage(idText(o, "mileage"));
    l.setGrpPrice(idText(o, "grpinventoryPrice"));
    l.setInvoicePrice(idText(o, "invoicePrice"));
    l.setGuaranteedPrice(idText(o, "guaranteedPrice"));
    l.setGuaranteedPriceExpirationDate(zvjson::text(o, "gpexperiationDate"));
    readSecondGoFlag(l, o);
    if (const os::Array* options = zvjson::array(o, "options")) l.options = *options;
    l.setFeatures(zvjson::texts(o, "features"));
    if (const os::Array* carfaxes = zvjson::array(o, "carfaxes")) l.carfaxes = *carfaxes;
    // Also restores the MSRP, inventory price and stock number, which are not read above.
    updateVehicleInventoryWithDealerInformation(listing, &o);
    l.styleId = idText(o, "styleId");
    l.mpgInfo = zvjson::text(o, "mpgInfo");
    // The figures are consulted just for a record without the finished text; one that has neither
    // ends with "N/A".
    if (!l.mpgInfo) l.mpgInfo = getMpgInfo(o);
    // The photo URLs are taken as saved, without the size rewrite or the comma test that a server
    // reply goes through.
    l.enlargedUrl = zvjson::text(o, "f34PhotoUrlE");
    l.thumbnailUrl = zvjson::text(o, "f34PhotoUrlT");
    if (const os::Value* photos = zvjson::valueForKey(o, "photos"); photos && photos->array())
        ZVVehicleMediaAssembler::sharedInstance()->updatePhotoListWithMediaList(l.photos, photos);
    // A restored photo list still needs its link to this listing. If no list came out of the
    // record, one is built from the URLs, which is why these are set first.
    if (l.photos) l.photos->setParentInventory(listing);
    else updateVehicleInventoryWithMediaList(listing, o);
    return listing;
}

std::vector<os::Ref<ZVVehicleInventory>> ZVVehicleInventoryAssembler::createVehicleInventories(const os::Value* array) const {
    std::vector<os::Ref<ZVVehicleInventory>> out;
    // A null value or one that is not an array gives an empty result, and elements that are not
    // dictionaries are left out.
    if (!array || !array->array()) return out;
    for (const os::Value& element : *array->array())
        if (element.isDictionary()) out.push_back(createVehicleInventory(element));
    return out;
}

// Builds a nested form for one listing: the identifying fields at the top and the rest under
// "otherData". It is not the saved form: the submodel key is spelled "subModel", and the reader
// above looks for its keys at one level.
std::optional<os::Dictionary> ZVVehicleInventoryAssembler::buildInventoryItemJson(const os::Ref<ZVVehicleInventory>& listing) const {
    if (!listing) return std::nullopt;
    const auto& l = *listing;
    os::Dictionary item;
    put(item, "inventoryId", l.inventoryId);
    put(item, "make", l.make);
    put(item, "model", l.model);
    put(item, "subModel", l.submodel);
    put(item, "year", l.year);
    put(item, "vin", l.vin);
    if (l.dealer() && l.dealer()->dealerId()) item.set("franchiseId", os::Value(l.dealer()->dealerId()->text()));
    os::Dictionary other;
    put(other, "inventoryType", l.inventoryType());
    putNumber(other, "submodelId", l.submodelId);
    putNumber(other, "modelYearId", l.modelYearId);
    put(other, "modelLinkCode", l.modelLinkCode);
    put(other, "styleName", l.styleName());
    put(other, "mileage", l.mileage());
    put(other, "msrpPrice", l.msrpPrice());
    put(other, "invoicePrice", l.invoicePrice());
    put(other, "inventoryPrice", l.inventoryPrice());
    put(other, "grpinventoryPrice", l.grpPrice());
    put(other, "guaranteedPrice", l.guaranteedPrice());
    put(other, "gpexperiationDate", l.guaranteedPriceExpirationDate());
    if (l.isSecondGoInventory) other.set(kSecondGoKey, os::Value(std::string("true")));
    put(other, "exteriorColorId", l.exteriorColorId);
    // Without a dealer the dealer keys are left out altogether, where the saved record writes
    // default flags and an address.
    if (l.dealer()) {
        const auto& dealer = *l.dealer();
        put(other, "dealerName", dealer.name());
        if (dealer.locationId()) other.set("dealerLocationId", os::Value(dealer.locationId()->text()));
        other.set("premierDealer", os::Value(zeroOne(dealer.premierDealer())));
        put(other, "dealerPhone", dealer.phoneNumber());
        other.set("dealerInPDP", os::Value(zeroOne(dealer.isPDP())));
        other.set("dealerAddress", os::Value(addressText(dealer)));
        put(other, "dealerSaleRating", dealer.salesRating());
        zvjson::setNumber(other, dealer.salesReviewsCount(), "dealerSalesReviewsCount");
        zvjson::setNumber(other, dealer.latitude(), "dealerLatitude");
        zvjson::setNumber(other, dealer.longitude(), "dealerLongitude");
    }
    put(other, "f34PhotoUrlE", l.enlargedUrl);
    // The inner dictionary is moved into the item, so additions to it have to come before this
    // line.
    item.set("otherData", os::Value(std::move(other)));
    return item;
}

os::Array ZVVehicleInventoryAssembler::buildInventoryItemsJson(const std::vector<os::Ref<ZVVehicleInventory>>& listings) const {
    os::Array out;
    // Null listings are skipped, so positions in the result need not match those in the input.
    for (const auto& listing : listings)
        if (auto item = buildInventoryItemJson(listing)) out.push_back(os::Value(std::move(*item)));
    return out;
}
