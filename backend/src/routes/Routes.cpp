/*
 * Registers the endpoint areas on one router and holds the helpers their handlers share: JSON
 * answers, strict parsing of parameters, page arithmetic and the merging of a listing with its
 * dealer. Parsing helpers return nullopt rather than throw, so a handler can fall back to a
 * default, as pageRange does. Nothing here keeps state; the data and the server state arrive
 * through the RouteContext handed to each area.
 */
#include "backend/src/routes/Routes.h"

#include <algorithm>
#include <cstdlib>

namespace backend {

void Routes::install(Router& router, const RouteContext& context) {
    installCatalogue(router, context);
    installMedia(router, context);
    installRegions(router, context);
    installInventory(router, context);
    installDealers(router, context);
    installAccounts(router, context);
    installShell(router, context);
    installLeads(router, context);
    installFinder(router, context);
    installGroupedInventory(router, context);
    installReviews(router, context);
    installPricing(router, context);
    installTabletDetail(router, context);
}

Answer Routes::json(const Json& value, int status) {
    Answer a;
    a.status = status;
    // Bytes that are not valid UTF-8 come out as the replacement character; the default handler
    // would throw while the reply is being built.
    a.body = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return a;
}

std::optional<long long> Routes::integer(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number: "12" gives 12, "12x" gives nullopt.
    if (!end || *end != '\0') return std::nullopt;
    return v;
}

std::optional<double> Routes::number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The comparison of v with itself rejects "nan", which strtod accepts.
    if (!end || *end != '\0' || v != v) return std::nullopt;
    return v;
}

std::optional<int> Routes::publicationState(const std::string& ps) {
    std::string p = lowerCase(ps);
    if (p == "new") return 0;
    if (p == "used") return 1;
    if (p == "cpo") return 2;
    return std::nullopt;
}

Routes::PageRange Routes::pageRange(const Exchange& ex, const std::string& sizeKey, const std::string& numberKey,
                                    std::size_t count) {
    long long size = integer(ex.param(sizeKey)).value_or(25);
    long long page = integer(ex.param(numberKey)).value_or(1);
    // Clamping both before multiplying keeps page * size within 1,000,000,000. With 60 results and
    // size 25, page 3 gives [50, 60) and page 4 the empty [60, 60).
    size = std::clamp<long long>(size <= 0 ? 25 : size, 1, 1000);
    page = std::clamp<long long>(page, 1, 1000000);
    auto total = static_cast<long long>(count);
    return {static_cast<std::size_t>(std::min((page - 1) * size, total)),
            static_cast<std::size_t>(std::min(page * size, total))};
}

bool Routes::yearOffers(const Json& year, const std::string& state) {
    for (const Json& s : year.value("states", Json::array())) {
        if (s == state) return true;
    }
    return false;
}

namespace {

std::string ratingText(double v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

void Routes::omitReplyKeys(Json& out, const Json& record) {
    out.erase("replyOmits");
    auto it = record.find("replyOmits");
    if (it == record.end() || !it->is_array()) return;
    for (const Json& key : *it)
        if (key.is_string()) out.erase(key.get<std::string>());
}

Json Routes::listingReply(const DataStore& data, const Json& listing) {
    Json out = listing;
    out.erase("subModelNiceName");
    omitReplyKeys(out, listing);
    const Json* dealer = data.dealerByLocation(listing.value("dealerLocationId", ""));
    // A listing whose dealer is unknown goes out with its own fields only.
    if (!dealer) return out;
    // The dealer's used-car phone is chosen when the listing's franchise is the dealer's used-car
    // id.
    bool used = listing.value("franchiseId", "") == dealer->value("usedDealerId", "");
    std::string phone = used ? dealer->value("usedPhone", "N/A") : dealer->value("phone", "N/A");
    out["dealerName"] = dealer->value("name", "");
    out["dealerInPDP"] = std::to_string(dealer->value("inPDP", 0));
    out["premierDealer"] = std::to_string(dealer->value("premier", 0));
    out["dealerPhone"] = phone;
    out["dealerAddress"] = dealer->value("address", "");
    out["dealerSaleRating"] = ratingText(dealer->value("salesRating", 0.0));
    out["dealerSalesReviewsCount"] = std::to_string(dealer->value("salesReviewsCount", 0));
    out["dealerLatitude"] = dealer->value("latitude", 0.0);
    out["dealerLongitude"] = dealer->value("longitude", 0.0);
    omitReplyKeys(out, *dealer);
    out.erase("replyOmits");
    // The listing's omissions run a second time because the dealer fields were added after the
    // first pass: a listing that omits "dealerPhone" would otherwise show it.
    omitReplyKeys(out, listing);
    return out;
}

}  // namespace backend
