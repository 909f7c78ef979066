#pragma once
// A route for the device to follow (the application's --location FILE), played on os::Clock
// through os::LocationDriver.
//
// The file is text, one step a line:
//   lat,lon[,accuracy]   the device is there (accuracy in metres, 0 or more; 5 when left out)
//   wait SECONDS         time passes before the next step (SECONDS 0 or more; all the waits
//                        together at most kMaximumDuration, a year)
// Blank lines and lines starting with '#' are skipped; blanks around values are allowed. A bad
// line makes the whole route fail with "line N: <what is wrong>". Playing takes the first
// position on the next main-queue turn.
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Object.h"
#include "os/device/Coordinate.h"

namespace os {

extern const char* const kLocationRouteErrorDomain;

class LocationRoute : public Object {
public:
    struct Step {
        double wait = 0;  // seconds before the position (the waits before it added up)
        Coordinate coordinate;
        double accuracy = 5;
    };

    static const double kMaximumDuration;  // seconds

    static Ref<LocationRoute> parse(std::string_view text, Error* error = nullptr);
    static Ref<LocationRoute> loadFile(const std::string& path, Error* error = nullptr);
    // The path after "--location" (or in "--location=PATH"); nullopt when absent, or when
    // "--location" is the last argument.
    static std::optional<std::string> pathFromArguments(int argc, const char* const* argv);

    // For the application's start: plays the route named by --location. An error (with the file
    // and line) when the argument names a file that cannot be read or parsed; nothing is played then.
    // nullopt when there is no --location or the route is playing.
    static std::optional<Error> playFromArguments(int argc, const char* const* argv);

    explicit LocationRoute(std::vector<Step> steps) : steps_(std::move(steps)) {}
    const std::vector<Step>& steps() const { return steps_; }

    // Schedules every position on the main queue at its time from now; the route keeps itself
    // alive while playing. stop() drops the positions not yet taken.
    void play();
    void stop();

private:
    std::vector<Step> steps_;
    std::atomic<unsigned> generation_{0};
};

}  // namespace os
