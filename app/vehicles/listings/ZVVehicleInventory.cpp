/*
 * Turns the raw texts of a vehicle listing into typed and display values, and answers questions
 * about its price, guarantee, photos and drivetrain from them. Each setter keeps the text it was
 * given and at once rebuilds what it derives from it, so the two stay in step as long as fields
 * are changed through the setters. Numbers and days first go through hand-written readers for the
 * usual service forms, and only other forms reach the slower shared formatters, which are used
 * under a lock. A text that can't be read gives a null value instead of an error. The offer
 * messages count days to the end of the current month, while the guarantee test uses the expiry
 * day the service sent.
 */
#include "app/vehicles/listings/ZVVehicleInventory.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "app/core/ZCTextUtil.h"
#include "app/core/ZVServices.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVLeadLookup.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/media/ZVVehicleMediaAssembler.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "os/runtime/Clock.h"
#include "os/text/Calendar.h"
#include "os/text/DateFormatter.h"
#include "os/text/Locale.h"
#include "os/text/TimeZone.h"
#include "os/text/NumberFormatter.h"
#include "os/text/RegularExpression.h"
#include "os/text/Text.h"
#include "os/text/TimeZone.h"

namespace {

// The common form of service amounts ("24995", "24,995", "17995.50") read directly; nullopt when
// the text has another form.
std::optional<double> plainAmount(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double value = 0;
    std::size_t digits = 0, groupDigits = 0;
    bool grouped = false;
    // A first comma may follow one to three digits and each later one exactly three. In "1234,567"
    // the comma comes after four digits, so the loop stops there and the leftover text makes the
    // whole amount fail below.
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            ++digits;
            ++groupDigits;
        } else if (c == ',' && digits > 0 && (!grouped ? groupDigits <= 3 : groupDigits == 3)) {
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
    }
    // The last group must be full as well: "24,995" ends with three digits after the comma and
    // passes, "12,34" ends with two and is refused. A text without a leading digit, such as ".5",
    // is left to the caller too.
    if (digits == 0 || (grouped && groupDigits != 3)) return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10) value += (text[i] - '0') * scale;
    }
    // Anything left over, such as a currency sign or a trailing space, means another form, and no
    // partial value is returned.
    if (i != text.size()) return std::nullopt;
    return negative ? -value : value;
}

// Service numbers are read in the fixed US locale whatever the device's (decimal with grouping,
// 2 fraction digits).
std::optional<double> serviceNumber(const ZVVehicleInventory::Text& text) {
    if (!text) return std::nullopt;
    // The direct reader needs neither the formatter nor its lock, so replies with many listings
    // don't queue on the mutex.
    if (auto plain = plainAmount(*text)) return plain;
    // Text without a digit, such as "N/A", can't be a number, so it never takes the lock.
    if (text->find_first_of("0123456789") == std::string::npos) return std::nullopt;
    static const os::Ref<os::NumberFormatter> formatter = [] {
        auto f = os::make<os::NumberFormatter>();
        f->setLocale(os::Locale("en_US"));
        f->setNumberStyle(os::NumberFormatter::Style::Decimal);
        f->setUsesGroupingSeparator(true);
        f->setMaximumFractionDigits(2);
        return f;
    }();
    static std::mutex mutex;
    if (!text) return std::nullopt;
    // One formatter serves all callers, whatever thread they are on, so each use of it is
    // serialised.
    std::lock_guard lock(mutex);
    return formatter->numberFromString(*text);
}

// Days from 1970-01-01 to a Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Counting years from March puts the leap day at the very end, so the month formula needs no
    // leap case. For 1970-01-01 the year becomes 1969, era 4, year of era 369 and day of year 306;
    // the sum is 719468, and taking off that constant gives 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down. January
    // of year 0 becomes year -1, which must land in era -1 with year of era 399, because the
    // unsigned values below can't hold a negative.
    long long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// "yyyy-MM-dd" with a valid day, at midnight in the device's time zone; nullopt for other forms.
std::optional<os::Date> plainDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&text](std::size_t from, std::size_t length) -> int {
        int v = 0;
        for (std::size_t i = from; i < from + length; ++i) {
            // The -1 for a non-digit fails the range checks below, so no separate error path is
            // needed.
            if (text[i] < '0' || text[i] > '9') return -1;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    // February has 29 here so that a leap day passes the table; the next test then refuses it in
    // common years, for example in 1900 but not in 2000.
    static const int lengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 0 || m < 1 || m > 12 || d < 1 || d > lengths[m - 1]) return std::nullopt;
    if (m == 2 && d == 29 && !(y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))) return std::nullopt;
    double utcMidnight = static_cast<double>(daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d))) * 86400.0;
    os::TimeZone zone;
    // The offset is needed at local midnight, which isn't known yet. The first pass takes the
    // offset at UTC midnight, the second takes it again at the moment found, which corrects the
    // result when the clocks change between the two. In a zone five hours behind GMT the offset is
    // -18000, so local midnight comes 18000 seconds after UTC midnight.
    double local = utcMidnight - zone.secondsFromGMT(os::Date{utcMidnight});
    local = utcMidnight - zone.secondsFromGMT(os::Date{local});
    return os::Date{local};
}

// "yyyy-MM-dd" from the service, read in the POSIX locale at midnight in the device's time zone.
std::optional<os::Date> serviceDay(const std::string& text) {
    // A refusal here isn't final: a text with at least one digit still goes to the formatter,
    // which decides.
    if (auto plain = plainDay(text)) return plain;
    if (text.find_first_of("0123456789") == std::string::npos) return std::nullopt;
    static const os::Ref<os::DateFormatter> formatter = [] {
        auto f = os::make<os::DateFormatter>();
        f->setLocale(os::Locale("en_US_POSIX"));
        f->setDateFormat("yyyy-MM-dd");
        return f;
    }();
    // Replies repeat a few expiry days many times: each text is read once per time zone.
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, std::optional<os::Date>> cache;
    // The lock covers both the cache and the formatter, so it has to be held until the date is
    // stored.
    std::lock_guard lock(mutex);
    // The zone is part of the key because the same day begins at another moment in another zone;
    // without it, dates read before a zone change would be returned after it.
    auto key = std::make_pair(os::TimeZone::defaultTimeZone().name(), text);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto date = formatter->dateFromString(text);
    // The cache is emptied as a whole at 256 entries, which bounds its size without tracking age.
    // Unreadable texts are stored as null and count as entries too.
    if (cache.size() >= 256) cache.clear();
    cache.emplace(std::move(key), date);
    return date;
}

// Gives a mileage with thousands separators, or null when the text holds no readable number.
ZVVehicleInventory::Text mileageText(const ZVVehicleInventory::Text& text) {
    static const os::Ref<os::NumberFormatter> formatter = [] {
        auto f = os::make<os::NumberFormatter>();
        f->setLocale(os::Locale("en_US"));
        f->setNumberStyle(os::NumberFormatter::Style::Decimal);
        f->setPositiveFormat("#,###");
        return f;
    }();
    static std::mutex mutex;
    auto number = serviceNumber(text);
    if (!number) return std::nullopt;
    // The limit keeps the cast to an integer in range and the double exact. Negative and
    // fractional values go to the formatter instead.
    if (*number >= 0 && *number < 1e15 && *number == std::floor(*number)) {  // whole: group the digits
        std::string digits = std::to_string(static_cast<long long>(*number)), grouped;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            // A comma goes before each digit that has a multiple of three digits left, itself
            // included. For 12345 that is index 2, as 5 - 2 = 3, giving "12,345"; the test on i
            // prevents a leading comma in "123".
            if (i && (digits.size() - i) % 3 == 0) grouped += ',';
            grouped += digits[i];
        }
        return grouped;
    }
    std::lock_guard lock(mutex);
    return formatter->stringFromNumber(*number);
}

// "Name|r,g,b": the name, and the colour (transparent for "N/A").
void readColorParts(const ZVVehicleInventory::Text& text, ZVVehicleInventory::Text& name,
                    std::optional<os::Color>& color) {
    // Both results are cleared first, so a text that is null or malformed can't leave the previous
    // colour standing.
    name.reset();
    color.reset();
    if (!text) return;
    auto pieces = os::text::split(*text, "|");
    if (pieces.empty() || pieces.front().empty()) return;
    name = pieces.front();
    if (*name == "N/A") {
        color = os::Color::withRGBA(0, 0, 0, 0);
        return;
    }
    // From here on the name is already set, and a missing or unreadable colour leaves only the
    // colour null. "Red|255,0,0" gives the name "Red" and the components 1, 0 and 0 at full
    // opacity.
    if (pieces.size() < 2) return;
    auto components = os::text::split(pieces[1], ",");
    if (components.size() < 3) return;
    double rgb[3];
    for (int i = 0; i < 3; ++i) {
        auto value = plainAmount(os::text::trimmed(components[static_cast<std::size_t>(i)]));
        if (!value) return;
        rgb[i] = *value / 255.0;
    }
    color = os::Color::withRGBA(rgb[0], rgb[1], rgb[2], 1);
}

// Matches the exact lower-case phrases only; null or any other text gives an empty string, which
// callers treat as no drive to show.
std::string driveAbbreviation(const ZVVehicleInventory::Text& driveTrain) {
    if (driveTrain == "front wheel drive") return "FWD";
    if (driveTrain == "rear wheel drive") return "RWD";
    if (driveTrain == "all wheel drive") return "AWD";
    return "";
}


}  // namespace

// The codes are 0 for new, 1 for used and 2 for certified pre-owned. Null and unknown texts count
// as new.
std::int32_t ZVVehicleInventory::typeFromString(const Text& text) {
    if (!text) return 0;
    if (*text == "USED" || *text == "used") return 1;
    if (*text == "CPO" || *text == "cpo") return 2;
    return 0;
}

std::string ZVVehicleInventory::stringFromType(std::int32_t type) {
    if (type == 2) return "Cert. Pre-Owned";
    if (type == 1) return "Used";
    return "New";
}

// Only whitespace starts a new word, and the rest of each word is lowered: "DOHC v-TEC" becomes
// "Dohc V-tec".
std::string ZVVehicleInventory::capitalisedWords(const std::string& text) {
    std::string out = text;
    bool start = true;
    for (auto& c : out) {
        // The character functions are undefined for negative values, which bytes above 127 can be
        // where char is signed.
        unsigned char u = static_cast<unsigned char>(c);
        if (std::isspace(u)) {
            start = true;
        } else {
            c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
            start = false;
        }
    }
    return out;
}

std::string ZVVehicleInventory::inventoryIdList(const std::vector<os::Ref<ZVVehicleInventory>>& listings) {
    std::string ids;
    for (const auto& listing : listings) {
        // Null listings and those without an id are skipped, so the result can hold fewer ids than
        // there are listings, or be empty.
        if (!listing || !listing->inventoryId) continue;
        if (!ids.empty()) ids += ",";
        ids += *listing->inventoryId;
    }
    return ids;
}

// Call this before setGrpPrice, which reads the type text at the moment it is called and isn't run
// again when the type changes.
void ZVVehicleInventory::setInventoryType(Text v) {
    inventoryType_ = std::move(v);
    type_ = typeFromString(inventoryType_);
}

void ZVVehicleInventory::setStyleName(Text v) {
    if (v == styleName_) return;
    styleName_ = std::move(v);
    if (!styleName_) {
        shortStyleName_.reset();
        return;
    }
    auto open = styleName_->find('(');
    // Without a parenthesis the search gives npos and substr takes the whole name. "LX (2.0L 6A)"
    // becomes "LX".
    shortStyleName_ = os::text::trimmed(styleName_->substr(0, open));
}

void ZVVehicleInventory::setExteriorColorParts(Text v) {
    exteriorColorParts_ = std::move(v);
    readColorParts(exteriorColorParts_, exteriorColorName_, exteriorColor_);
}

void ZVVehicleInventory::setInteriorColorParts(Text v) {
    interiorColorParts_ = std::move(v);
    readColorParts(interiorColorParts_, interiorColorName_, interiorColor_);
}

void ZVVehicleInventory::setMileage(Text v) {
    mileage_ = std::move(v);
    mileageNumber_ = mileageText(mileage_);
}

// Null and empty stay distinct: no list gives no formatted text, an empty list gives an empty one.
void ZVVehicleInventory::setFeatures(std::optional<std::vector<std::string>> v) {
    features_ = std::move(v);
    if (!features_) {
        formattedFeatures_.reset();
        return;
    }
    std::string joined;
    for (std::size_t i = 0; i < features_->size(); ++i) joined += (i ? ", " : "") + (*features_)[i];
    formattedFeatures_ = joined;
}

void ZVVehicleInventory::setMsrpPrice(Text v) {
    msrpPrice_ = std::move(v);
    msrp_ = serviceNumber(msrpPrice_);
}

void ZVVehicleInventory::setInvoicePrice(Text v) {
    invoicePrice_ = std::move(v);
    invoice_ = serviceNumber(invoicePrice_);
}

void ZVVehicleInventory::setInventoryPrice(Text v) {
    inventoryPrice_ = std::move(v);
    usedPrice_ = serviceNumber(inventoryPrice_);
}

void ZVVehicleInventory::setGrpPrice(Text v) {
    grpPrice_ = std::move(v);
    // Only a listing whose type text is exactly "NEW" at this moment gets the parsed price; the
    // others get 0, not null.
    grp_ = inventoryType_ == "NEW" ? serviceNumber(grpPrice_) : std::optional<double>(0);
}

void ZVVehicleInventory::setGuaranteedPrice(Text v) {
    guaranteedPrice_ = std::move(v);
    guaranteed_ = serviceNumber(guaranteedPrice_);
}

void ZVVehicleInventory::setGuaranteedPriceExpirationDate(Text v) {
    guaranteedPriceExpirationDate_ = std::move(v);
    guaranteedPriceExpiration_ = guaranteedPriceExpirationDate_ ? serviceDay(*guaranteedPriceExpirationDate_) : std::nullopt;
}

void ZVVehicleInventory::setPhotoList(std::optional<os::Array> v) {
    photoList_ = std::move(v);
    // A null list leaves the photos already held as they are.
    if (photoList_) {
        os::Value list(*photoList_);
        ZVVehicleMediaAssembler::sharedInstance()->updatePhotoListWithMediaList(photos, &list);
    }
    // The listing must have a media list by now, since the next line links it back to this listing
    // even when no photos were given.
    if (!photos) photos = ZVVehicleMediaList::vehicleMediaList();
    photos->setParentInventory(self<ZVVehicleInventory>());
}

namespace {
// The Gregorian day number of a moment in the device's time zone.
long long localDay(os::Date date) {
    os::TimeZone zone;
    // Rounding down, not toward zero, keeps moments before 1970 on the right day. Five hours
    // behind GMT, 7200 seconds becomes -10800, which is day -1, the last day of 1969.
    return static_cast<long long>(std::floor((date.secondsSince1970 + zone.secondsFromGMT(date)) / 86400.0));
}
}  // namespace

bool ZVVehicleInventory::isPriceGuaranteed() const {
    // The price is cut to whole units, so anything below 1 counts as no guarantee, as does a
    // missing expiry.
    if (!guaranteed_ || static_cast<long long>(*guaranteed_) <= 0 || !guaranteedPriceExpiration_) return false;
    // Days are compared, not moments, because the expiry is stored as midnight at the start of its
    // day; the guarantee thus holds through that whole day.
    return localDay(*guaranteedPriceExpiration_) >= localDay(os::Date{os::Clock::now()});
}

// May be null for either kind when the service sent no readable price.
std::optional<double> ZVVehicleInventory::actualPrice() const { return isNew() ? msrp_ : usedPrice_; }

// A guaranteed price is unlocked either by a lead already held for this VIN or by the seller being
// the dealer nearest to the user. The guarantee comes first, so without it neither service is
// asked.
bool ZVVehicleInventory::isDealAnchorUnlocked() const {
    if (!isPriceGuaranteed()) return false;
    // The guarantee test already holds the expiry's day to today or later.
    if (vin) {
        if (auto leads = zvService<ZVLeadLookup>(); leads && leads->hasLeadForVin(*vin)) return true;
    }
    auto location = ZVLocationService::sharedInstance()->userLocation();
    auto nearest = location ? location->nearestDealer() : nullptr;
    auto seller = dealer();
    // The check that the seller has an id keeps two dealers without one from counting as the same.
    return seller && nearest && seller->dealerId() && seller->dealerId() == nearest->dealerId();
}

long ZVVehicleInventory::daysLeftInMonth() {
    os::Calendar calendar;
    os::Date now{os::Clock::now()};
    // Today is counted: the 17th of a 30-day month gives 30 - 17 + 1 = 14, and the last day gives
    // 1.
    return calendar.daysInMonth(now) - calendar.components(now).day.value_or(1) + 1;
}

std::string ZVVehicleInventory::guaranteedPriceExpirationDaysFromNow() const {
    // The text follows the calendar month, so it is the same for every listing on a given day; the
    // stored expiry plays no part in it.
    long d = daysLeftInMonth();
    if (d >= 14) return "available for 14 more days.";
    if (d >= 3) return "available for " + std::to_string(d) + " more days.";
    if (d == 2) return "Expires Tomorrow!";
    if (d == 1) return "Expires Today!";
    return "N/A";
}

std::string ZVVehicleInventory::guaranteedPriceOfferExpriationMessage() const {
    long d = daysLeftInMonth();
    if (d >= 2) return "Offer expires in " + std::to_string(d) + " days.";
    if (d == 1) return "Offer expires in 1 day.";
    return "Offer expires today.";
}

std::string ZVVehicleInventory::guaranteedPriceExpirationDaysFromNowShortMessage() const {
    long d = daysLeftInMonth();
    if (d > 1) return std::to_string(d) + " days left";
    if (d == 1) return "1 day left";
    return "Expires Today!";
}

namespace {
os::Date offerEnd() {
    long d = ZVVehicleInventory::daysLeftInMonth();
    return os::Calendar().dateByAddingDays(os::Date{os::Clock::now()}, static_cast<int>(d >= 14 ? d + 14 : d));
}
}  // namespace

std::optional<std::string> ZVVehicleInventory::guaranteedPriceExpirationToDisplay() const {
    return ZCTextUtil::formatDateAsMonthDayYear(offerEnd());
}

std::optional<std::string> ZVVehicleInventory::guaranteedPriceExpirationToSend() const {
    return ZCTextUtil::formatDateAsYearMonthDay(offerEnd());
}

bool ZVVehicleInventory::hasPhotos() const { return photos && photos->totalCount() > 0; }

os::Dictionary ZVVehicleInventory::toTrackingParams() const {
    os::Dictionary params;
    auto put = [&params](const char* key, const Text& value) {
        if (value) params.set(key, os::Value(*value));
    };
    put("inv_id", inventoryId);
    auto seller = dealer();
    if (seller) {
        auto dealerParams = seller->toTrackingParams();
        for (const auto& key : dealerParams.keys()) params.set(key, dealerParams.get(key));
    }
    put("make", make);
    put("model", model);
    put("year", year);
    put("submodel", submodel);
    put("model_link_code", modelLinkCode);
    if (submodelId) params.set("submodel_id", os::Value(*submodelId));
    // Certified listings are reported as "used", and like used ones they take the dealer's used id
    // below.
    params.set("publicationState", os::Value(type_ == 0 ? "new" : "used"));
    if (seller) {
        const auto& id = type_ == 0 ? seller->dealerId() : seller->usedDealerId();
        if (id) params.set("f_id", os::Value(id->text()));
    }
    return params;
}

// Null without an engine size. Size "4", valve gear "dohc", transmission "AUTOMATIC" and front
// wheel drive give "4 Cylinder, Dohc, Automatic, FWD"; a size of "0" drops only the cylinder part.
std::optional<std::string> ZVVehicleInventory::getDrivetrainInfo() const {
    if (!engineSize) return std::nullopt;
    std::string line = *engineSize == "0" ? "" : *engineSize + " Cylinder, ";
    if (engineValvegear && *engineValvegear != "N/A") line += capitalisedWords(*engineValvegear) + ", ";
    std::string gearbox = capitalisedWords(transmission.value_or(""));
    if (!gearbox.empty()) line += gearbox + ", ";
    line += driveAbbreviation(driveTrain);
    // Without a drive the line ends at the last part, not at its separator.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, ", ") == 0) line.resize(line.size() - 2);
    return line;
}

std::string ZVVehicleInventory::mapDrivetrainInfoToReadableString() const {
    std::string text = "N/A";
    if (styleName_) {
        std::vector<std::string> pieces;
        std::string current;
        for (char c : *styleName_) {
            if (c == '(' || c == ')') {
                pieces.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        pieces.push_back(current);
        // Two or more pieces mean the name has a parenthesis, and the second piece is the text
        // right after the first one: "LX (2.0L 6A)" gives "2.0L 6A".
        if (pieces.size() >= 2) text = pieces[1];
    }
    static const auto gears = os::RegularExpression::create("\\b (\\d)(A|M)");
    auto matches = gears->matches(text);
    // Only the last gear code is rewritten. The match includes the space before it, so the
    // replacement starts with one as well: "2.0L 6A" becomes "2.0L 6-speed Automatic".
    if (!matches.empty()) {
        const auto& last = matches.back();
        auto piece = [&text](os::Range r) { return os::text::substring(text, r).value_or(""); };
        std::string kind = piece(last.rangeAtIndex(2)) == "A" ? "Automatic" : "Manual";
        text = os::text::replacingRange(text, last.range(), " " + piece(last.rangeAtIndex(1)) + "-speed " + kind)
                   .value_or(text);
    }
    std::string drive = driveAbbreviation(driveTrain);
    if (!drive.empty()) text += " " + drive;
    return text;
}

// Two objects are the same listing when their VINs match, whatever their other fields say. A
// listing without a VIN equals only itself.
bool ZVVehicleInventory::isEqual(const os::Object& other) const {
    if (this == &other) return true;
    auto listing = dynamic_cast<const ZVVehicleInventory*>(&other);
    return listing && vin && listing->vin && *vin == *listing->vin;
}

// Must stay in line with isEqual: equal VINs have to give equal hashes. Changing the VIN while the
// listing is in a hashed container would make it unfindable there.
std::size_t ZVVehicleInventory::hash() const { return vin ? std::hash<std::string>()(*vin) : os::Object::hash(); }

std::string ZVVehicleInventory::description() const {
    auto field = [](const Text& v) { return v ? *v : std::string("(null)"); };
    return field(make) + " " + field(model) + " " + field(year) + " " + field(submodel) + " " + field(trim) +
           " Stock: " + field(stockNumber);
}
