#pragma once
// Builds components from the definitions of its assemblies (a later assembly's key replaces an
// earlier one's). It loads on first use: the definitions are registered, then every singleton is
// built at once, in definition order. Requests and builds run under one lock; a component whose
// building needs itself (other than through a singleton already made) is a circular definition
// and raises, as does an unknown key.
#include <map>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "kits/injection/Assembly.h"
#include "os/base/Exception.h"

namespace os::kit {

class ComponentFactory : public Object {
public:
    explicit ComponentFactory(std::vector<Ref<Assembly>> assemblies);
    explicit ComponentFactory(Ref<Assembly> assembly) : ComponentFactory(std::vector<Ref<Assembly>>{std::move(assembly)}) {}
    ~ComponentFactory() override;

    void load();
    bool isLoaded() const;

    bool hasComponentForKey(const std::string& key);
    std::vector<std::string> keys();

    // Raises kInvalidArgumentException for a key no assembly defines.
    Ref<Object> componentForKey(const std::string& key);
    template <class T> Ref<T> componentForKey(const std::string& key) { return cast<T>(componentForKey(key)); }

    // The one component defined with that class: nullptr when none is, kInvalidArgumentException
    // when several are.
    Ref<Object> componentForType(std::type_index type);
    template <class T> Ref<T> componentForType() { return cast<T>(componentForType(std::type_index(typeid(T)))); }

    // Runs the property injections of the definition made for the object's own class, when there
    // is one; otherwise changes nothing. Loads the factory.
    void inject(const Ref<Object>& object);

    // The process-wide default factory (nullptr until one is made default); guarded by one lock.
    void makeDefault();
    static Ref<ComponentFactory> defaultFactory();
    static void setDefaultFactory(Ref<ComponentFactory> factory);

private:
    std::recursive_mutex mutex_;
    std::vector<Ref<Assembly>> assemblies_;
    std::vector<Ref<ComponentDefinition>> definitions_;
    std::map<std::string, Ref<ComponentDefinition>> byKey_;
    std::map<std::string, Ref<Object>> singletons_;
    std::vector<std::string> building_;
    bool loaded_ = false;
    bool loading_ = false;

    Ref<Object> build(const ComponentDefinition& definition);
    void runInjections(const ComponentDefinition& definition, Object& component);
};

}  // namespace os::kit
