// Prices, options and the configurator, incentives, ownership cost, sales tax and finance rates.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "backend/src/routes/Routes.h"

namespace backend {

namespace {

// Rounds to the nearest multiple of step, with halves going away from zero. For example, 19110
// with step 25 is 764.4 steps, so it becomes 764 * 25 = 19100. The step must not be zero.
long long roundTo(double v, int step) { return static_cast<long long>(std::llround(v / step) * step); }

// Text that is not an integer and an id that no style has both end as nullopt, so handlers need
// only one check before answering 404.
std::optional<StyleRef> styleFrom(const DataStore& data, const std::string& text) {
    auto id = Routes::integer(text);
    return id ? data.styleById(*id) : std::nullopt;
}

// The options offered on a style: those of its feature set.
std::vector<const Json*> optionsFor(const DataStore& data, const Json& style) {
    // The pointers lead into the config's own options array rather than to copies, so they are
    // usable only while that array stays in place.
    std::vector<const Json*> out;
    auto all = data.config().find("options");
    // A config without an options array simply means that no style has options.
    if (all == data.config().end() || !all->is_array()) return out;
    for (const Json& o : *all) {
        for (const Json& set : o.value("sets", Json::array())) {
            if (set == style.value("featureSet", "")) out.push_back(&o);
        }
    }
    return out;
}

// An exterior colour of a white or red family costs extra; the others and interiors are free.
bool premiumColour(const Json& colour) {
    return colour.value("generic", "") == "White" || colour.value("generic", "") == "Red";
}

// The model's colours as configurator entries, each marked with its kind ("Exterior", "Interior").
std::vector<Json> colourEntries(const Json& model) {
    // Entries carry the same price and rule fields as the configured options, so the configurator
    // can search and price both through one list. The kind field is what lets it treat colours as
    // alternatives to each other.
    std::vector<Json> out;
    const Json palette = model.value("colors", Json::object());
    for (const char* kind : {"Exterior", "Interior"}) {
        const bool exterior = std::string(kind) == "Exterior";
        for (const Json& c : palette.value(kind, Json::array())) {
            // Only exterior colours are tested, so a red interior stays free while a red exterior
            // adds 395 to the MSRP and 355 to the invoice.
            const bool premium = exterior && premiumColour(c);
            out.push_back({{"id", c["id"]},
                           {"kind", kind},
                           {"msrp", premium ? 395 : 0},
                           {"invoice", premium ? 355 : 0},
                           {"requires", Json::array()},
                           {"excludes", Json::array()},
                           {"includes", Json::array()}});
        }
    }
    return out;
}

// Returns the first match, or null when the id is not in the list. Callers differ in what null
// means: totals and the pricing loop of the configurator skip the id, while a newly selected
// option that is not found is answered with 400.
const Json* optionById(const std::vector<const Json*>& options, const std::string& id) {
    for (const Json* o : options) {
        if ((*o)["id"] == id) return o;
    }
    return nullptr;
}

// Whole amounts, already rounded. A zero means there is no such value, as with certified on a
// style that has no positive cpo figure.
struct UsedValues {
    long long retail = 0, privateParty = 0, tradeIn = 0, certified = 0;
};

// Adjusts the style's base retail value for mileage, then for condition, and derives the other
// three values from the result. With a base of 20000, age 2, 30000 miles and CLEAN, 24000 miles
// are expected, the factor is 0.988 and the retail 19760. That rounds to 19750 retail, 17775
// private party, 15800 trade-in and, if the style has a cpo figure, 20945 certified.
UsedValues usedValues(const Json& style, double mileage, const std::string& condition, int age) {
    double retail = style.value("usedGrpRetail", 0.0);
    // An age of zero or less counts as one year, so the newest cars are still allowed 12000 miles.
    double expected = 12000.0 * std::max(age, 1);
    // Each 10000 miles above the expected figure takes off 2 percent, and each 10000 below adds as
    // much. The clamp stops the loss at 40 percent, reached 200000 miles over, and the gain at 15
    // percent, reached 75000 miles under.
    retail *= std::clamp(1.0 - (mileage - expected) / 10000.0 * 0.02, 0.6, 1.15);
    static const std::pair<const char*, double> conditions[] = {
        {"OUTSTANDING", 1.05}, {"CLEAN", 1.0}, {"AVERAGE", 0.93}, {"ROUGH", 0.82}, {"DAMAGED", 0.65}};
    // The comparison is exact, and a condition that is not in the table leaves the value as it is,
    // the same as CLEAN.
    for (const auto& [name, factor] : conditions) {
        if (condition == name) retail *= factor;
    }
    UsedValues v;
    // The values below are all taken from the unrounded retail, so the rounding of one does not
    // carry over into another.
    v.retail = roundTo(retail, 25);
    v.privateParty = roundTo(retail * 0.9, 25);
    v.tradeIn = roundTo(retail * 0.8, 25);
    // The cpo figure only decides whether a certified value exists; the amount itself comes from
    // the adjusted retail.
    v.certified = style.value("cpo", 0LL) > 0 ? roundTo(retail * 1.06, 5) : 0;
    return v;
}

// Parts that cannot be read keep their starting zero, so "12,34" gives R 12, G 34 and B 0.
Json rgbChips(const std::string& rgb) {
    Json chips = Json::object();
    int parts[3] = {0, 0, 0};
    std::sscanf(rgb.c_str(), "%d,%d,%d", &parts[0], &parts[1], &parts[2]);
    const char* names[] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) chips[std::string("PRIMARY_") + names[i] + "_CODE"] = {{"value", parts[i]}};
    return chips;
}

// The grp is 95.5 percent of the MSRP to the nearest 5, and the rating is the remainder of the
// MSRP by 3, so 0 to 2. An MSRP of 25000 gives a grp of 23875 and a rating of 1.
Json newPrice(const Json& style) {
    long long msrp = style.value("msrp", 0LL);
    return {{"baseMSRP", msrp},
            {"baseInvoice", style.value("invoice", 0LL)},
            {"grp", roundTo(msrp * 0.955, 5)},
            {"deliveryCharges", style.value("destination", 0LL)},
            {"grpRecommendedRating", msrp % 3}};
}

// Counts from the fixed year 2016 and not from the clock, so a style keeps its values from day to
// day. A 2013 model is 3 years old; a 2017 model gives -1, which usedValues raises to 1.
int ageOf(const StyleRef& ref) { return 2016 - (*ref.year)["year"].get<int>(); }

// Adds the options named in the request to the style's new prices and, at a lower worth, to its
// used values. The used flag only chooses which of the two goes under "grp"; the other fields are
// filled either way.
Json totals(const DataStore& data, const StyleRef& ref, const Exchange& ex, bool used) {
    const Json& style = *ref.style;
    auto options = optionsFor(data, style);
    long long msrp = style.value("msrp", 0LL), invoice = style.value("invoice", 0LL);
    long long extra = 0;
    for (const std::string& id : ex.request.paramValues("optionid")) {
        // Ids that are not offered on this style are ignored rather than refused.
        if (const Json* o = optionById(options, id)) {
            msrp += (*o)["msrp"].get<long long>();
            invoice += (*o)["invoice"].get<long long>();
            // On a used car an option is worth half its MSRP, in whole numbers: 395 counts as 197.
            extra += (*o)["msrp"].get<long long>() / 2;
        }
    }
    // A mileage that does not parse as a number falls back to the same 30000 as a missing one.
    double mileage = Routes::number(ex.param("mileage", "30000")).value_or(30000);
    UsedValues u = usedValues(style, mileage, ex.param("condition", "CLEAN"), ageOf(ref));
    // Private party and trade-in take 9/10 and 8/10 of the option worth, the same shares
    // usedValues takes of the retail, so an extra of 500 adds 450 and 400. A used value of zero
    // stays zero, so that options alone never look like the price of a car.
    Json total = {{"baseMSRP", msrp},
                  {"baseInvoice", invoice},
                  {"deliveryCharges", style.value("destination", 0LL)},
                  {"grp", used ? u.retail + extra : roundTo(msrp * 0.955, 5)},
                  {"usedGrpRetail", u.retail ? u.retail + extra : 0},
                  {"usedPrivateParty", u.privateParty ? u.privateParty + extra * 9 / 10 : 0},
                  {"usedTradeIn", u.tradeIn ? u.tradeIn + extra * 8 / 10 : 0}};
    // The certified price stands outside the totals and does not include the options.
    return {{"grp", {{"totalWithOptions", total}, {"certifiedUsedPrice", u.certified}}}};
}

}  // namespace

void Routes::installPricing(Router& router, const RouteContext& context) {
    // Handlers capture their own copy of this, because they run after this function has returned.
    auto data = context.data;

    router.add("GET", "/mobilerest/api/vehicle/styleconfig/{styleId}", [data](const Exchange& ex) {
        auto ref = styleFrom(*data, ex.capture("styleId"));
        if (!ref) return Answer::error(404, "no such style");
        const Json& style = *ref->style;
        // Colours and options share one map keyed by id, so ids must differ across the three
        // groups; on a clash the later write replaces the earlier one.
        Json features = Json::object();
        const Json palette = ref->model->value("colors", Json::object());
        for (const Json& c : palette.value("Exterior", Json::array())) {
            // The 395 and 355 below also stand in colourEntries. Change both places together, or
            // this page and the configurator will quote different colour prices.
            bool premium = premiumColour(c);
            features[c["id"].get<std::string>()] = {
                {"id", c["id"]},
                {"equipmentClass", "COLOR"},
                {"attributeGroups",
                 {{"MAIN", {{"attributes", {{"NAME", {{"value", c["title"]}}}}}}},
                  {"COLOR_TYPE", {{"attributes", {{"COLOR_TYPE", {{"value", "EXTERIOR"}}}}}}},
                  {"COLOR_CHIPS", {{"attributes", rgbChips(c["primaryRgbValue"])}}}}},
                {"price", {{"baseMSRP", premium ? 395 : 0}, {"baseInvoice", premium ? 355 : 0}}}};
        }
        for (const Json& c : palette.value("Interior", Json::array())) {
            // An interior title carries both colour and material. "Charcoal Leather" gives the
            // fabric LEATHER and, with its last word cut off, the name "Charcoal". A title with no
            // space is kept whole, and one without "Leather" counts as CLOTH.
            std::string title = c["title"];
            std::string fabric = title.find("Leather") != std::string::npos ? "LEATHER" : "CLOTH";
            features[c["id"].get<std::string>()] = {
                {"id", c["id"]},
                {"equipmentClass", "COLOR"},
                {"attributeGroups",
                 {{"MAIN", {{"attributes", {{"NAME", {{"value", title.substr(0, title.rfind(' '))}}}}}}},
                  {"COLOR_TYPE", {{"attributes", {{"COLOR_TYPE", {{"value", "INTERIOR"}}}}}}},
                  {"FABRIC_TYPE", {{"attributes", {{"FABRIC_TYPE_1", {{"value", fabric}}}}}}},
                  {"COLOR_CHIPS", {{"attributes", rgbChips(c["primaryRgbValue"])}}}}},
                {"price", {{"baseMSRP", 0}, {"baseInvoice", 0}}}};
        }
        for (const Json* o : optionsFor(*data, style)) {
            features[(*o)["id"].get<std::string>()] = {
                {"id", (*o)["id"]},
                {"equipmentClass", "OTHER"},
                {"attributeGroups",
                 {{"MAIN", {{"attributes", {{"NAME", {{"value", (*o)["name"]}}}}}}},
                  {"OPTION_INFO",
                   {{"attributes",
                     {{"OPTION_DESCRIPTION", {{"value", (*o)["description"]}}},
                      {"OPTION_CATEGORY", {{"value", (*o)["category"]}}}}}}}}},
                {"price", {{"baseMSRP", (*o)["msrp"]}, {"baseInvoice", (*o)["invoice"]}}}};
        }
        return json({{ex.capture("styleId"), {{"price", newPrice(style)}, {"featuresMap", features}}}});
    });

    router.add("GET", "/mobilerest/mobile-rest-usedappraisal/styleconfig/{styleId}/{zip}", [data](const Exchange& ex) {
        auto ref = styleFrom(*data, ex.capture("styleId"));
        if (!ref) return Answer::error(404, "no such style");
        const Json& style = *ref->style;
        bool certified = lowerCase(ex.param("ps")) == "cpo";
        // The mileage passed is exactly what usedValues expects for this age and CLEAN has a
        // factor of 1, so the reply shows the style's base values, changed only by rounding.
        UsedValues u = usedValues(style, 12000.0 * std::max(ageOf(*ref), 1), "CLEAN", ageOf(*ref));
        Json reply = {{ex.capture("styleId"),
                       {{"price",
                         {{"usedGrpRetail", u.retail},
                          {"usedPrivateParty", u.privateParty},
                          {"usedTradeIn", u.tradeIn},
                          {"certifiedUsedPrice", u.certified}}}}}};
        // A request for certified cars gets the benefits list in place of the colour and option
        // choices. The four prices are the same in both cases.
        if (certified) {
            reply["cpoBenefits"] = data->config().value("cpoBenefits", Json::array());
        } else {
            Json colors = Json::array(), options = Json::array();
            const Json palette = ref->model->value("colors", Json::object());
            for (const Json& c : palette.value("Exterior", Json::array())) {
                colors.push_back({{"value", c["id"]}, {"displayName", c["title"]}, {"rgbValue", c["primaryRgbValue"]}});
            }
            // Options are offered at half their MSRP, the same worth totals gives them, so the
            // listed price agrees with the recalculated one.
            for (const Json* o : optionsFor(*data, style)) {
                options.push_back({{"id", (*o)["id"]},
                                   {"name", (*o)["name"]},
                                   {"price", {{"usedGrpRetail", (*o)["msrp"].get<long long>() / 2}}}});
            }
            reply["colors"] = colors;
            reply["options"] = options;
        }
        return json(reply);
    });

    // Builds the handler for both services, which differ only in the captured flag. A missing zip
    // is refused before the style is looked up, but its value plays no part in the figures.
    auto grp = [data](bool used) {
        return [data, used](const Exchange& ex) {
            if (ex.param("zip").empty()) return Answer::error(400, "zip is required");
            auto ref = styleFrom(*data, ex.param("styleid"));
            if (!ref) return Answer::error(404, "no such style");
            return json(totals(*data, *ref, ex, used));
        };
    };
    router.add("GET", "/api/grp/grpservice/calculatenewgrp", grp(false));
    router.add("GET", "/api/grp/grpservice/calculateusedgrp", grp(true));

    router.add("GET", "/api/grp/grpservice/findcertifiedpriceforstyle", [data](const Exchange& ex) {
        auto ref = styleFrom(*data, ex.param("styleid"));
        if (!ref) return Answer::error(404, "no such style");
        double mileage = number(ex.param("mileage", "30000")).value_or(30000);
        UsedValues u = usedValues(*ref->style, mileage, ex.param("condition", "CLEAN"), ageOf(*ref));
        // The body is the bare number as text, not JSON; "0" means the style has no certified
        // value.
        return Answer::text(std::to_string(u.certified));
    });

    router.add("GET", "/api/inventory-pricing/v1/style/{styleId}/estimatedPrice", [data](const Exchange& ex) {
        auto ref = styleFrom(*data, ex.capture("styleId"));
        if (!ref) return Answer::error(404, "no such style");
        // An unknown ZIP gets an empty object instead of an error, while an unknown style is a
        // 404.
        if (!data->zip(ex.param("zip"))) return json(Json::object());
        const Json& style = *ref->style;
        // The sticker includes the destination charge, but the estimate is 94 percent of the MSRP
        // alone, to the nearest 50. With an MSRP of 30000 and a destination charge of 900, the
        // estimate is 28200 and the savings 2700.
        long long sticker = style.value("msrp", 0LL) + style.value("destination", 0LL);
        long long estimate = roundTo(style.value("msrp", 0LL) * 0.94, 50);
        return json({{"estimatedPrice", estimate}, {"estimatedSavings", sticker - estimate}});
    });

    // Keeps no state between calls: the request brings the current choice in optionid plus one
    // change, and the reply tells which further options come and go with it and what the whole now
    // costs.
    router.add("GET", "/api/configurator/withOptions", [data](const Exchange& ex) {
        auto ref = styleFrom(*data, ex.param("styleid"));
        if (!ref) return Answer::error(404, "no such style");
        auto options = optionsFor(*data, *ref->style);
        // The colours are chosen here too, one exterior and one interior at a time.
        const std::vector<Json> colours = colourEntries(*ref->model);
        // These pointers lead into the colours vector, so it must not grow or go away while
        // options is in use.
        for (const Json& c : colours) options.push_back(&c);
        // A set counts a repeated id once, and lets the insert and erase results below tell
        // whether anything really changed.
        std::set<std::string> chosen;
        for (const std::string& id : ex.request.paramValues("optionid")) chosen.insert(id);
        std::string selected = ex.param("selected"), deselected = ex.param("deselected");
        Json reply = Json::object();
        Json additions = Json::array(), removals = Json::array();
        if (!selected.empty()) {
            const Json* o = optionById(options, selected);
            if (!o) return Answer::error(400, "option not offered: " + selected);
            chosen.insert(selected);
            reply["selectedOption"] = selected;
            for (const Json& r : (*o)["requires"]) {
                // Only requirements that were not already chosen are reported as additions, so the
                // client is not told to add what it has. The same holds for removals: an excluded
                // option is reported only if it was chosen.
                if (chosen.insert(r.get<std::string>()).second) additions.push_back(r);
            }
            for (const Json& x : (*o)["excludes"]) {
                if (chosen.erase(x.get<std::string>())) removals.push_back(x);
            }
            // Colours carry a kind, and choosing one drops the others of that kind. Picking a red
            // exterior removes a white exterior but leaves the interior alone.
            if (o->contains("kind")) {
                for (const Json& c : colours) {
                    if (c["kind"] == (*o)["kind"] && c["id"] != selected && chosen.erase(c["id"].get<std::string>()))
                        removals.push_back(c["id"]);
                }
            }
        }
        // This runs after the selection, so an id sent as both selected and deselected ends up
        // out. Unlike a selected id, one that is not offered is not refused here.
        if (!deselected.empty()) {
            chosen.erase(deselected);
            reply["deselectedOption"] = deselected;
            for (const Json* o : options) {  // options that need the removed one go too
                for (const Json& r : (*o)["requires"]) {
                    // The erase is both the change and the test, so an option that was not chosen,
                    // or has just been removed, is not reported.
                    if (r == deselected && chosen.erase((*o)["id"].get<std::string>())) removals.push_back((*o)["id"]);
                }
            }
        }
        Json included = Json::array(), excluded = Json::array();
        // The price is built up again from the style and the final choice instead of being
        // adjusted by the change, so it depends on nothing but what is chosen now.
        long long msrp = ref->style->value("msrp", 0LL), invoice = ref->style->value("invoice", 0LL);
        for (const std::string& id : chosen) {
            const Json* o = optionById(options, id);
            // Ids from the request that this style does not offer may still be in the set; they
            // add nothing to the price.
            if (!o) continue;
            msrp += (*o)["msrp"].get<long long>();
            invoice += (*o)["invoice"].get<long long>();
            for (const Json& i : (*o)["includes"]) included.push_back(i);
            for (const Json& x : (*o)["excludes"]) excluded.push_back(x);
        }
        reply["furtherAdditions"] = additions;
        reply["furtherRemovals"] = removals;
        reply["includedItems"] = included;
        reply["excludedItems"] = excluded;
        // The grp is taken from the MSRP with options: 30000 plus a 395 colour gives 30395 and a
        // grp of 29025.
        reply["grp"] = {{"totalWithOptions", {{"baseMSRP", msrp}, {"baseInvoice", invoice}, {"grp", roundTo(msrp * 0.955, 5)}}}};
        return json(reply);
    });

    router.add("GET", "/mobilerest/mobile-rest-incentives/{styleId}/{zip}", [data](const Exchange& ex) {
        auto ref = styleFrom(*data, ex.capture("styleId"));
        if (!ref) return Answer::error(404, "no such style");
        // An unknown ZIP or a model year without new offers has no incentives, which is an empty
        // list and not an error.
        if (!data->zip(ex.capture("zip")) || !Routes::yearOffers(*ref->year, "NEW")) return json({{"incentives", Json::array()}});
        // The offers vary with remainders of the style id, so a style gets the same ones on each
        // call. Id 101234 gives ids starting "INC-1234-", an end 90 days ahead, 1000 customer
        // cash, an APR of 2.9, no lease cash and a loyalty offer.
        long long id = (*ref->style)["styleId"];
        long long msrp = ref->style->value("msrp", 0LL);
        // Offers run from six weeks before the server's today to one to three months after it, so
        // the market is live whatever the clock says (the server fills in the days).
        std::string start = "${TODAY-42}";
        std::string end = "${TODAY+" + std::to_string(30 + (id % 5) * 15) + "}";
        // Holds the fields the offers have in common; the caller adds those of its type. The
        // suffix must differ between offers, as it is what keeps their ids apart within a reply.
        auto incentive = [&](const std::string& suffix, const std::string& type, const std::string& name) {
            return Json{{"id", "INC-" + std::to_string(id % 100000) + "-" + suffix},
                        {"type", type},
                        {"name", name},
                        {"sourceType", "MANUFACTURER"},
                        {"startDate", start},
                        {"endDate", end},
                        {"restrictions", "<p>Must take retail delivery from dealer stock.</p>"},
                        {"comments", "<p>Not compatible with some other offers.</p>"}};
        };
        Json cash = incentive("1", "CASH", "Customer Cash");
        cash["rebateAmount"] = 500 + (id % 4) * 250;
        Json bonus = incentive("2", "CASH", "Bonus Cash");
        // Both cash offers have the type CASH, so this field is what marks the bonus.
        bonus["contentType"] = "CUSTOMER_BONUS_CASH";
        bonus["rebateAmount"] = 500;
        Json apr = incentive("3", "APR", "Special APR");
        apr["apr"] = 0.9 + (id % 3);
        apr["termMonths"] = 60;
        apr["creditRatingTier"] = "Tier 1";
        Json lease = incentive("4", "LEASE", "Lease Offer");
        // For an MSRP of 30000 this is 315 a month, and the purchase option below is 17400.
        lease["monthlyPayment"] = roundTo(msrp * 0.0105, 1);
        lease["downPayment"] = 2399;
        lease["termMonths"] = 36;
        lease["annualMileage"] = 12000;
        lease["securityDeposit"] = 0;
        // The same share is used as 0.58 for the purchase option amount below; change the two
        // together.
        lease["leaseResidualPercentage"] = 58;
        lease["leaseAcquisitionFee"] = 595;
        lease["excessMileagePenalty"] = 0.15;
        lease["leasePurchaseOptionAmount"] = roundTo(msrp * 0.58, 1);
        // Wraps a list of offers in a category with a single subcategory, the nesting the reply
        // uses throughout.
        auto group = [](const char* name, Json list) {
            return Json{{"name", name}, {"subcategories", Json::array({{{"incentives", std::move(list)}}})}};
        };
        Json leases = Json::array({lease});
        if (id % 3 == 0) {  // some styles add a lease bonus paid as lease cash
            Json leaseCash = incentive("5", "LEASE", "Lease Cash");
            leaseCash["rebateAmount"] = 1000;
            leaseCash["leaseCashAmount"] = 1000;
            leaseCash["termMonths"] = 36;
            leases.push_back(leaseCash);
        }
        Json groups = Json::array({group("REBATES", Json::array({cash, bonus})), group("FINANCING", Json::array({apr})),
                                   group("LEASING", leases)});
        if (id % 2 == 0) {  // an offer outside the usual categories
            Json loyalty = incentive("6", "OTHER", "Owner Loyalty");
            loyalty["userMessaging"] = "<p>Current owners of a qualifying vehicle receive an extra allowance toward "
                                       "purchase or lease of this model.</p>";
            groups.push_back(group("LOYALTY", Json::array({loyalty})));
        }
        return json({{"incentives", groups}});
    });

    router.add("GET", "/mobilerest/mobile-rest-lre/{styleId}/{zip}", [data](const Exchange& ex) {
        auto ref = styleFrom(*data, ex.capture("styleId"));
        if (!ref) return Answer::error(404, "no such style");
        const Json* zip = data->zip(ex.capture("zip"));
        if (!zip) return json(Json::object());
        const Json& style = *ref->style;
        // Whatever is not "new", in any letter case, is costed as used; a missing ps means new.
        bool used = lowerCase(ex.param("ps", "NEW")) != "new";
        // The destination charge belongs to a new car only. A style without a price on the chosen
        // side gets an empty object below, as there is nothing to cost.
        double price = used ? style.value("usedGrpRetail", 0.0) : style.value("msrp", 0.0) + style.value("destination", 0.0);
        if (price <= 0) return json(Json::object());
        // A state without an entry in the table is charged 7 percent.
        double tax = data->config().value("salesTax", Json::object()).value((*zip)["stateCode"].get<std::string>(), 0.07);
        Json depreciation = Json::array(), taxes = Json::array(), insurance = Json::array(), financing = Json::array(),
             fuel = Json::array(), maintenance = Json::array(), repairs = Json::array();
        double value = price, total = 0;
        // Assumes 15000 miles a year, which over five years makes the 75000 that the cost per mile
        // is divided by. The lower bound of 1 avoids a division by zero; without a mileage figure,
        // 25 gives 600 gallons.
        double gallonsPerYear = 15000.0 / std::max(1, style.value("combinedMpg", 25));
        // The order must match row and lists in the loop below, since one index runs through all
        // three.
        static const char* const names[] = {"depreciation", "taxesAndFees", "insurance", "financing",
                                            "fuelCost",     "maintenance",  "repairs"};
        // A style may leave categories out of its cost to own ("lreOmit": names above) and name
        // its own tax credit ("federalTaxCredit").
        std::set<std::string> omitted;
        if (auto it = style.find("lreOmit"); it != style.end() && it->is_array())
            for (const Json& name : *it)
                if (name.is_string()) omitted.insert(name.get<std::string>());
        for (int y = 0; y < 5; ++y) {
            // A new car loses 20 percent in its first year, and otherwise 12 percent of what is
            // left: 30000 loses 6000, then 2880.
            double lost = value * (y == 0 && !used ? 0.2 : 0.12);
            value -= lost;
            // Tax on the price falls in the first year only, with 300 in fees, followed by 120 a
            // year. Financing shrinks by a fifth of its first amount each year: 1200, 960, 720,
            // 480 and 240 on a price of 30000. Repairs on a new car cost nothing for three years
            // and start at 750 in the fourth, while a used one starts at 300.
            double row[] = {lost, y == 0 ? price * tax + 300 : 120, 1400 + price * 0.01, price * 0.04 * (5 - y) / 5,
                            gallonsPerYear * 2.8, 400.0 + y * 250, y < 3 && !used ? 0.0 : 300.0 + y * 150};
            Json* lists[] = {&depreciation, &taxes, &insurance, &financing, &fuel, &maintenance, &repairs};
            for (int k = 0; k < 7; ++k) {
                // An omitted category is left out of the total as well as out of its list.
                if (omitted.count(names[k])) continue;
                lists[k]->push_back(roundTo(row[k], 1));
                // Adds the rounded figure, so the total equals the sum of the yearly amounts
                // shown.
                total += roundTo(row[k], 1);
            }
        }
        // A used car gets no tax credit. A new one gets the style's own figure, or else 2500 from
        // 38 combined mpg upwards.
        Json reply = {{"lre", roundTo(total, 1)},
                      {"totalCashPrice", roundTo(price * (1 + tax), 1)},
                      {"federalTaxCredit", used ? 0 : style.value("federalTaxCredit", style.value("combinedMpg", 0) >= 38 ? 2500 : 0)},
                      {"costPerMile", std::round(total / 75000.0 * 100) / 100},
                      {"depreciation", depreciation},
                      {"taxesAndFees", taxes},
                      {"insurance", insurance},
                      {"financing", financing},
                      {"fuelCost", fuel},
                      {"maintenance", maintenance},
                      {"repairs", repairs}};
        // The lists of omitted categories are empty by now; removing their keys keeps them from
        // reading as costs of nothing.
        for (const auto& name : omitted) reply.erase(name);
        return json(reply);
    });

    router.add("GET", "/calculators/rest/calculator/getcalculatorresults", [data](const Exchange& ex) {
        Json reply = Json::object();
        // The two rates are looked up independently. One that cannot be resolved is left out of
        // the reply, without an error and without affecting the other.
        for (const char* key : {"salesTaxRate", "financeRate"}) {
            std::string value = ex.param(key);
            const std::string prefix = "zipcode:";
            // True unless the value starts with the prefix; what follows it is the ZIP, so
            // "zipcode:10001" looks up "10001".
            if (value.rfind(prefix, 0) != 0) continue;
            const Json* zip = data->zip(value.substr(prefix.size()));
            if (!zip) continue;
            const char* table = std::string(key) == "salesTaxRate" ? "salesTax" : "financeRate";
            const Json rates = data->config().value(table, Json::object());
            auto it = rates.find((*zip)["stateCode"].get<std::string>());
            // There is no default here, unlike the 7 percent of the cost to own: a state missing
            // from the table yields no rate.
            if (it != rates.end()) reply[key] = *it;
        }
        return json(reply);
    });
}

}  // namespace backend
