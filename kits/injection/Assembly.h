#pragma once
// A set of component definitions. A subclass defines its components in defineComponents(); it
// overrides a definition of its base by calling the base's defineComponents() first and defining
// the same key again (the key keeps its place in the order).
//
//   class PhoneAssembly : public BaseAssembly {
//       void defineComponents() override {
//           BaseAssembly::defineComponents();
//           define<HomeScreen>("homeViewController", [](ComponentFactory& f) {
//               return make<HomeScreen>(f.componentForKey<Storyboard>("storyboard"));
//           }).setScope(ComponentScope::PerRequest);
//       }
//   };
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "kits/injection/ComponentDefinition.h"

namespace os::kit {

class Assembly : public Object {
public:
    virtual void defineComponents() = 0;

    // The definitions in order, collected on first use.
    const std::vector<Ref<ComponentDefinition>>& definitions();

protected:
    ComponentDefinition& define(const std::string& key, std::type_index type, ComponentDefinition::Builder builder);
    template <class T, class Builder>
    ComponentDefinition& define(const std::string& key, Builder builder) {
        static_assert(std::is_base_of_v<Object, T>, "components are objects");
        return define(key, std::type_index(typeid(T)),
                      [builder](ComponentFactory& factory) -> Ref<Object> { return builder(factory); });
    }

private:
    std::vector<Ref<ComponentDefinition>> definitions_;
    bool collected_ = false;
};

}  // namespace os::kit
