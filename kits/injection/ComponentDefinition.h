#pragma once
// How one component is made: its key, its declared class, a builder (a class with its initialiser
// and parameters, or a factory component and one of its methods: either way a function of the
// factory, so parameters are worked out when the component is built), property injections run on
// the built object, and a scope.
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "os/base/Object.h"

namespace os::kit {

class ComponentFactory;

enum class ComponentScope {
    PerRequest,  // a new instance for every request (the default)
    Singleton,   // one instance per factory, built when the factory loads
};

class ComponentDefinition : public Object {
public:
    using Builder = std::function<Ref<Object>(ComponentFactory& factory)>;
    using Injection = std::function<void(Object& component, ComponentFactory& factory)>;
    struct PropertyInjection {
        std::string name;
        Injection inject;
    };

    ComponentDefinition(std::string key, std::type_index type, Builder builder);

    const std::string& key() const { return key_; }
    std::type_index type() const { return type_; }
    ComponentScope scope() const { return scope_; }
    ComponentDefinition& setScope(ComponentScope scope);

    // Sets a property of the built component; the setter gets the factory to reach other
    // components. The order of the calls is the order of injection.
    ComponentDefinition& injectProperty(std::string name, Injection inject);
    template <class T, class Setter>
    ComponentDefinition& injectProperty(std::string name, Setter setter) {
        return injectProperty(std::move(name), [setter](Object& component, ComponentFactory& factory) {
            setter(static_cast<T&>(component), factory);
        });
    }
    const std::vector<PropertyInjection>& propertyInjections() const { return injections_; }
    std::vector<std::string> injectedPropertyNames() const;

    const Builder& builder() const { return builder_; }

private:
    std::string key_;
    std::type_index type_;
    Builder builder_;
    ComponentScope scope_ = ComponentScope::PerRequest;
    std::vector<PropertyInjection> injections_;
};

}  // namespace os::kit
