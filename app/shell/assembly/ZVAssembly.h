#pragma once
// The base assembly of the application's components. Each device idiom has its subclass
// (ZVAssembly_iPhone, ZVAssembly_iPad), which overrides `storyboard` and adds its screens; the
// subsystems' own assemblies come after it in the factory (see ZVInstaller).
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

protected:
    // A storyboard component: singleton, made with the storyboard's name.
    void defineStoryboard(const std::string& key, const std::string& name);
    // A screen from the storyboard component `storyboardKey` with the scene `identifier`.
    os::kit::ComponentDefinition& defineScreen(const std::string& key, const std::string& storyboardKey,
                                               const std::string& identifier);
};
