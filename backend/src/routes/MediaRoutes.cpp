// Media lists and the images themselves (generated PNGs; the size comes from the file name).
#include <algorithm>
#include <cctype>

#include "backend/src/PngEncoder.h"
#include "backend/src/routes/Routes.h"

namespace backend {

namespace {

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && lowerCase(text.substr(text.size() - suffix.size())) == suffix;
}

// Width from the digits after the last "_" of the file name ("…_oem_1_600.jpg" -> 600).
int widthFromPath(const std::string& path) {
    std::size_t dot = path.rfind('.');
    std::size_t slash = path.rfind('/');
    std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1,
                                   dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                       ? std::string::npos
                                       : dot - (slash == std::string::npos ? 0 : slash + 1));
    std::size_t underscore = stem.rfind('_');
    std::string digits = underscore == std::string::npos ? "" : stem.substr(underscore + 1);
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }) &&
        digits.size() <= 4) {
        return std::clamp(std::stoi(digits), 1, 2048);
    }
    return 300;
}

}  // namespace

void Routes::installMedia(Router& router, const RouteContext& context) {
    auto data = context.data;

    router.add("GET", "/mobilerest/mobile-rest-media/2.0/media/{make}/{model}/{year}/{submodel}", [data](const Exchange& ex) {
        const Json* make = data->findMake(ex.capture("make"));
        const Json* model = make ? data->findModel(*make, ex.capture("model")) : nullptr;
        auto year = integer(ex.capture("year"));
        const Json* y = model && year ? data->findYear(*model, static_cast<int>(*year)) : nullptr;
        if (!y) return Answer::error(404, "no such vehicle");
        const Json* sub = nullptr;
        if (auto id = integer(ex.param("submodelId"))) {
            if (auto ref = data->submodelById(*id); ref && ref->year == y) sub = ref->submodel;
        }
        if (!sub) sub = data->findSubmodel(*y, ex.param("submodelName", ex.capture("submodel")));
        if (!sub) sub = data->findSubmodel(*y, ex.capture("submodel"));
        if (!sub && (equalsIgnoringCase(ex.capture("submodel"), (*model)["model"]) ||
                     equalsIgnoringCase(ex.capture("submodel"), (*model)["niceName"]))) {
            sub = &(*y)["submodels"][0];
        }
        if (!sub) return Answer::error(404, "no such submodel");
        const Json* media = data->media((*sub)["subModelId"].get<long long>());
        return json(media ? *media : Json::array());
    });

    // Any other GET of an image file name: a generated picture of the size the name asks for;
    // of a page (.html, .app): a small article page.
    router.setFallback([](const Exchange& ex) {
        const std::string& path = ex.request.path;
        bool image = endsWithIgnoringCase(path, ".jpg") || endsWithIgnoringCase(path, ".jpeg") ||
                     endsWithIgnoringCase(path, ".png") || endsWithIgnoringCase(path, ".gif");
        if (!image && (endsWithIgnoringCase(path, ".html") || endsWithIgnoringCase(path, ".app"))) {
            // Research pages and articles: a page whose title comes from its file name.
            std::string name = path.substr(path.rfind('/') + 1);
            name = name.substr(0, name.rfind('.'));
            for (char& c : name) {
                if (c == '-' || c == '_') c = ' ';
            }
            if (name.empty() || name.find('<') != std::string::npos || name.find('&') != std::string::npos) {
                return Answer::error(404, "no such page");
            }
            return Answer::text("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + name +
                                    "</title></head>\n<body><h1>" + name +
                                    "</h1>\n<p>Article text.</p>\n<p><a href=\"related-article.html\">A related article</a> | "
                                    "<a href=\"index.html\">Index</a></p>\n</body></html>\n",
                                "text/html; charset=utf-8");
        }
        if (!image) return Answer::error(404, "no such resource: " + path);
        int width = widthFromPath(path);
        if (path.find("@2x") != std::string::npos) width = std::min(width * 2, 2048);
        int height = std::max(1, width * 2 / 3);
        std::uint32_t seed = 2166136261u;
        for (unsigned char c : path) seed = (seed ^ c) * 16777619u;
        Answer a = Answer::bytes(PngEncoder::picture(width, height, seed), "image/png");
        return a;
    });
}

}  // namespace backend
