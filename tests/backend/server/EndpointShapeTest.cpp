// Every endpoint answers with the documented shape: key fields and their JSON types.
#include <vector>

#include "tests/backend/server/BackendTestSupport.h"

namespace backend::test {
namespace {

// The checks are about JSON type and never about value, so "0", "" and "N/A" all satisfy String.
// Number and Integer are separate because a price may arrive with or without decimals, while an id
// or a count must be a whole number. A new enumerator needs its own case in hasKind; without one
// it falls through to the final return and fails every field that uses it.
enum class Kind { String, Number, Integer, Array, Object, Boolean, StringOrNull };

// One expectation about a reply: a place in the JSON and the type that must be found there. It
// says nothing about neighbouring keys, so a reply may carry extra fields without failing, while a
// key that is renamed or dropped does fail.
struct Field {
    // A JSON Pointer, resolved from the root of the reply. "/makemodels/Aurelia/0" steps into the
    // object under makemodels, then into its key Aurelia, then to the first array element. A
    // numeric token is an index on an array but a key on an object, which is how
    // "/200100030/price/grp" reaches a reply keyed by style id. Spaces and "&" are written as they
    // are; a "/" inside a key would have to be written "~1". The struct does not own the text, so
    // it has to be a literal or something else that outlives the table.
    const char* pointer;
    // Applies to the value at the pointer itself and not to what lies below it. An Array or Object
    // expectation therefore passes on [] or {}; to demand content, point at an element such as
    // "/includedItems/0" instead.
    Kind kind;
};

// One request together with what its reply must contain. Both tests walk the same list of these,
// so an added entry is checked for its fields and for its caching header without further code.
struct Shape {
    // Label for failure messages and nothing else. It is not used for lookup, so changing it
    // affects no result, but a distinct label is what tells a reader which request failed.
    const char* name;
    // Path and query string, handed unchanged to the request calls, so characters that need
    // escaping are already escaped here, as in "Sedan%20Hybrid". The ids, makes and zip codes must
    // match data the server under test can answer for: a pointer containing "/0" needs at least
    // one result, and an empty list makes it fail as missing.
    const char* target;
    // Checked in the order written, and the first missing one ends the test. Putting an outer or
    // more basic field ahead of deeper ones makes the reported failure easier to read.
    std::vector<Field> fields;
};

// Maps an expected kind to the matching type query on the JSON value. Nothing is converted: the
// string "5" is not a number, and 1 is not a boolean. The value must already be known to exist,
// since a missing key and an explicit null are different cases that the caller separates
// beforehand.
bool hasKind(const Json& v, Kind kind) {
    switch (kind) {
        case Kind::String: return v.is_string();
        // Accepts whole and fractional numbers alike, so both 25000 and 24999.5 pass. It suits
        // amounts and averages whose decimals depend on the data.
        case Kind::Number: return v.is_number();
        // Looks at how the number was parsed, not at whether it happens to be whole: 2015 passes,
        // but 2015.0 is held as floating point and fails. A server change that starts computing
        // such a field in floating point shows up here.
        case Kind::Integer: return v.is_number_integer();
        case Kind::Array: return v.is_array();
        case Kind::Object: return v.is_object();
        case Kind::Boolean: return v.is_boolean();
        // Null is accepted as a value, but the key still has to be present, because the shape test
        // looks for the pointer before it asks for the kind. For "/smsNumber", both {"smsNumber":
        // null} and {"smsNumber": "555"} pass, while {} fails.
        case Kind::StringOrNull: return v.is_string() || v.is_null();
    }
    // Reached when the kind matches none of the cases above. Answering false turns an unhandled
    // kind into a visible test failure rather than a silent pass.
    return false;
}

// The table that drives both tests. The same key can have different types in different replies:
// year is an Integer under "finder styles" but a String under "grouped by dealer", and dealerInPDP
// is a String under "listings" but an Integer under "dealers". Types must therefore be set per
// endpoint and not made uniform. Indexes other than 0 are deliberate minimum sizes:
// "/depreciation/4" needs at least five entries, and "/incentives/2/..." needs at least three
// groups, with monthlyPayment found in the third and apr in the second.
const std::vector<Shape>& shapes() {
    using K = Kind;
    // Built once, on the first call, and then shared by both tests. It is const because a change
    // made by one test would otherwise leak into the other, whose run order should not matter.
    static const std::vector<Shape> all = {
        {"make tree", "/mobilerest/mobile-rest-vd/getallmakemodelsforyears?fromYear=1990",
         {{"/0/make", K::String}, {"/0/niceName", K::String}, {"/0/models/0/model", K::String},
          {"/0/models/0/niceName", K::String}, {"/0/models/0/pss/0/ps", K::String}, {"/0/models/0/pss/0/y/0", K::Integer}}},
        {"submodels", "/mobilerest/mobile-rest-vd/getsubmodelsformmy?make=aurelia&model=solenne&year=2015&version=2&ps=USED",
         {{"/resultsCount", K::Integer}, {"/subModels/0/subModelId", K::Integer}, {"/subModels/0/subModel", K::String},
          {"/subModels/0/subModelName", K::String}, {"/subModels/0/photos/0", K::String},
          {"/subModels/0/lowestMSRP", K::Number}, {"/subModels/0/usedGrpRetail", K::Number}, {"/subModels/0/cpo", K::Number}}},
        {"vehicle summary", "/mobilerest/mobile-rest-vd/aurelia/solenne/2015/sedan?ps=NEW&submodelName=Sedan",
         {{"/averageRating", K::Number}, {"/modelLinkCode", K::String}, {"/submodelId", K::Integer},
          {"/styles/0/trim", K::String}, {"/styles/0/styleId", K::Integer}, {"/styles/0/name", K::String},
          {"/styles/0/msrp", K::Integer}, {"/styles/0/usedGrpRetail", K::Integer},
          {"/styles/0/selectedPublicationState", K::Integer}, {"/styles/0/cityMpg", K::Integer},
          {"/styles/0/highwayMpg", K::Integer}, {"/styles/0/combinedMpg", K::Integer},
          {"/styles/0/styleNameWithOptions/shortName", K::String}, {"/styles/0/styleNameWithOptions/engines/0", K::String},
          {"/styles/0/styleNameWithOptions/driveTypes/0", K::String},
          {"/styles/0/styleNameWithOptions/transmissions/0", K::String}, {"/styles/0/photoUrl-T", K::String},
          {"/styles/0/photoUrl-ST", K::String}}},
        {"features", "/mobilerest/mobile-rest-styleinfo/200100001/features",
         {{"/colorsMap/Exterior/0/title", K::String}, {"/colorsMap/Exterior/0/primaryRgbValue", K::String},
          {"/colorsMap/Interior/0/title", K::String}, {"/featuresMap/Mechanical/Engine & Performance/0", K::String},
          {"/featuresMap/Safety/Safety & Security/0", K::String}, {"/featuresMap/Mechanical/Fuel/0", K::String}, {"/featuresMap/Warranty", K::Object}}},
        {"media", "/mobilerest/mobile-rest-media/2.0/media/aurelia/quilla/2015/Sedan%20Hybrid?version=2&submodelName=Sedan%20Hybrid",
         {{"/0/id", K::String}, {"/0/captionTranscript", K::String}, {"/0/type", K::String},
          {"/0/shotTypeAbbreviation", K::String}, {"/0/photoSrcs/0", K::String}, {"/0/photoSizes/0", K::String},
          {"/0/source", K::String}, {"/0/authorNames/0", K::String}, {"/0/vdpOrder", K::Integer},
          {"/0/originalWidth", K::Integer}, {"/0/subType", K::String}}},
        {"base facets", "/mobilerest/mobile-rest-model/basefacets",
         {{"/makes/0", K::String}, {"/bodytypes/0", K::String}, {"/features/0", K::String}, {"/price/0", K::String},
          {"/years/0", K::String}, {"/makemodels/Aurelia/0", K::String}}},
        {"finder styles", "/mobilerest/mobile-rest-model/stylesandfacets?make=Aurelia&publicationState=New&facetsOnly=false&",
         {{"/styles/0/make", K::String}, {"/styles/0/makeNiceName", K::String}, {"/styles/0/model", K::String},
          {"/styles/0/modelNiceName", K::String}, {"/styles/0/subModel", K::String},
          {"/styles/0/subModelIdentifier", K::String}, {"/styles/0/publicationState", K::String},
          {"/styles/0/year", K::Integer}, {"/styles/0/minYear", K::Integer}, {"/styles/0/maxYear", K::Integer},
          {"/styles/0/styleId", K::Integer}, {"/styles/0/modelYearId", K::Integer}, {"/styles/0/name", K::String},
          {"/styles/0/photoSrc", K::String}, {"/styles/0/cityMpg", K::Integer}, {"/styles/0/highwayMpg", K::Integer},
          {"/styles/0/msrp", K::Integer}, {"/styles/0/usedGrp", K::Integer}, {"/styles/0/invoice", K::Number},
          {"/styles/0/destination", K::Number}, {"/styles/0/cpoPrice", K::Number}, {"/styles/0/modelLinkCode", K::String},
          {"/styles/0/subModelIds/0", K::Integer}, {"/technologyIconPaths", K::Object}, {"/facet-makes/0", K::String},
          {"/facet-types/0", K::String}, {"/facet-features/0", K::String}, {"/facet-models-by-make/Aurelia/0", K::String}}},
        {"grouped by dealer", "/api/inventory/v1/Aurelia/Tessaro/dealers/newda/list/?zip=62701&range=100&view=mobile&pageNum=1&pageSize=25&groupItemsSize=1&facetCounts=true",
         {{"/totalCount", K::Integer}, {"/groupItemsTotalCount", K::Integer}, {"/vehicleInventoryGroups/0/totalCount", K::Integer},
          {"/vehicleInventoryGroups/0/groupField", K::String}, {"/vehicleInventoryGroups/0/vehicleInventoryItems/0/id", K::String},
          {"/vehicleInventoryGroups/0/vehicleInventoryItems/0/vin", K::String},
          {"/vehicleInventoryGroups/0/vehicleInventoryItems/0/year", K::String},
          {"/vehicleInventoryGroups/0/vehicleInventoryItems/0/price", K::String},
          {"/vehicleInventoryGroups/0/vehicleInventoryItems/0/type", K::String},
          {"/vehicleInventoryGroups/0/vehicleInventoryItems/0/extColor", K::String},
          {"/vehicleInventoryGroups/0/vehicleInventoryItems/0/dealerDistance", K::String},
          {"/vehicleInventoryGroups/0/vehicleInventoryItems/0/franchiseId", K::String},
          {"/vehicleInventoryFacetCounts/trim/0/name", K::String}, {"/vehicleInventoryFacetCounts/trim/0/count", K::Integer},
          {"/vehicleInventoryFacetCounts/feature/0/name", K::String}}},
        {"one dealer's listings", "/api/inventory/v1/Aurelia/Tessaro/dealer/1000101/newda/list/?zip=62701&range=100&pageNum=1&pageSize=25",
         {{"/totalCount", K::Integer}, {"/vehicleInventoryItems/0/id", K::String}}},
        {"used inventory", "/api/inventory/v3/uda/getInventories/?zipcode=62701&range=100&make=Aurelia&model=Solenne&pageNumber=1&pageSize=25&years=2014&sortBy=uda",
         {{"/totalCount", K::Integer}, {"/inventory/0/inventoryId", K::String}, {"/inventory/0/price", K::String},
          {"/inventory/0/largePhotoUrls/0", K::String}, {"/inventory/0/type", K::String}, {"/inventory/0/stockId", K::String},
          {"/inventory/0/usedAnchorInventory", K::String}, {"/inventory/0/dealerDistance", K::String},
          {"/inventory/0/locationId", K::String}, {"/inventory/0/dealerTrackablePhone", K::String},
          {"/inventory/0/dealerRating", K::String}}},
        {"used facet items", "/api/inventory/v3/uda/getInventoryPartialItems/?zipcode=62701&range=100&make=Aurelia&model=Solenne&pageNumber=1&pageSize=500&years=2014",
         {{"/inventoryPartialItemDtoList/0/year", K::String}, {"/inventoryPartialItemDtoList/0/extColor", K::String},
          {"/inventoryPartialItemDtoList/0/options", K::Array}, {"/inventoryPartialItemDtoList/0/price", K::String}}},
        {"editorial review", "/mobilerest/mobile-rest-reviews/aurelia/solenne/2015/sedan/editorial",
         {{"/editorial/pro", K::String}, {"/editorial/con", K::String}, {"/editorial/body", K::String},
          {"/editorial/interior", K::String}, {"/editorial/driving", K::String}, {"/editorial/whatsNew", K::String},
          {"/editorial/powertrain", K::String}, {"/editorial/fvZemvaleSays", K::String}, {"/editorial/safety", K::String},
          {"/editorial/zemvaleSays", K::String}, {"/editorial/introduction", K::String}, {"/editorial/review", K::String},
          {"/crrReviews/reviews", K::Array}}},
        {"grade", "/api/vehicle/v2/grade/aurelia/solenne/2015?submodel=sedan", {{"/grade", K::String}}},
        {"owner reviews", "/mobilerest/mobile-rest-reviews/aurelia/solenne/2015/sedan/crr/0?pageSize=10&sort=DATE",
         {{"/crrReviews/totalConsumerReviewCount", K::Integer}, {"/crrReviews/moreComing", K::Boolean},
          {"/crrReviews/averageCrrRatings/0/overallRating", K::Number}, {"/crrReviews/averageCrrRatings/0/year", K::Integer},
          {"/crrReviews/averageCrrRatings/0/reviewsCount", K::Integer}, {"/crrReviews/reviews/0/reviewId", K::String},
          {"/crrReviews/reviews/0/publicationDate", K::Integer}, {"/crrReviews/reviews/0/styleId", K::Integer},
          {"/crrReviews/reviews/0/author", K::String}, {"/crrReviews/reviews/0/kidsUnderTwelve", K::String},
          {"/crrReviews/reviews/0/milesPerYear", K::String}, {"/crrReviews/reviews/0/drivingTerrain", K::String},
          {"/crrReviews/reviews/0/authorHeight", K::String}, {"/crrReviews/reviews/0/authorAge", K::String},
          {"/crrReviews/reviews/0/authorGender", K::String}, {"/crrReviews/reviews/0/title", K::String},
          {"/crrReviews/reviews/0/body", K::String}, {"/crrReviews/reviews/0/favoriteFeatures", K::String},
          {"/crrReviews/reviews/0/suggestedImprovements", K::String}, {"/crrReviews/reviews/0/dealerRecommended", K::Integer},
          {"/crrReviews/reviews/0/overallRating", K::Number}, {"/crrReviews/reviews/0/styleName", K::String},
          {"/crrReviews/reviews/0/performance", K::Number}, {"/crrReviews/reviews/0/reliability", K::Number}}},
        {"dealer reviews", "/mobilerest/mobile-rest-reviews/drr/IL/71/0?pageSize=25&sort=DATE",
         {{"/drrReviews/totalConsumerReviewCount", K::Integer}, {"/drrReviews/reviews/0/title", K::String},
          {"/drrReviews/reviews/0/overallRating", K::Number}}},
        {"safety", "/mobilerest/mobile-rest-safety/200100001",
         {{"/iihsFrontalOffset", K::String}, {"/iihsSideImpact", K::String}, {"/iihsRoofStrength", K::String},
          {"/iihsRearCrashProtection", K::String}, {"/nhtsaOverall", K::Integer}, {"/nhtsaFrontal", K::String}}},
        {"new style configuration", "/mobilerest/api/vehicle/styleconfig/200100030?fmt=json",
         {{"/200100030/price/baseMSRP", K::Integer}, {"/200100030/price/baseInvoice", K::Integer},
          {"/200100030/price/grp", K::Integer}, {"/200100030/price/deliveryCharges", K::Integer},
          {"/200100030/featuresMap/C-12/id", K::String}, {"/200100030/featuresMap/C-12/equipmentClass", K::String},
          {"/200100030/featuresMap/C-12/attributeGroups/MAIN/attributes/NAME/value", K::String},
          {"/200100030/featuresMap/C-12/attributeGroups/COLOR_TYPE/attributes/COLOR_TYPE/value", K::String},
          {"/200100030/featuresMap/C-12/attributeGroups/COLOR_CHIPS/attributes/PRIMARY_R_CODE/value", K::Integer},
          {"/200100030/featuresMap/OPT-101/attributeGroups/OPTION_INFO/attributes/OPTION_CATEGORY/value", K::String},
          {"/200100030/featuresMap/OPT-101/price/baseMSRP", K::Integer}}},
        {"used style configuration", "/mobilerest/mobile-rest-usedappraisal/styleconfig/200100001/62701?fmt=json",
         {{"/colors/0/value", K::String}, {"/colors/0/displayName", K::String}, {"/colors/0/rgbValue", K::String},
          {"/options/0/id", K::String}, {"/options/0/name", K::String}, {"/options/0/price/usedGrpRetail", K::Integer},
          {"/200100001/price/usedGrpRetail", K::Integer}}},
        {"certified style configuration", "/mobilerest/mobile-rest-usedappraisal/styleconfig/200100030/62701?fmt=json&ps=CPO",
         {{"/cpoBenefits/0/id", K::String}, {"/cpoBenefits/0/description", K::String},
          {"/200100030/price/certifiedUsedPrice", K::Integer}}},
        {"new price", "/api/grp/grpservice/calculatenewgrp?zip=62701&fmt=json&styleid=200100030&colorid=C-12&optionid=OPT-101",
         {{"/grp/totalWithOptions/grp", K::Number}, {"/grp/totalWithOptions/baseMSRP", K::Number},
          {"/grp/totalWithOptions/baseInvoice", K::Number}, {"/grp/totalWithOptions/deliveryCharges", K::Number},
          {"/grp/totalWithOptions/usedGrpRetail", K::Number}, {"/grp/certifiedUsedPrice", K::Number}}},
        {"used price", "/api/grp/grpservice/calculateusedgrp?zip=62701&fmt=json&styleid=200100001&mileage=30000&condition=CLEAN",
         {{"/grp/totalWithOptions/usedGrpRetail", K::Number}, {"/grp/totalWithOptions/usedPrivateParty", K::Number},
          {"/grp/totalWithOptions/usedTradeIn", K::Number}}},
        {"estimated price", "/api/inventory-pricing/v1/style/200100030/estimatedPrice/?zip=62701",
         {{"/estimatedPrice", K::Number}, {"/estimatedSavings", K::Number}}},
        {"configurator", "/api/configurator/withOptions?zip=62701&styleid=200100030&selected=OPT-101&optionid=OPT-101&fmt=json",
         {{"/selectedOption", K::String}, {"/furtherAdditions", K::Array}, {"/furtherRemovals", K::Array},
          {"/includedItems/0", K::String}, {"/excludedItems", K::Array}, {"/grp/totalWithOptions/baseMSRP", K::Number},
          {"/grp/totalWithOptions/baseInvoice", K::Number}, {"/grp/totalWithOptions/grp", K::Number}}},
        {"incentives", "/mobilerest/mobile-rest-incentives/200100030/62701",
         {{"/incentives/0/name", K::String}, {"/incentives/0/subcategories/0/incentives/0/id", K::String},
          {"/incentives/0/subcategories/0/incentives/0/type", K::String},
          {"/incentives/0/subcategories/0/incentives/0/rebateAmount", K::Number},
          {"/incentives/0/subcategories/0/incentives/0/startDate", K::String},
          {"/incentives/1/subcategories/0/incentives/0/apr", K::Number},
          {"/incentives/2/subcategories/0/incentives/0/monthlyPayment", K::Number}}},
        {"ownership cost", "/mobilerest/mobile-rest-lre/200100030/62701?ps=NEW",
         {{"/lre", K::Number}, {"/totalCashPrice", K::Number}, {"/federalTaxCredit", K::Number}, {"/costPerMile", K::Number},
          {"/depreciation/4", K::Number}, {"/taxesAndFees/0", K::Number}, {"/insurance/0", K::Number},
          {"/financing/0", K::Number}, {"/fuelCost/0", K::Number}, {"/maintenance/0", K::Number}, {"/repairs/0", K::Number}}},
        {"sales tax", "/calculators/rest/calculator/getcalculatorresults/?salesTaxRate=zipcode:62701", {{"/salesTaxRate", K::Number}}},
        {"finance rate", "/calculators/rest/calculator/getcalculatorresults/?financeRate=zipcode:62701", {{"/financeRate", K::Number}}},
        {"tablet style detail", "/mobilerest/mobile-rest-detail/200100030?submodel=sedan&submodelName=Sedan&crrPageSize=25&priorityWidth=800",
         {{"/styleId", K::Integer}, {"/name", K::String}, {"/subModelIds/0", K::Integer}, {"/performance/0", K::String},
          {"/specs/0", K::String}, {"/pros", K::String}, {"/cons", K::String}, {"/horsepower", K::Number},
          {"/editorialReview/body", K::String}, {"/crr/reviews", K::Array}, {"/crr/averageCrrRatings", K::Array},
          {"/technologies/0/name", K::String}, {"/technologies/0/availability", K::String},
          {"/technologies/0/titledIconPath", K::String}, {"/technologies/0/styles/0/styleId", K::Integer},
          {"/colorsMap/Exterior/0/title", K::String}, {"/featuresMap/Mechanical", K::Object}, {"/iihs/0", K::String},
          {"/nhtsa/0", K::String}, {"/assets/0/photoSrcs/0", K::String}, {"/assets/0/photoSizes/0", K::String}}},
        {"trims", "/mobilerest/mobile-rest-trim/100500004?smId=sedan&ps=NEW&skipOtherYears=FALSE&includeStyleFeatures=false",
         {{"/trims/0/name", K::String}, {"/trims/0/features/0", K::String}, {"/trims/0/styles/0/name", K::String},
          {"/trims/0/styles/0/grp", K::Number}, {"/trims/0/styles/0/msrp", K::Number},
          {"/trims/0/styles/0/destination", K::Number}, {"/trims/0/styles/0/styleId", K::Integer},
          {"/trims/0/styles/0/usedGrp", K::Number}, {"/trims/0/styles/0/invoice", K::Number},
          {"/years/0/publicationState", K::String}, {"/years/0/year", K::Integer}, {"/years/0/modelYearId", K::Integer},
          {"/years/0/photoSrc", K::String}, {"/commonFeatures/0", K::String}}},
        {"zip", "/api/region/zip/62701?fmt=json", {{"/zipsHolder/0/latitude", K::Number}, {"/zipsHolder/0/longitude", K::Number}}},
        {"city", "/mobilerest/api/region/regionrepository/findcitybyzip?zip=78701&fmt=json",
         {{"/regionsHolder/0/id", K::String}, {"/regionsHolder/0/name", K::String}, {"/regionsHolder/0/stateCode", K::String},
          {"/regionsHolder/0/latitude", K::Number}, {"/regionsHolder/0/longitude", K::Number}}},
        {"dma", "/mobilerest/api/region/regionrepository/findregionsByziptype?zip=98101&type=dma&fmt=json",
         {{"/regionsHolder/0/id", K::String}}},
        {"zip for position", "/api/inventory/findzip?latitude=33.75&longitude=-84.39", {{"/zipcode", K::String}}},
        {"listings", "/api/uinventory/getvehicleinventory?types=ALL&zipcode=30303&range=50&pageNumber=1&pageSize=25",
         {{"/totalCount", K::Integer}, {"/resultsList/0/inventoryType", K::String}, {"/resultsList/0/inventoryId", K::String},
          {"/resultsList/0/vin", K::String}, {"/resultsList/0/year", K::String}, {"/resultsList/0/mileage", K::String},
          {"/resultsList/0/exteriorColor", K::String}, {"/resultsList/0/options", K::Array},
          {"/resultsList/0/carfaxes", K::Array}, {"/resultsList/0/inventoryPrice", K::String},
          {"/resultsList/0/gpexperiationDate", K::String}, {"/resultsList/0/photoCount", K::Integer},
          {"/resultsList/0/franchiseId", K::String}, {"/resultsList/0/dealerName", K::String},
          {"/resultsList/0/dealerAddress", K::String}, {"/resultsList/0/dealerLocationId", K::String},
          {"/resultsList/0/dealerLatitude", K::Number}, {"/resultsList/0/dealerLongitude", K::Number},
          {"/resultsList/0/dealerInPDP", K::String}, {"/resultsList/0/dealerSaleRating", K::String}}},
        {"listings by id", "/api/uinventory/getvehicleinventoriesforids?inventoryIds=N-100001",
         {{"/totalCount", K::Integer}, {"/resultsList/0/inventoryId", K::String}}},
        {"lot counts", "/mobilerest/mobile-rest-yardmate/vehicle-counts?rooftopId=71&types=ALL",
         {{"/totalOnLotCount", K::Integer}, {"/daCount", K::Integer}, {"/resultsList", K::Array}}},
        {"dealers", "/api/inventory/dealer/getlistdealer?type=ALL&zipcode=98101&radius=50&pagenumber=1&pagesize=25",
         {{"/resultsCount", K::Integer}, {"/resultsList/0/dealerName", K::String}, {"/resultsList/0/dealerMake", K::String},
          {"/resultsList/0/dealerId", K::String}, {"/resultsList/0/dealerLocationId", K::String},
          {"/resultsList/0/countMatchedVehicles", K::String}, {"/resultsList/0/dealerPhone", K::String},
          {"/resultsList/0/dealerAddress", K::String}, {"/resultsList/0/dealerLatitude", K::Number},
          {"/resultsList/0/dealerSaleRating", K::String}, {"/resultsList/0/dealerServiceRating", K::String},
          {"/resultsList/0/dealerSalesReviewsCount", K::String}, {"/resultsList/0/dealerInPDP", K::Integer},
          {"/resultsList/0/premierDealer", K::Integer}}},
        {"opening hours", "/api/dealer/v2/franchises/1000101",
         {{"/operations/Monday", K::String}, {"/operations/Sunday", K::String}}},
        {"dealer ratings", "/api/dealerreviews/v2/dealers/71/ratings/average",
         {{"/salesReview/averageRating", K::Number}, {"/salesReview/totalCount", K::Integer},
          {"/serviceReview/averageRating", K::Number}}},
        {"remote configuration", "/mobilerest/remote-configuration/config/Campaigns.json", {{"", K::Object}}},
        {"A/B route", "/api/wtf/v1/route/U/?path=/ios/price_unlock&sessionId=S", {{"/url", K::String}}},
        {"texting number", "/v1/zemvale/dealer-rooftops/71", {{"/smsNumber", K::StringOrNull}}},
    };
    // Returning a reference is sound because the static vector lives until the program ends. It
    // also spares each caller a copy of the whole table.
    return all;
}

// Fetches each target in turn and checks its fields in two steps, presence first and then type. A
// wrong type is recorded and the loop goes on, so one run can report several of them; a missing
// field stops the whole test, leaving later fields and later endpoints unchecked for that run.
TEST_F(BackendTest, EveryEndpointAnswersItsDocumentedShape) {
    for (const Shape& shape : shapes()) {
        // Attaches the endpoint's label to any failure raised until the end of this iteration,
        // including one raised inside a helper called from here. The field messages below name
        // just the pointer, and several endpoints share pointers such as "/totalCount", so without
        // this line a failure could not be tied to a request.
        SCOPED_TRACE(shape.name);
        Json reply = getJson(shape.target);
        for (const Field& f : shape.fields) {
            // Parsing throws if a non-empty pointer does not begin with "/", so a typing slip in
            // the table surfaces as an exception in the test. The empty pointer is valid and means
            // the whole document; "remote configuration" uses it to require simply that the reply
            // is an object.
            Json::json_pointer ptr(f.pointer);
            // Has to come before the lookup below. On a JSON value that is not const, operator[]
            // with a pointer can create a missing object key as null, which would report a type
            // mismatch, or even satisfy StringOrNull, where the field is really absent. The reply
            // is cut to 300 characters to keep the message readable; a shorter one is printed
            // whole.
            ASSERT_TRUE(reply.contains(ptr)) << f.pointer << " missing in " << reply.dump().substr(0, 300);
            // Non-fatal, so the remaining fields are still checked. Printing the value as JSON
            // keeps the quotes around strings, which makes a number sent as "2015" distinguishable
            // from 2015 in the message.
            EXPECT_TRUE(hasKind(reply[ptr], f.kind)) << f.pointer << " is " << reply[ptr].dump();
        }
    }
}

// Uses the raw client instead of getJson because the header belongs to the response and not to the
// parsed body. Everything in the table is held to this rule, so an endpoint meant to be cacheable
// could not be listed there without changing this test.
TEST_F(BackendTest, EveryEndpointSendsNoStore) {
    for (const Shape& shape : shapes()) {
        auto res = client->Get(shape.target);
        // The result is empty when no response arrived at all, for instance on a failed
        // connection, and reading a header from it would dereference nothing. The fatal form stops
        // the test before that happens. The label is streamed by hand here because this loop sets
        // no scoped trace.
        ASSERT_TRUE(res) << shape.name;
        // Compares the complete header value, so "no-store, max-age=0" would fail even though it
        // contains the directive. An absent header reads as an empty string and fails as well. The
        // check is non-fatal, so one run lists all the endpoints that answer with a different
        // value.
        EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store") << shape.name;
    }
}

}  // namespace
}  // namespace backend::test
