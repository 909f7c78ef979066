#pragma once
// The device the application runs on and its main screen: idiom, orientations, system version,
// model and machine name, screen bounds and scale. One process-wide instance; the application
// sets it from "--device phone|tablet" at start-up, tests set whatever a case needs. A singleton
// reset goes back to the phone preset.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

namespace os {

// Unknown counts as the phone idiom wherever a choice is made.
enum class UserInterfaceIdiom { Unspecified = -1, Phone = 0, Pad = 1 };

// The physical orientation, seven values.
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// The orientation of the user interface, numbered as the platform numbers it: the interface's
// landscape-left is the device's landscape-right and the other way round.
enum class InterfaceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 4,
    LandscapeRight = 3,
};

class Device : public Object {
public:
    // Everything that can be set, as one value (a preset, or a test's own).
    struct Configuration {
        UserInterfaceIdiom idiom = UserInterfaceIdiom::Phone;
        DeviceOrientation orientation = DeviceOrientation::Portrait;
        InterfaceOrientation interfaceOrientation = InterfaceOrientation::Portrait;
        std::string systemName = "iOS";
        std::string systemVersion = "8.4";
        std::string model = "iPhone";
        std::string machine = "iPhone7,2";
        double foundationVersionNumber = 1144.17;
        Size screenSize{320, 568};  // points, portrait
        double screenScale = 2;
    };

    static Configuration phoneConfiguration();   // 320 x 568 points at scale 2
    static Configuration tabletConfiguration();  // 768 x 1024 points at scale 2, model "iPad"
    // "phone" or "tablet" (as given to --device); nullopt for anything else.
    static std::optional<Configuration> configurationNamed(std::string_view name);

    Device();  // the phone preset
    explicit Device(Configuration configuration);

    // The process-wide device (thread-safe; reset by os::resetAllSingletons()).
    static Ref<Device> currentDevice();
    // Replaces the process-wide device's settings.
    static void setCurrentConfiguration(const Configuration& configuration);
    // Sets the process-wide device from a --device value; false (nothing changed) when unknown.
    static bool configureFromArgument(std::string_view name);

    Configuration configuration() const;
    void setConfiguration(const Configuration& configuration);

    UserInterfaceIdiom userInterfaceIdiom() const;
    void setUserInterfaceIdiom(UserInterfaceIdiom idiom);
    bool isTablet() const { return userInterfaceIdiom() == UserInterfaceIdiom::Pad; }

    DeviceOrientation orientation() const;
    void setOrientation(DeviceOrientation orientation);
    // Until the user-interface layer drives it, the interface orientation is whatever was set.
    InterfaceOrientation interfaceOrientation() const;
    void setInterfaceOrientation(InterfaceOrientation orientation);

    std::string systemName() const;
    std::string systemVersion() const;  // "8.4"
    void setSystemVersion(std::string version);
    // The leading number of the version text: "8.4" -> 8.4, "10.3.1" -> 10.3; 0 when none.
    double systemVersionFloat() const;
    std::string model() const;    // "iPhone", "iPad"
    std::string machine() const;  // "iPhone7,2"
    void setModel(std::string model);
    void setMachine(std::string machine);
    double foundationVersionNumber() const;
    void setFoundationVersionNumber(double number);

    // The main screen: bounds in points (origin 0, 0) and pixels per point.
    Rect screenBounds() const;
    Size screenSize() const;
    void setScreenSize(Size size);
    double screenScale() const;
    void setScreenScale(double scale);

    std::string description() const override;

private:
    mutable std::mutex mutex_;
    Configuration config_;
};

// Orientation tests as the platform defines them.
inline bool isPortrait(DeviceOrientation o) {
    return o == DeviceOrientation::Portrait || o == DeviceOrientation::PortraitUpsideDown;
}
inline bool isLandscape(DeviceOrientation o) {
    return o == DeviceOrientation::LandscapeLeft || o == DeviceOrientation::LandscapeRight;
}

}  // namespace os
