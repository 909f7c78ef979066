#pragma once
// The base assembly of the application's components. Each device idiom has its subclass
// (ZVAssembly_iPhone, ZVAssembly_iPad), which overrides `storyboard` and adds its screens.
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "kits/injection/Assembly.h"
#include "kits/injection/ComponentFactory.h"

namespace os {
class Storyboard;
class ViewController;
}  // namespace os

class ZVAssembly : public os::kit::Assembly {
public:
    void defineComponents() override;

    // Components that later subsystems contribute to every assembly (for example the ZIP
    // controller and the grouped dealer inventory repository); they are defined after the
    // assembly's own, and a key defined here replaces the assembly's definition of it.
    struct ExternalComponent {
        std::string key;
        std::type_index type;
        os::kit::ComponentDefinition::Builder builder;
        os::kit::ComponentScope scope = os::kit::ComponentScope::PerRequest;
    };
    static void registerExternalComponent(ExternalComponent component);
    static void removeExternalComponents();  // tests

protected:
    // A storyboard component: singleton, made with the storyboard's name.
    void defineStoryboard(const std::string& key, const std::string& name);
    // A screen from the storyboard component `storyboardKey` with the scene `identifier`.
    os::kit::ComponentDefinition& defineScreen(const std::string& key, const std::string& storyboardKey,
                                               const std::string& identifier);
    void defineExternalComponents();
};
