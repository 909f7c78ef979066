/*
 * Makes components from the definitions of its assemblies. A lookup takes mutex_, calls load() to
 * merge the definitions on first use, and passes the one it finds to build(), which runs the
 * builder and then the property injections. Both may ask the factory for further components on the
 * same thread, so mutex_ has to be recursive; it stays locked meanwhile, so a builder must not
 * wait for another thread that uses this factory. building_ is the stack of keys in progress, by
 * which cycles are found.
 */
#include "kits/injection/ComponentFactory.h"

#include <algorithm>

#include "os/base/Singleton.h"

namespace os::kit {

namespace {

struct DefaultSlot {
    std::mutex mutex;
    Ref<ComponentFactory> factory;
};

DefaultSlot& slot() {
    // Not deleted, so the slot can still be used while other statics are destroyed.
    static DefaultSlot* s = [] {
        auto* created = new DefaultSlot;
        registerSingletonReset("kit.injection.defaultFactory", [] { ComponentFactory::setDefaultFactory(nullptr); });
        return created;
    }();
    return *s;
}

std::string chain(const std::vector<std::string>& keys, const std::string& last) {
    std::string text;
    for (const auto& k : keys) text += k + " -> ";
    return text + last;
}

}  // namespace

ComponentFactory::ComponentFactory(std::vector<Ref<Assembly>> assemblies) : assemblies_(std::move(assemblies)) {}

ComponentFactory::~ComponentFactory() = default;

void ComponentFactory::load() {
    std::lock_guard lock(mutex_);
    // loading_ stops a second pass when an assembly asks the factory for something while it is
    // being collected.
    if (loaded_ || loading_) return;
    loading_ = true;
    for (const auto& assembly : assemblies_) {
        if (!assembly) continue;
        for (const auto& definition : assembly->definitions()) {
            auto found = byKey_.find(definition->key());
            if (found != byKey_.end()) {
                // A later assembly's definition wins but takes the earlier one's place: a, b
                // followed by a new a gives new a, b.
                std::replace(definitions_.begin(), definitions_.end(), found->second, definition);
                found->second = definition;
            } else {
                definitions_.push_back(definition);
                byKey_[definition->key()] = definition;
            }
        }
    }
    // Set before the singletons are built, as their builders come back through load(). If one
    // throws, the factory stays loaded and the rest are built when asked for.
    loaded_ = true;
    loading_ = false;
    for (const auto& definition : definitions_)
        if (definition->scope() == ComponentScope::Singleton) build(*definition);
}

bool ComponentFactory::isLoaded() const {
    auto& self = const_cast<ComponentFactory&>(*this);
    std::lock_guard lock(self.mutex_);
    return loaded_;
}

bool ComponentFactory::hasComponentForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    load();
    return byKey_.count(key) != 0;
}

std::vector<std::string> ComponentFactory::keys() {
    std::lock_guard lock(mutex_);
    load();
    std::vector<std::string> result;
    for (const auto& d : definitions_) result.push_back(d->key());
    return result;
}

Ref<Object> ComponentFactory::componentForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    load();
    auto found = byKey_.find(key);
    if (found == byKey_.end())
        Exception::raise(kInvalidArgumentException, "No component is defined for the key \"" + key + "\"");
    auto definition = found->second;  // keep it alive while it builds
    return build(*definition);
}

// Matches the declared class exactly, not its bases. No match gives null, whereas an unknown key
// raises.
Ref<Object> ComponentFactory::componentForType(std::type_index type) {
    std::lock_guard lock(mutex_);
    load();
    Ref<ComponentDefinition> match;
    for (const auto& definition : definitions_) {
        if (definition->type() != type) continue;
        if (match)
            Exception::raise(kInvalidArgumentException, "Several components are defined for one class: \"" +
                                                            match->key() + "\" and \"" + definition->key() + "\"");
        match = definition;
    }
    return match ? build(*match) : nullptr;
}

void ComponentFactory::inject(const Ref<Object>& object) {
    if (!object) return;
    std::lock_guard lock(mutex_);
    load();
    // The object's dynamic class; the first definition for it is used, even where
    // componentForType() would raise.
    std::type_index type(typeid(*object));
    for (const auto& definition : definitions_) {
        if (definition->type() == type) {
            auto keep = definition;
            runInjections(*keep, *object);
            return;
        }
    }
}

Ref<Object> ComponentFactory::build(const ComponentDefinition& definition) {
    const std::string& key = definition.key();
    bool singleton = definition.scope() == ComponentScope::Singleton;
    if (singleton) {
        auto made = singletons_.find(key);
        if (made != singletons_.end()) return made->second;
    }
    // If a builds b and b asks for a, the message ends in a -> b -> a.
    if (std::find(building_.begin(), building_.end(), key) != building_.end())
        Exception::raise(kInternalInconsistencyException, "Circular component definition: " + chain(building_, key));

    building_.push_back(key);
    Ref<Object> component;
    try {
        // A null result is returned but not kept, so a singleton's builder runs again at the next
        // request.
        component = definition.builder() ? definition.builder()(*this) : nullptr;
        if (component) {
            // A singleton is known before its properties are set, so properties may refer back to it.
            if (singleton) singletons_[key] = component;
            building_.pop_back();
            runInjections(definition, *component);
        } else {
            building_.pop_back();
        }
    } catch (...) {
        // The key is still on the stack if the builder threw, already off it if an injection did.
        // Forgetting the singleton keeps a half-set one from later requests.
        if (!building_.empty() && building_.back() == key) building_.pop_back();
        if (singleton) singletons_.erase(key);
        throw;
    }
    return component;
}

void ComponentFactory::runInjections(const ComponentDefinition& definition, Object& component) {
    // The key itself is off the stack by now, so this marker catches a per-request component whose
    // properties ask for its own key; without it, instances would be built without end.
    const std::string marker = definition.key() + " (properties)";
    if (std::find(building_.begin(), building_.end(), marker) != building_.end())
        Exception::raise(kInternalInconsistencyException,
                         "Circular component definition: " + chain(building_, definition.key()));
    building_.push_back(marker);
    try {
        for (const auto& injection : definition.propertyInjections())
            if (injection.inject) injection.inject(component, *this);
    } catch (...) {
        building_.pop_back();
        throw;
    }
    building_.pop_back();
}

void ComponentFactory::makeDefault() { setDefaultFactory(std::static_pointer_cast<ComponentFactory>(shared_from_this())); }

Ref<ComponentFactory> ComponentFactory::defaultFactory() {
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    return s.factory;
}

void ComponentFactory::setDefaultFactory(Ref<ComponentFactory> factory) {
    // Outlives the lock: releasing the last reference may destroy components, whose destructors
    // could call defaultFactory() and take the same mutex.
    Ref<ComponentFactory> old;
    {
        auto& s = slot();
        std::lock_guard lock(s.mutex);
        old = std::exchange(s.factory, std::move(factory));
    }
}

}  // namespace os::kit
