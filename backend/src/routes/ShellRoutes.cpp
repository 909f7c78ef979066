// The application shell's services: remote configuration, A/B routing, the tracking pixel,
// the analytics collector, the texting-number service and the link shortener.
#include <algorithm>
#include <cctype>

#include "backend/src/routes/Routes.h"

namespace backend {

namespace {

// A transparent 1x1 GIF.
const std::string& pixelGif() {
    // The length is passed explicitly because the image contains zero bytes; without it the string
    // would end at the first one.
    static const std::string gif(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04\x01\x00\x00\x00\x00"
        "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
        43);
    return gif;
}

// Exactly 40 characters, digits or lower-case a to f; upper-case hex is refused.
bool isAccessToken(const std::string& t) {
    return t.size() == 40 && std::all_of(t.begin(), t.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

void Routes::installShell(Router& router, const RouteContext& context) {
    auto data = context.data;
    // Handlers share ownership of the data but hold only a plain pointer to the state, so the
    // ServerState must outlive the router.
    ServerState* state = &context.state;

    router.add("GET", "/mobilerest/remote-configuration/config/{name}.json", [data](const Exchange& ex) {
        // Kept in a local because value() returns a copy, and the iterator found below points into
        // it.
        const Json configs = data->config().value("remoteConfigurations", Json::object());
        auto it = configs.find(ex.capture("name"));
        if (it != configs.end()) return json(*it);
        // An unknown name gets the "default" configuration, or {} when there is none, and not a
        // 404.
        return json(configs.value("default", Json::object()));
    });

    router.add("GET", "/api/wtf/v1/route/{userId}", [data, state](const Exchange& ex) {
        std::string path = ex.param("path");
        const std::string prefix = "/ios/";
        // The prefix alone is refused too, so the campaign is not empty: "/ios/spring" gives
        // "spring".
        if (path.rfind(prefix, 0) != 0 || path.size() == prefix.size()) {
            return Answer::error(400, "path must be /ios/{campaign}");
        }
        std::string campaign = path.substr(prefix.size());
        // A route held in the server state wins over the configured one; with neither, the
        // requested path itself is returned as the url.
        if (auto routed = state->abRoute(campaign)) return json({{"url", *routed}});
        const Json routes = data->config().value("abRoutes", Json::object());
        auto it = routes.find(campaign);
        return json({{"url", it != routes.end() ? *it : Json(path)}});
    });

    // The analytics kits' uploads: one JSON array a batch, kept per kit ("marketing", "usage").
    router.add("POST", "/collector/{kit}", [state](const Exchange& ex) {
        // Parsing with exceptions off turns a malformed body into a discarded value, answered with
        // 400 like JSON that is not an array.
        Json batch = Json::parse(ex.request.body, nullptr, false);
        if (batch.is_discarded() || !batch.is_array()) return Answer::error(400, "a batch is a JSON array");
        // Counted before the batch is moved into the state, after which its size can no longer be
        // relied on.
        std::size_t count = batch.size();
        state->collect(ex.capture("kit"), std::move(batch));
        return json({{"received", count}});
    });
    router.add("GET", "/collector/{kit}", [state](const Exchange& ex) {
        Json batches = Json::array();
        for (auto& batch : state->collected(ex.capture("kit"))) batches.push_back(std::move(batch));
        return json({{"batches", batches}});
    });

    router.add("GET", "/zvw/zvw1x1.gif", [](const Exchange&) { return Answer::bytes(pixelGif(), "image/gif"); });

    router.add("GET", "/v1/zemvale/dealer-rooftops/{locationId}", [data](const Exchange& ex) {
        const Json* dealer = data->dealerByLocation(ex.capture("locationId"));
        if (!dealer) return Answer::error(404, "no such rooftop");
        // The record is const, so [] needs both keys to exist: a dealer served here must have
        // "locationId" and "smsNumber".
        return json({{"locationId", (*dealer)["locationId"]}, {"smsNumber", (*dealer)["smsNumber"]}});
    });

    router.add("GET", "/v3/shorten", [state](const Exchange& ex) {
        // Refusals are plain text whatever format was asked for.
        auto refuse = [](int status, const char* text) {
            Answer a = Answer::text(text);
            a.status = status;
            return a;
        };
        // The token is checked first, so a request lacking both token and longUrl gets 401, not
        // 400.
        if (!isAccessToken(ex.param("access_token"))) return refuse(401, "INVALID_ARG_ACCESS_TOKEN");
        std::string longUrl = ex.param("longUrl");
        if (longUrl.empty()) return refuse(400, "MISSING_ARG_URI");
        std::string shortUrl = ex.baseUrl + "/s/" + state->shorten(longUrl);
        // The format is compared without regard to case; a value other than "txt" gets the JSON
        // reply.
        if (lowerCase(ex.param("format", "json")) == "txt") return Answer::text(shortUrl + "\n");
        return json({{"status_code", 200}, {"data", {{"url", shortUrl}, {"long_url", longUrl}}}});
    });

    router.add("GET", "/s/{code}", [state](const Exchange& ex) {
        auto url = state->expand(ex.capture("code"));
        if (!url) return Answer::error(404, "no such link");
        // The redirect has an empty body; the client follows the Location header to the long
        // address.
        Answer a = Answer::text("", "text/plain");
        a.status = 301;
        a.headers["Location"] = *url;
        return a;
    });
}

}  // namespace backend
