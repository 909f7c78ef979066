#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/src/Answer.h"
#include "backend/src/DataStore.h"
#include "backend/src/Router.h"
#include "backend/src/ServerState.h"

namespace backend {

struct RouteContext {
    std::shared_ptr<const DataStore> data;
    ServerState& state;
};

// Installs every endpoint, one area at a time.
class Routes {
public:
    static void install(Router& router, const RouteContext& context);

    // Areas (one source file each).
    static void installCatalogue(Router& router, const RouteContext& context);
    static void installMedia(Router& router, const RouteContext& context);
    static void installRegions(Router& router, const RouteContext& context);
    static void installInventory(Router& router, const RouteContext& context);
    static void installDealers(Router& router, const RouteContext& context);
    static void installAccounts(Router& router, const RouteContext& context);
    static void installShell(Router& router, const RouteContext& context);
    static void installLeads(Router& router, const RouteContext& context);
    static void installFinder(Router& router, const RouteContext& context);
    static void installGroupedInventory(Router& router, const RouteContext& context);
    static void installReviews(Router& router, const RouteContext& context);
    static void installPricing(Router& router, const RouteContext& context);
    static void installTabletDetail(Router& router, const RouteContext& context);

    // Shared helpers.
    static Answer json(const Json& value, int status = 200);
    static std::optional<long long> integer(const std::string& text);
    static std::optional<double> number(const std::string& text);
    // "NEW" 0, "USED" 1, "CPO" 2; nullopt for anything else.
    static std::optional<int> publicationState(const std::string& ps);
    // The indices [begin, end) of one page of `count` results, from the page-size and page-number
    // parameters: size 25 when missing or not positive, at most 1000; page 1 when missing, from 1.
    struct PageRange {
        std::size_t begin = 0, end = 0;
    };
    static PageRange pageRange(const Exchange& ex, const std::string& sizeKey, const std::string& numberKey,
                               std::size_t count);
    // Whether a model year is offered in a publication state ("NEW", "USED", "CPO").
    static bool yearOffers(const Json& year, const std::string& state);
    // A style in the finder's shape (common keys) offered in the given publication state.
    static Json finderStyle(const DataStore& data, const StyleRef& ref, const std::string& state);
    // The tablet's lines of a style ("performance", "specs") and its editor's "pros" and "cons",
    // the same in the finder's reply and in the style's detail.
    static void addTabletSummary(const DataStore& data, const StyleRef& ref, Json& out);
    // The features of a style ({"colorsMap", "featuresMap"}), as the features endpoint gives them.
    static Json styleFeatures(const DataStore& data, const StyleRef& ref);
    // A page of owner reviews in the shared phone/tablet shape; submodel may be null (all).
    static Json ownerReviewPage(const DataStore& data, const Json& make, const Json& model, const Json& year,
                                const Json* submodel, long long number, long long size, const std::string& sort);
    // The editorial texts and grade of a model year ({} when there is none).
    static Json editorialFor(const DataStore& data, const Json& make, const Json& model, const Json& year);
    // A listing as the inventory replies give it: the stored fields and its dealer's fields.
    static Json listingReply(const DataStore& data, const Json& listing);
    // Drops from a reply the keys its record lists under "replyOmits" (fixture cases of
    // replies without a field the record itself still holds for searching), and that list.
    static void omitReplyKeys(Json& out, const Json& record);
};

}  // namespace backend
