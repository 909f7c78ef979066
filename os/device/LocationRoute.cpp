/*
 * Turns a text route into a list of steps and plays them as timed moves of the device.
 * playFromArguments finds the path, loadFile reads the file, parse checks all of it and builds the
 * route, and play queues one main-queue task for each step. Errors carry the line number as their
 * code, or 0 when no single line is to blame. generation_ ties play and stop together: a queued
 * task acts only while the number it was given is still current.
 */
#include "os/device/LocationRoute.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "os/device/LocationDriver.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"

namespace os {

const char* const kLocationRouteErrorDomain = "os.location.route";
// 366 days, or 31,622,400 seconds, so that a leap year fits; a total of exactly this much is
// accepted.
const double LocationRoute::kMaximumDuration = 366.0 * 24 * 3600;

namespace {

// Removing '\r' lets files with Windows line endings parse. The result is a view into the caller's
// text, which must outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::optional<double> number(std::string_view s) {
    s = trim(s);
    if (s.empty()) return std::nullopt;
    // std::from_chars does not accept a leading plus sign.
    if (s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "12abc" is refused, and the finite check turns away "inf"
    // and "nan", which from_chars reads as numbers.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Empty parts are kept: "1,2," gives three, and parse then refuses the empty accuracy. Empty input
// gives one empty part.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        auto at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

void setError(Error* error, std::size_t line, const std::string& what) {
    if (error)
        *error = Error(kLocationRouteErrorDomain, static_cast<long>(line),
                       Dictionary{{kLocalizedDescriptionKey, line ? fmt::format("line {}: {}", line, what) : what}});
}

}  // namespace

// Stops at the first bad line and returns no partial route. Waits collect in `waited` until a
// position takes them, so "wait 10", "wait 5" and a position give one step with a wait of 15.
// `total` is never reset, because the limit covers the route as a whole. Waits after the last
// position count towards it but produce no step.
Ref<LocationRoute> LocationRoute::parse(std::string_view text, Error* error) {
    std::vector<Step> steps;
    double waited = 0;
    double total = 0;
    std::size_t lineNo = 0;
    for (std::string_view raw : split(text, '\n')) {
        ++lineNo;
        std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        // "wait" must end the line or be followed by a blank. A bare "wait" therefore gets the
        // message about seconds, while "waiting" is treated as a position and fails there.
        if (line.substr(0, 4) == "wait" && (line.size() == 4 || line[4] == ' ' || line[4] == '\t')) {
            auto seconds = number(line.substr(4));
            if (!seconds || *seconds < 0) {
                setError(error, lineNo, "\"wait\" needs a number of seconds, 0 or more");
                return nullptr;
            }
            waited += *seconds;
            total += *seconds;
            if (total > kMaximumDuration) {
                setError(error, lineNo, "the waits add up to more than a year");
                return nullptr;
            }
            continue;
        }
        auto fields = split(line, ',');
        if (fields.size() < 2 || fields.size() > 3) {
            setError(error, lineNo, "expected \"lat,lon[,accuracy]\" or \"wait SECONDS\"");
            return nullptr;
        }
        auto lat = number(fields[0]);
        auto lon = number(fields[1]);
        if (!lat || !lon) {
            setError(error, lineNo, "latitude and longitude must be numbers");
            return nullptr;
        }
        if (*lat < -90 || *lat > 90) {
            setError(error, lineNo, "latitude out of range (-90 to 90)");
            return nullptr;
        }
        if (*lon < -180 || *lon > 180) {
            setError(error, lineNo, "longitude out of range (-180 to 180)");
            return nullptr;
        }
        Step step;
        step.coordinate = {*lat, *lon};
        if (fields.size() == 3) {
            auto accuracy = number(fields[2]);
            if (!accuracy || *accuracy < 0) {
                setError(error, lineNo, "accuracy must be a number of metres, 0 or more");
                return nullptr;
            }
            step.accuracy = *accuracy;
        }
        step.wait = waited;
        waited = 0;
        steps.push_back(step);
    }
    // A file of only comments, blank lines or waits ends up here.
    if (steps.empty()) {
        setError(error, 0, "the route has no positions");
        return nullptr;
    }
    return make<LocationRoute>(std::move(steps));
}

Ref<LocationRoute> LocationRoute::loadFile(const std::string& path, Error* error) {
    auto text = FileManager::defaultManager()->textContentsAtPath(path);
    if (!text) {
        setError(error, 0, "cannot read the route file " + path);
        return nullptr;
    }
    Error parseError;
    auto route = parse(*text, &parseError);
    if (!route && error) {
        *error = parseError;
        error->userInfo.set(kLocalizedDescriptionKey, path + ": " + parseError.localizedDescription());
    }
    return route;
}

// The first match decides, and argument 0, the program name, is skipped. "--location=" with
// nothing after it gives an empty path, not nullopt.
std::optional<std::string> LocationRoute::pathFromArguments(int argc, const char* const* argv) {
    if (!argv) return std::nullopt;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        std::string_view arg = argv[i];
        if (arg == "--location") {
            if (i + 1 < argc && argv[i + 1]) return std::string(argv[i + 1]);
            return std::nullopt;
        }
        if (arg.substr(0, 11) == "--location=") return std::string(arg.substr(11));
    }
    return std::nullopt;
}

std::optional<Error> LocationRoute::playFromArguments(int argc, const char* const* argv) {
    bool named = false;
    // pathFromArguments returns nullopt both for an absent option and for one without a value;
    // this scan tells them apart, so that only the second is an error.
    for (int i = 1; argv && i < argc; ++i)
        if (argv[i] && (std::string_view(argv[i]) == "--location" ||
                        std::string_view(argv[i]).substr(0, 11) == "--location="))
            named = true;
    auto path = pathFromArguments(argc, argv);
    if (!path) {
        if (!named) return std::nullopt;
        Error error;
        setError(&error, 0, "--location needs a route file");
        return error;
    }
    Error error;
    auto route = loadFile(*path, &error);
    if (!route) return error;
    route->play();
    return std::nullopt;
}

// Taking a new generation first cancels what an earlier play() still has queued, so playing again
// starts the route over.
void LocationRoute::play() {
    unsigned generation = ++generation_;
    auto self = std::static_pointer_cast<LocationRoute>(shared_from_this());
    double at = 0;
    for (const Step& step : steps_) {
        // Each wait is relative to the step before, while the queue needs delays from now: waits
        // of 0, 10 and 5 give 0, 10 and 15 seconds.
        at += step.wait;
        // Holding `self` keeps the route alive until its last task has run, even when the caller
        // drops its Ref at once, as playFromArguments does.
        auto take = [self, generation, step] {
            if (self->generation_ != generation) return;
            LocationDriver::moveTo(step.coordinate.latitude, step.coordinate.longitude, step.accuracy);
        };
        if (at > 0)
            DispatchQueue::main()->after(at, take);
        else
            DispatchQueue::main()->async(take);
    }
}

// Queued tasks are not removed; each finds a different generation when it comes due and returns
// without moving the device.
void LocationRoute::stop() { ++generation_; }

}  // namespace os
