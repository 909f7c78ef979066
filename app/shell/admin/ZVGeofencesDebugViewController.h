#pragma once
// A tester's listing of the stored geofences beside the regions the device monitors, rebuilt
// each time the screen is about to appear.
#include <string>

#include "os/ui/ViewController.h"

namespace os {
class TextView;
}

class ZVGeofencesDebugViewController : public os::ViewController {
public:
    ZVGeofencesDebugViewController() { setTitle("Geofences"); }

    os::Ref<os::TextView> outputTextArea() const { return outputTextArea_.lock(); }
    void setOutputTextArea(const os::Ref<os::TextView>& v) { outputTextArea_ = v; }

    void viewWillAppear(bool animated) override;
    // The stored geofences (from the geofence provider; those without both coordinates are left
    // out) sorted by dealer id as text, then the monitored regions sorted by identifier.
    std::string allGeofenceDebugOutput() const;
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    // The scene "GeofenceDebug" of "iPhone_Flexible".
    static void registerScene();

    std::string className() const override { return "ZVGeofencesDebugViewController"; }

private:
    os::Weak<os::TextView> outputTextArea_;
};
