/*
 * Sends the ZIP and region requests through one download delegate and turns each reply into a
 * value or an error for the callback. Looking up a region chains two requests, first the city and
 * then the market area, and the callback waits for both. Looking up by position puts a ZIP request
 * in front of that chain. Apart from the region being built, state passes from step to step inside
 * the captured closures, so several lookups can be under way at once.
 */
#include "app/vehicles/location/ZVRegionRepository.h"

#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVRegionAssembler.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"
#include "app/core/ZCNetworkUtil.h"

namespace {
os::Value bodyOf(const os::Ref<ZCDownloadQueueItem>& item) {
    return item->jsonObjectValue();
}
}  // namespace

ZVRegionRepository::ZVRegionRepository()
    : downloadDelegate_(ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())) {}

os::Ref<ZVRegionRepository> ZVRegionRepository::sharedInstance() { return os::sharedSingleton<ZVRegionRepository>(); }

// The ZIP code becomes part of the path, hence the encoding: a slash or question mark in it would
// otherwise change the request.
void ZVRegionRepository::validateZipCodeWithCallback(const std::string& zip, ZipCallback callback) {
    std::string path = "/api/region/zip/" + ZCNetworkUtil::encodePathSegment(zip) + "?fmt=json";
    downloadDelegate_->requestWithPathAndCallback(path, [zip, callback](const os::Ref<ZCDownloadQueueItem>& item) {
        if (!item->isSuccessful()) {
            if (callback) callback(std::nullopt, item->error());
            return;
        }
        // The array pointer below refers into this value, so the value has to stay alive in a
        // local while the list is read.
        os::Value body = bodyOf(item);
        const os::Array* zips = zvjson::array(body, "zipsHolder");
        // A successful reply with no list or an empty one means the ZIP code is unknown. The error
        // then carries the reply's dictionary as its info, or an empty one when the body is no
        // dictionary.
        if (!zips || zips->empty()) {
            os::Dictionary info = body.dictionary() ? *body.dictionary() : os::Dictionary{};
            if (callback) callback(std::nullopt, os::Error(kZipValidationDomain, kZipValidationCode, info));
            return;
        }
        auto lat = zvjson::number(zips->front(), "latitude");
        auto lon = zvjson::number(zips->front(), "longitude");
        // The location is updated only when both coordinates are there, and on the main queue. The
        // update is queued and not waited for, so the callback below may run before it.
        if (lat && lon) {
            os::DispatchQueue::main()->async([lat, lon] {
                if (auto location = ZVLocationService::sharedInstance()->userLocation())
                    location->updateWithLatLon(lat, lon);
            });
        }
        // Hands back the ZIP code that was asked for, not one read from the reply.
        if (callback) callback(zip, item->error());
    });
}

void ZVRegionRepository::getRegionForZipWithCallback(const std::optional<std::string>& zip, RegionCallback callback) {
    os::Dictionary query;
    if (zip) {
        query.set("zip", os::Value(*zip));
        query.set("fmt", os::Value("json"));
    }
    // Both closures hold the delegate itself instead of this repository, so the second request can
    // be sent without keeping a pointer to the repository.
    auto delegate = downloadDelegate_;
    delegate->requestWithPathParamsAndCallback(
        "/mobilerest/api/region/regionrepository/findcitybyzip", query,
        [zip, callback, delegate](const os::Ref<ZCDownloadQueueItem>& item) {
            if (!item->isSuccessful()) {
                if (callback) callback(nullptr, item->error());
                return;
            }
            os::Value body = bodyOf(item);
            auto region = ZVRegionAssembler::sharedInstance()->createRegionFromRestZipCode(&body, zip);
            // A body that is no dictionary still yields an empty region, so the second step has an
            // object to write the market area into.
            if (!region) region = ZVRegion::region();
            os::Dictionary dmaQuery;
            if (zip) dmaQuery.set("zip", os::Value(*zip));
            dmaQuery.set("type", os::Value("dma"));
            dmaQuery.set("fmt", os::Value("json"));
            delegate->requestWithPathParamsAndCallback(
                "/mobilerest/api/region/regionrepository/findregionsByziptype", dmaQuery,
                [region, callback](const os::Ref<ZCDownloadQueueItem>& dmaItem) {
                    // A failed market-area request keeps the region, without its market area.
                    if (dmaItem->isSuccessful()) {
                        os::Value dmaBody = bodyOf(dmaItem);
                        const os::Array* list = zvjson::array(dmaBody, "regionsHolder");
                        std::optional<std::string> id;
                        // Only the first entry counts here, unlike the city answer, where the last
                        // one does. Without an id the market area stays unset.
                        if (list && !list->empty()) {
                            id = zvjson::text(list->front(), "id");
                            if (!id)
                                if (auto n = zvjson::integer(list->front(), "id")) id = std::to_string(*n);
                        }
                        if (id) {
                            // Removes each lower-case "d" wherever it stands: "d501" becomes
                            // "501", and "501" stays as it is.
                            std::string dma;
                            for (char c : *id)
                                if (c != 'd') dma += c;
                            region->setDma(dma);
                        }
                    }
                    if (callback) callback(region, std::nullopt);
                });
        });
}

void ZVRegionRepository::getZipForLatLonWithCallback(double lat, double lon, ZipCallback callback) {
    os::Dictionary query{{"latitude", os::Value(lat)}, {"longitude", os::Value(lon)}};
    downloadDelegate_->requestWithPathParamsAndCallback(
        "/api/inventory/findzip", query, [callback](const os::Ref<ZCDownloadQueueItem>& item) {
            if (!item->isSuccessful()) {
                if (callback) callback(std::nullopt, item->error());
                return;
            }
            os::Value body = bodyOf(item);
            auto zip = zvjson::text(body, "zipcode");
            os::log(os::LogLevel::Info, "Resolved zip code: " + zip.value_or("(null)"));
            // A reply can succeed and still name no ZIP code. Missing, empty and "N/A" all become
            // an error, so callers need not know these placeholders.
            if (!zip || zip->empty() || *zip == "N/A") {
                if (callback) callback(std::nullopt, os::Error(kZipResolutionDomain, 0));
                return;
            }
            if (callback) callback(zip, item->error());
        });
}

// The captured self keeps the repository alive until the second step starts. A failed ZIP lookup
// ends the chain with neither value, while a failed region lookup still reports the ZIP code, next
// to a null region and the error.
void ZVRegionRepository::getZipAndRegionForLatLonWithCallback(double lat, double lon, ZipAndRegionCallback callback) {
    auto self = this->self<ZVRegionRepository>();
    getZipForLatLonWithCallback(lat, lon, [self, callback](std::optional<std::string> zip, std::optional<os::Error> error) {
        if (error) {
            if (callback) callback(std::nullopt, nullptr, error);
            return;
        }
        self->getRegionForZipWithCallback(zip, [zip, callback](os::Ref<ZVRegion> region, std::optional<os::Error> e) {
            if (callback) callback(zip, region, e);
        });
    });
}
