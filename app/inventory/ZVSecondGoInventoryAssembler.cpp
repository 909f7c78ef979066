/*
 * Reads the two kinds of SecondGo reply. A listing page becomes a list of listings, each with its
 * own dealer. A page of partial items is counted into a facet dictionary that the caller passes in
 * again for the next page, so value counts grow and the price and mileage ranges widen from page
 * to page. Counting goes through one FacetList per key, while the range bounds are held in local
 * variables and written back at the end. The colour table and the number formatter are built once
 * and shared by all calls.
 */
#include "app/inventory/ZVSecondGoInventoryAssembler.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "app/inventory/ZVInventoryRangeFacet.h"
#include "app/inventory/ZVListingFields.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/text/NumberFormatter.h"

namespace {

// Channels run from 0 to 1 and are scaled to 0 to 255 when the facet text is made.
struct Rgb {
    float red, green, blue;
};

// SecondGo's own generic colours (not the shared views' palette).
const std::map<std::string, Rgb>& secondGoColorTable() {
    static const std::map<std::string, Rgb> table = {
        {"Black", {0, 0, 0}},
        {"White", {1, 1, 1}},
        {"Silver", {0.66f, 0.66f, 0.66f}},
        {"Gray", {0.5f, 0.5f, 0.5f}},
        {"Dark Blue", {0, 0, 0.5f}},
        {"Light Blue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f}},
        {"Red", {1, 0, 0}},
        {"Dark Red", {0.5f, 0, 0}},
        {"Off White/Cream", {245 / 255.0f, 234 / 255.0f, 215 / 255.0f}},
        {"Dark Brown", {0.239f, 0.208f, 0.165f}},
        {"Light Brown", {0.525f, 0.475f, 0.439f}},
        {"Dark Green", {0.184f, 0.31f, 0.184f}},
        {"Gold", {0.812f, 0.71f, 0.231f}},
        {"Light Green", {0.196f, 0.804f, 0.196f}},
        {"Orange", {1, 0.5f, 0}},
        {"Yellow", {1, 1, 0}},
        {"Purple", {0.5f, 0, 0.5f}},
    };
    return table;
}

// Colour name to its facet value "<name>|r,g,b", made once for the 17 names of the table (read
// without a lock by every reply).
std::string component(float value) { return std::to_string(static_cast<int>(value * 255.0f)); }

// Scaled channels are cut, not rounded: Gray has 0.5 * 255 = 127.5 per channel and becomes
// "Gray|127,127,127". The transparent comparator lets colorValue look up a string_view without
// building a string.
const std::map<std::string, std::string, std::less<>>& secondGoColorRGBCache() {
    static const std::map<std::string, std::string, std::less<>> cache = [] {
        std::map<std::string, std::string, std::less<>> values;
        for (const auto& [name, rgb] : secondGoColorTable())
            values.emplace(name, name + "|" + component(rgb.red) + "," + component(rgb.green) + "," + component(rgb.blue));
        return values;
    }();
    return cache;
}

// The match is exact, case included, so "black" is not found. Colours outside the table all share
// the one value "N/A" and are therefore counted in a single facet. The reference points to static
// storage and stays valid after the call.
const std::string& colorValue(std::string_view name) {
    static const std::string notApplicable = "N/A";
    const auto& cache = secondGoColorRGBCache();
    auto it = cache.find(name);
    return it == cache.end() ? notApplicable : it->second;
}

// The text under the key, without a copy; nullptr when absent or of another type.
const std::string* textAt(const os::Value& object, std::string_view key) {
    const os::Value* v = object.find(key);
    return v ? v->text() : nullptr;
}

// One facet key's list, made in the dictionary at the first value counted. Values are matched by
// their bytes first; canonical equivalence is looked for only where a name is not ASCII.
class FacetList {
public:
    // Keeps a reference to the dictionary and the bare key pointer, so both must outlive this
    // object.
    FacetList(ZVFacetDictionary& facets, const char* key) : facets_(facets), key_(key) {}
    void add(std::string_view value) {
        // Deferred to the first value so that a key without values does not enter the dictionary.
        // The list may already hold values from earlier pages, and this object is new for each
        // page, so the flag has to be worked out from them again.
        if (!list_) {
            list_ = &facets_[key_];
            for (const auto& facet : *list_) nonAscii_ = nonAscii_ || !ZVInventoryFacet::isAscii(facet->name());
        }
        for (const auto& facet : *list_) {
            if (facet->hasExactName(value)) return facet->setCount(facet->count() + 1);
        }
        const bool asciiValue = ZVInventoryFacet::isAscii(value);
        // Two ASCII names with different bytes cannot be equivalent, so the slower pass is needed
        // only if the new value or a held one is not ASCII. An "é" stored as one code point and
        // one stored as "e" plus a combining accent end up in the same facet, with count 2.
        if (!asciiValue || nonAscii_) {
            for (const auto& facet : *list_)
                if (facet->hasName(value)) return facet->setCount(facet->count() + 1);
        }
        nonAscii_ = nonAscii_ || !asciiValue;
        // Appending keeps the values in the order in which they were first met.
        list_->push_back(os::make<ZVInventoryFacet>(std::string(value), 1));
    }

private:
    ZVFacetDictionary& facets_;
    const char* key_;
    std::vector<os::Ref<ZVInventoryFacet>>* list_ = nullptr;
    bool nonAscii_ = false;
};

// The partial-item fields that are counted, told apart by length first.
enum class Field { BodyType, ExtColor, IntColor, Transmission, EngineSize, DriveTrain, Trim, Price, Mileage, Other };

// Switching on the length leaves at most three comparisons per key. A new field needs its name
// under the case of its exact length, or it falls to Other and is ignored; "options" is handled by
// the caller beforehand.
Field fieldOf(std::string_view key) {
    switch (key.size()) {
        case 4: return key == "trim" ? Field::Trim : Field::Other;
        case 5: return key == "price" ? Field::Price : Field::Other;
        case 7: return key == "mileage" ? Field::Mileage : Field::Other;
        case 8:
            if (key == "bodyType") return Field::BodyType;
            if (key == "extColor") return Field::ExtColor;
            return key == "intColor" ? Field::IntColor : Field::Other;
        case 10:
            if (key == "engineSize") return Field::EngineSize;
            return key == "driveTrain" ? Field::DriveTrain : Field::Other;
        case 12: return key == "transmission" ? Field::Transmission : Field::Other;
        default: return Field::Other;
    }
}

// Plain digits with an optional fraction, read without the formatter (the same number it reads).
std::optional<double> plainNumber(std::string_view text) {
    // Skips one leading minus; `i` is then the index where the first digit must stand.
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0, digits = 0;
    bool point = false;
    // A point needs something before and after it, so "12.5" passes while ".5", "5." and "1,200"
    // return nothing and are left to the caller's formatter.
    for (std::size_t j = i; j < text.size(); ++j) {
        char c = text[j];
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.' && !point && j > i && j + 1 < text.size()) point = true;
        else return std::nullopt;
    }
    // A lone minus has no digits. Numbers of more than 15 digits also go to the formatter, as a
    // double cannot hold every one of those exactly.
    if (digits == 0 || digits > 15) return std::nullopt;
    double value = 0;
    // from_chars ignores the process locale, so the point is the decimal separator whatever the
    // user's settings are.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const os::NumberFormatter& secondGoNumberFormatter() {
    // Made at first use and kept until the process ends; the fixed locale makes price and mileage
    // texts read the same on every device.
    static const os::NumberFormatter* formatter = [] {
        auto* f = new os::NumberFormatter;
        f->setLocale(os::Locale::posix());
        return f;
    }();
    return *formatter;
}

// Rounds down, so 7.9 gives 7 and -7.2 gives -8. The limits are tested before the cast because
// converting a double outside the integer's range is undefined behaviour; NaN gives 0.
std::int64_t clampedFloor(double value) {
    constexpr double lowest = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    constexpr double highest = 9.2233720368547748e18;  // the first double above the int64 range
    double floored = std::floor(value);
    if (std::isnan(floored)) return 0;
    if (floored <= lowest) return std::numeric_limits<std::int64_t>::min();
    if (floored >= highest) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(floored);
}

// Finds the range an earlier page stored, or nullptr if the key is missing, its list is empty or
// its first facet is not a range. The pointer is borrowed from the dictionary and must not be used
// once that entry is replaced.
const ZVInventoryRangeFacet* rangeFacet(const ZVFacetDictionary& facets, const char* key) {
    auto it = facets.find(key);
    if (it == facets.end() || it->second.empty()) return nullptr;
    return dynamic_cast<const ZVInventoryRangeFacet*>(it->second.front().get());
}

}  // namespace

os::Ref<ZVVehicleInventoryList> ZVSecondGoInventoryAssembler::assembleSecondGoInventoryList(
    const os::Value& reply) const {
    using zvjson::text;
    auto list = ZVVehicleInventoryList::inventoryList();
    list->totalInventoryCount = zvjson::integer(reply, "totalCount");
    const os::Array* items = zvjson::array(reply, "inventory");
    // Without the array the caller still gets a list, with the total read above and no listings
    // added.
    if (!items) return list;
    for (const os::Value& item : *items) {
        auto listing = ZVVehicleInventory::vehicleInventory();
        auto dealer = ZVDealer::dealer();
        zvinventory::readSharedListingFields(item, listing, dealer);
        // Only the first photo is considered; if it is not a text, the later ones are not tried.
        if (const os::Array* photos = zvjson::array(item, "largePhotoUrls"); photos && !photos->empty()) {
            if (const std::string* first = photos->front().text()) listing->enlargedUrl = *first;
        }
        // Depends on the shared reader having set the trim, since no separate display trim is read
        // from this reply.
        listing->displayTrim = listing->trim;
        listing->setStyleName(text(item, "styleName"));
        listing->stockNumber = text(item, "stockId");
        listing->inventoryId = text(item, "inventoryId");
        listing->driveTrain = text(item, "driveTrain");
        listing->transmission = text(item, "transmission");
        listing->engineSize = text(item, "engineSize");
        // Compares with the text "true", so a JSON boolean does not mark the listing.
        if (text(item, "usedAnchorInventory") == std::optional<std::string>("true")) {
            listing->isSecondGoInventory = true;
            auto price = text(item, "guaranteedPrice");
            auto expiry = text(item, "guaranteedPriceExpireDate");
            // Replaces what the shared reader stored, so that the placeholder "N/A" becomes an
            // absent price, and likewise an absent expiry.
            listing->setGuaranteedPrice(price == "N/A" ? std::nullopt : price);
            listing->setGuaranteedPriceExpirationDate(expiry == "N/A" ? std::nullopt : expiry);
        }
        if (auto comments = text(item, "sellersComments"); comments && *comments != "N/A")
            listing->dealerComments = comments;

        if (auto id = text(item, "locationId")) dealer->setLocationId(ZVLocationId(*id));
        dealer->setPhoneNumber(text(item, "dealerTrackablePhone"));
        dealer->setSalesRating(text(item, "dealerRating"));
        listing->setDealer(dealer);
        list->addInventory(listing);
    }
    return list;
}

void ZVSecondGoInventoryAssembler::addFacetValue(const std::string& key, const std::string& value,
                                                 ZVFacetDictionary& facets) {
    // For a single value; the temporary scans the key's list again on each call, which is why the
    // page loop keeps its lists instead.
    FacetList(facets, key.c_str()).add(value);
}

std::string ZVSecondGoInventoryAssembler::colorFacetValue(const std::string& name) { return colorValue(name); }

void ZVSecondGoInventoryAssembler::assembleSecondGoFacets(const os::Value& reply, std::optional<std::int64_t> year,
                                                          ZVFacetDictionary& facets) const {
    const os::Array* items = zvjson::array(reply, "inventoryPartialItemDtoList");
    if (!items) return;
    // Starting bounds for the first page: a low bound above ordinary prices and a high bound of 0,
    // so the first price read moves both. Texts "12999.50" and "15000" end as the range 12999 to
    // 15000.
    float lowestPrice = 100000000.0f, highestPrice = 0;
    // Continues from the range of the pages before; without this each page would overwrite it with
    // its own bounds.
    if (const auto* range = rangeFacet(facets, "price")) {
        lowestPrice = static_cast<float>(range->rangeLow());
        highestPrice = static_cast<float>(range->rangeHigh());
    }
    std::int64_t lowestMileage = std::numeric_limits<std::int64_t>::max(), highestMileage = 0;
    if (const auto* range = rangeFacet(facets, "mileage")) {
        lowestMileage = range->rangeLow();
        highestMileage = range->rangeHigh();
    }
    const std::string yearText = year ? std::to_string(*year) : std::string();
    const auto& formatter = secondGoNumberFormatter();
    FacetList bodyTypes(facets, "bodyType"), exteriors(facets, "extColorRGB"), interiors(facets, "intColorRGB"),
        transmissions(facets, "transmission"), engines(facets, "engineSize"), driveTrains(facets, "driveTrain"),
        trims(facets, "trim"), features(facets, "feature");
    for (const os::Value& item : *items) {
        const os::Dictionary* fields = item.dictionary();
        if (!fields) continue;
        if (year) {
            // Years are compared as text: with year 2020 an item saying "2019" is skipped, but an
            // item with no year text is still counted.
            if (const std::string* itemYear = textAt(item, "year"); itemYear && *itemYear != yearText) continue;
        }
        // One pass over the item's fields; each list only depends on the order of the items.
        for (const auto& [key, value] : *fields) {
            // Handled before the text test below, which would drop the value because it is an
            // array. Each option counts as a value of its own, so one item can raise several
            // feature counts.
            if (key == "options") {
                if (const os::Array* options = value.array())
                    for (const os::Value& option : *options)
                        if (const std::string* v = option.text()) features.add(*v);
                continue;
            }
            const std::string* v = value.text();
            if (!v) continue;
            switch (fieldOf(key)) {
                case Field::BodyType: bodyTypes.add(*v); break;
                case Field::ExtColor: exteriors.add(colorValue(*v)); break;
                case Field::IntColor: interiors.add(colorValue(*v)); break;
                case Field::Transmission: transmissions.add(*v); break;
                case Field::EngineSize: engines.add(*v); break;
                case Field::DriveTrain: driveTrains.add(*v); break;
                case Field::Trim: trims.add(*v); break;
                case Field::Price: {
                    auto number = plainNumber(*v);
                    // Only texts the quick reader declines reach the formatter; if that fails too,
                    // the item leaves the range alone but its other fields still count.
                    if (!number) number = formatter.numberFromString(*v);
                    if (number) {
                        float price = static_cast<float>(*number);
                        if (price < lowestPrice) lowestPrice = price;
                        if (price > highestPrice) highestPrice = price;
                    }
                    break;
                }
                case Field::Mileage: {
                    auto number = plainNumber(*v);
                    if (!number) number = formatter.numberFromString(*v);
                    if (number) {
                        // Truncating first rounds negative values towards zero, so "-0.5" gives 0
                        // rather than -1; clampedFloor then takes care of NaN and overflow.
                        std::int64_t mileage = clampedFloor(std::trunc(*number));
                        if (mileage < lowestMileage) lowestMileage = mileage;
                        if (mileage > highestMileage) highestMileage = mileage;
                    }
                    break;
                }
                case Field::Other: break;
            }
        }
    }
    // A high bound still at 0 means no positive price has been seen so far, and the dictionary is
    // left without a new range. A price of 0 next to others does lower the low bound.
    if (highestPrice != 0) {
        facets["price"] = {os::make<ZVInventoryRangeFacet>("range", clampedFloor(lowestPrice), clampedFloor(highestPrice))};
    }
    if (highestMileage != 0) facets["mileage"] = {os::make<ZVInventoryRangeFacet>("range", lowestMileage, highestMileage)};
}
