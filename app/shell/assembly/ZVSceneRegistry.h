#pragma once
// The application's interface files: the scenes of the storyboards "iPhone", "iPhone_AutoLayout",
// "iPhone_Flexible" and "iPad". The shell's own screens (roots, settings, admin, introduction,
// live help) are registered here; every other scene whose screen is not built yet is registered as
// a plain placeholder showing the section's title; a scene registered earlier is left alone.
#include <functional>
#include <string>
#include <vector>

class ZVSceneRegistry {
public:
    struct Scene {
        std::string storyboard;
        std::string identifier;
        std::string title;
    };
    static const std::vector<Scene>& scenes();

    // Idempotent; runs the scene registrations added to the installer since the last call, then
    // registers the placeholders of scenes that have no registration yet.
    static void registerPlaceholderScenes();
    // Registers a placeholder showing `title` as the scene, inside a navigation controller when
    // asked, unless the scene already has a registration.
    static void registerPlaceholder(const std::string& storyboard, const std::string& identifier,
                                    const std::string& title, bool inNavigationController = false);
};
