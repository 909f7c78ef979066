#pragma once
// The application's interface files: the scenes of the storyboards "iPhone", "iPhone_AutoLayout",
// "iPhone_Flexible" and "iPad". The shell's own screens (roots, settings, admin, introduction,
// live help) are registered here; every other screen registers its scene through its subsystem's
// Install.cpp. A scene asked for that nobody registered is missing (logged as an error), never a
// grey screen: the only placeholders are the scenes of the phone assembly's components that no
// screen asks for, each listed with its reason.
#include <functional>
#include <string>
#include <vector>

class ZVSceneRegistry {
public:
    struct Scene {
        std::string storyboard;
        std::string identifier;
        std::string title;
        std::string reason;  // why it stays a placeholder
    };
    // The phone assembly's components whose scene no screen asks for.
    static const std::vector<Scene>& placeholderScenes();

    // Idempotent; runs the scene registrations added to the installer since the last call, then
    // the shell's own scenes and the placeholders of placeholderScenes() not registered yet.
    static void registerPlaceholderScenes();
    // Registers a placeholder showing `title` as the scene, inside a navigation controller when
    // asked, unless the scene already has a registration.
    static void registerPlaceholder(const std::string& storyboard, const std::string& identifier,
                                    const std::string& title, bool inNavigationController = false);
};
