#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace backend {

using Json = nlohmann::json;

// Where a submodel or style sits in the catalogue tree.
struct VehicleRef {
    const Json* make = nullptr;
    const Json* model = nullptr;
    const Json* year = nullptr;
    const Json* submodel = nullptr;
};

struct StyleRef : VehicleRef {
    const Json* style = nullptr;
};

// The read-only data set from backend/data/*.json, with look-up indexes. Loaded once per
// folder and shared by every server in the process.
class DataStore {
public:
    // Throws std::runtime_error naming the file when a file is missing or not valid JSON.
    static std::shared_ptr<const DataStore> load(const std::string& directory);
    // The folder used when none is given: $ZV_BACKEND_DATA, else $ZV_SOURCE_DIR/backend/data,
    // else the source tree this was built from.
    static std::string defaultDirectory();

    const std::string& directory() const { return directory_; }
    const Json& catalogue() const { return catalogue_; }
    const Json& featureSets() const { return features_; }
    const Json& config() const { return config_; }
    const Json& zips() const { return regions_; }
    const Json& dealers() const { return dealers_; }
    const Json& listings() const { return listings_; }
    // Reviews and safety: owner reviews by submodel id, dealer reviews by location id,
    // editorial reviews by "make/model/year" nice names, safety ratings by model-year id.
    const Json& ownerReviews() const { return ownerReviews_; }
    const Json& dealerReviews() const { return dealerReviews_; }
    const Json& editorials() const { return editorials_; }
    const Json& safety() const { return safety_; }

    // Look-ups by display name or nice name, ignoring case.
    const Json* findMake(const std::string& key) const;
    const Json* findModel(const Json& make, const std::string& key) const;
    const Json* findYear(const Json& model, int year) const;
    // By URL form or display name, ignoring case and "/".
    const Json* findSubmodel(const Json& year, const std::string& key) const;

    std::optional<VehicleRef> submodelById(long long id) const;
    std::optional<StyleRef> styleById(long long id) const;
    const Json* media(long long submodelId) const;
    const Json* zip(const std::string& zip) const;
    const Json* dealerById(const std::string& id) const;  // new-car or used-car id
    const Json* dealerByLocation(const std::string& locationId) const;
    const Json* listingById(const std::string& inventoryId) const;

private:
    DataStore() = default;
    void index();

    std::string directory_;
    Json catalogue_, media_, features_, regions_, dealers_, listings_, config_;
    Json ownerReviews_, dealerReviews_, editorials_, safety_;
    std::map<long long, VehicleRef> submodels_;
    std::map<long long, StyleRef> styles_;
    std::map<std::string, const Json*> zips_, dealerIds_, locations_, listingIds_;
};

// Text helpers shared by the routes.
std::string lowerCase(std::string text);
bool equalsIgnoringCase(const std::string& a, const std::string& b);
double milesBetween(double lat1, double lon1, double lat2, double lon2);

}  // namespace backend
