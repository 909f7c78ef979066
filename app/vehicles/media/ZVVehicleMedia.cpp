/*
 * Turns rendition paths and sizes into two parallel lists and answers lookups by width, suffix or
 * extension. Either add method filters its input and replaces both lists, so one index always
 * names a path and its width there. Width lookups go through a binary search, so the widths have
 * to be ascending: addPaths sorts them itself, while addPathAndWidths relies on the caller's
 * order.
 */
#include "app/vehicles/media/ZVVehicleMedia.h"

#include <algorithm>

#include "app/core/ArrayBinarySearch.h"
#include "os/base/Algorithm.h"
#include "os/base/Log.h"
#include "os/device/Device.h"
#include "os/text/Text.h"

namespace {

bool isSizeName(const std::string& size) {
    return size == "E" || size == "T" || size == "ST" || size == "396x249" || size == "300x189";
}

// The file name without folder and extension.
std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// "/a/car_500.jpg" gives "500"; a name without an underscore is returned whole, so "/a/car.jpg"
// gives "car".
std::string sizeOfPath(const std::string& path) {
    std::string name = baseName(path);
    auto underscore = name.find_last_of('_');
    return underscore == std::string::npos ? name : name.substr(underscore + 1);
}

}  // namespace

// Missing or unknown text falls to 1, so the way back through typeToString can differ: "spin"
// gives 2 and then "SPIN", but "other" gives 1 and then "VIDEO".
std::int64_t ZVVehicleMedia::typeFromString(const std::optional<std::string>& text) {
    if (!text) return 1;
    std::string t = os::text::uppercased(*text);
    if (t == "PHOTOS") return 0;
    if (t == "SPIN") return 2;
    if (t == "PANO") return 3;
    if (t == "COLOR") return 4;
    return 1;
}

std::string ZVVehicleMedia::typeToString(std::int64_t type) {
    switch (type) {
        case 0: return "PHOTOS";
        case 2: return "SPIN";
        case 3: return "PANO";
        case 4: return "COLOR";
        default: return "VIDEO";
    }
}

std::optional<long> ZVVehicleMedia::widthForSize(const std::string& size) {
    // Size names are ruled out before parsing because "396x249" and "300x189" begin with digits
    // and would otherwise pass for widths.
    if (isSizeName(size)) return std::nullopt;
    return static_cast<long>(os::leadingInteger64(size));
}

std::optional<std::string> ZVVehicleMedia::pathForWidth(long target) const {
    if (assetWidths_.empty() || assetPaths_.empty()) return std::nullopt;
    long index = bestMatchBinarySearch(assetWidths_, target);
    // The index comes from the widths but is used on the paths, and setRenditions accepts lists of
    // different lengths, so it is checked against the paths too.
    if (index < 0 || static_cast<std::size_t>(index) >= assetPaths_.size()) return std::nullopt;
    return assetPaths_[static_cast<std::size_t>(index)];
}

std::optional<std::string> ZVVehicleMedia::pathForSizeRetina(double width, bool retina) const {
    // A width of 175 on a screen of scale 2 gives 350, or 700 with retina.
    double target = width * os::Device::currentDevice()->screenScale() * (retina ? 2.0 : 1.0);
    return pathForWidth(static_cast<long>(target));
}

// The suffix is matched after the extension is cut off: "_500" finds "car_500.jpg", while
// "_500.jpg" does not.
std::optional<std::string> ZVVehicleMedia::pathWithSuffix(const std::string& suffix) const {
    for (const auto& p : assetPaths_)
        if (baseName(p).ends_with(suffix)) return p;
    return std::nullopt;
}

std::optional<std::string> ZVVehicleMedia::pathForExtension(const std::string& extension) const {
    for (const auto& p : assetPaths_) {
        auto slash = p.find_last_of('/');
        auto dot = p.find_last_of('.');
        // The dot has to come after the last slash, so "/v1.2/car" has no extension. The extension
        // is passed without its dot and compared with case.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && p.substr(dot + 1) == extension)
            return p;
    }
    return std::nullopt;
}

os::Ref<os::URL> ZVVehicleMedia::videoURL() const {
    // Being a video depends on a non-empty brightcoveVideoId, not on the type code, so a location
    // alone gives no URL.
    if (!isVideo() || !videoLocation_) return nullptr;
    return os::URL::URLWithString(*videoLocation_);
}

std::string ZVVehicleMedia::authorNameString() const {
    std::string out;
    if (!authorNames_) return out;
    for (std::size_t i = 0; i < authorNames_->size(); ++i) {
        if (i) out += ", ";
        out += (*authorNames_)[i];
    }
    return out;
}

void ZVVehicleMedia::addPathAndWidths(const std::vector<std::string>& paths,
                                      const std::vector<std::optional<std::string>>& sizes) {
    if (paths.size() != sizes.size())
        os::log(os::LogLevel::Error,
                "FATAL ERROR: The counts must match, since they are the keys and values of the same HashMap!!");
    std::vector<std::string> outPaths;
    std::vector<long> outWidths;
    // After a mismatch is logged the work goes on with the shorter length: three paths and two
    // sizes leave the third path out.
    std::size_t n = std::min(paths.size(), sizes.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!sizes[i]) continue;
        const std::string& size = *sizes[i];
        if (size == "9998" || size == "9999") continue;
        auto width = widthForSize(size);
        // A skipped size drops its path as well, which keeps the two lists in step.
        if (!width) continue;
        outWidths.push_back(*width);
        outPaths.push_back(paths[i]);
    }
    assetWidths_ = std::move(outWidths);
    assetPaths_ = std::move(outPaths);
}

void ZVVehicleMedia::addPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> sorted = paths;
    // Sorting by number puts "car_350", "car_700", "car_1000" in that order, where text order
    // would put 1000 first. With these three, a target of 500 finds 700 and a target of 1200 finds
    // 1000. Equal numbers keep their input order.
    os::stableSort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return os::leadingInteger64(sizeOfPath(a)) < os::leadingInteger64(sizeOfPath(b));
    });
    std::vector<std::string> outPaths;
    std::vector<long> outWidths;
    for (const auto& p : sorted) {
        std::string size = sizeOfPath(p);
        if (size == "9998" || size == "9999") continue;
        auto width = widthForSize(size);
        if (!width) continue;
        outWidths.push_back(*width);
        outPaths.push_back(p);
    }
    assetWidths_ = std::move(outWidths);
    assetPaths_ = std::move(outPaths);
}
