/*
 * Keeps one configuration value behind a mutex and gives it out by copy. Single settings go
 * through the macro-made accessors, whole configurations through configuration() and
 * setConfiguration(). A named preset is looked up first and then replaces the process-wide
 * device's settings in one step. Methods that combine or parse settings call these accessors and
 * take no lock themselves, since the mutex is not recursive.
 */
#include "os/device/Device.h"

#include <cstdlib>

#include "os/base/Singleton.h"

namespace os {

Device::Configuration Device::phoneConfiguration() { return Configuration{}; }

Device::Configuration Device::tabletConfiguration() {
    // Starts from the phone defaults, so whatever is not set here, such as the system version and
    // both orientations, is the same in the two presets.
    Configuration c;
    c.idiom = UserInterfaceIdiom::Pad;
    c.model = "iPad";
    c.machine = "iPad4,1";
    c.screenSize = {768, 1024};
    c.screenScale = 2;
    return c;
}

std::optional<Device::Configuration> Device::configurationNamed(std::string_view name) {
    if (name == "phone") return phoneConfiguration();
    if (name == "tablet") return tabletConfiguration();
    return std::nullopt;
}

Device::Device() = default;
Device::Device(Configuration configuration) : config_(std::move(configuration)) {}

Ref<Device> Device::currentDevice() { return sharedSingleton<Device>(); }

void Device::setCurrentConfiguration(const Configuration& configuration) {
    currentDevice()->setConfiguration(configuration);
}

bool Device::configureFromArgument(std::string_view name) {
    auto config = configurationNamed(name);
    if (!config) return false;
    setCurrentConfiguration(*config);
    return true;
}

Device::Configuration Device::configuration() const {
    // The copy is complete before the lock is released, so its fields belong together. Several
    // single getters in a row can mix values from before and after a change.
    std::lock_guard lock(mutex_);
    return config_;
}

void Device::setConfiguration(const Configuration& configuration) {
    std::lock_guard lock(mutex_);
    config_ = configuration;
}

#define ZV_DEVICE_GETTER(type, name, field) \
    type Device::name() const {             \
        std::lock_guard lock(mutex_);       \
        return config_.field;               \
    }
// Changes one field and leaves the rest alone: setting the orientation neither turns the interface
// orientation nor swaps the sides of the screen size.
#define ZV_DEVICE_SETTER(type, name, field) \
    void Device::name(type value) {         \
        std::lock_guard lock(mutex_);       \
        config_.field = std::move(value);   \
    }

ZV_DEVICE_GETTER(UserInterfaceIdiom, userInterfaceIdiom, idiom)
ZV_DEVICE_SETTER(UserInterfaceIdiom, setUserInterfaceIdiom, idiom)
ZV_DEVICE_GETTER(DeviceOrientation, orientation, orientation)
ZV_DEVICE_SETTER(DeviceOrientation, setOrientation, orientation)
ZV_DEVICE_GETTER(InterfaceOrientation, interfaceOrientation, interfaceOrientation)
ZV_DEVICE_SETTER(InterfaceOrientation, setInterfaceOrientation, interfaceOrientation)
ZV_DEVICE_GETTER(std::string, systemName, systemName)
ZV_DEVICE_GETTER(std::string, systemVersion, systemVersion)
ZV_DEVICE_SETTER(std::string, setSystemVersion, systemVersion)
ZV_DEVICE_GETTER(std::string, model, model)
ZV_DEVICE_SETTER(std::string, setModel, model)
ZV_DEVICE_GETTER(std::string, machine, machine)
ZV_DEVICE_SETTER(std::string, setMachine, machine)
ZV_DEVICE_GETTER(double, foundationVersionNumber, foundationVersionNumber)
ZV_DEVICE_SETTER(double, setFoundationVersionNumber, foundationVersionNumber)
ZV_DEVICE_GETTER(Size, screenSize, screenSize)
ZV_DEVICE_SETTER(Size, setScreenSize, screenSize)
ZV_DEVICE_GETTER(double, screenScale, screenScale)
ZV_DEVICE_SETTER(double, setScreenScale, screenScale)

#undef ZV_DEVICE_GETTER
#undef ZV_DEVICE_SETTER

double Device::systemVersionFloat() const {
    std::string version = systemVersion();
    // Only the first two components count: "10.3.1" reads as 10.3.
    auto firstDot = version.find('.');
    // "10.3.1" has its second dot at index 4 and is cut to "10.3"; "8.4" and "9" stay whole.
    if (firstDot != std::string::npos) {
        auto secondDot = version.find('.', firstDot + 1);
        if (secondDot != std::string::npos) version.resize(secondDot);
    }
    char* end = nullptr;
    double v = std::strtod(version.c_str(), &end);
    // strtod leaves end at the start of the text when it finds no number there.
    return end == version.c_str() ? 0 : v;
}

Rect Device::screenBounds() const { return Rect{Point{0, 0}, screenSize()}; }

std::string Device::description() const {
    // One snapshot, so the four parts describe the same configuration even while another thread
    // changes it.
    auto c = configuration();
    return "<Device: " + c.model + " " + c.machine + " " + c.systemName + " " + c.systemVersion + ">";
}

}  // namespace os
