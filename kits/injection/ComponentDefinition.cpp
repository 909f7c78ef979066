/*
 * Stores the recipe for a component, builder and injections, without running it; the setters
 * return the definition, so calls can be chained.
 */
#include "kits/injection/ComponentDefinition.h"

namespace os::kit {

ComponentDefinition::ComponentDefinition(std::string key, std::type_index type, Builder builder)
    : key_(std::move(key)), type_(type), builder_(std::move(builder)) {}

ComponentDefinition& ComponentDefinition::setScope(ComponentScope scope) {
    scope_ = scope;
    return *this;
}

// A name given twice is kept twice, and both injections run.
ComponentDefinition& ComponentDefinition::injectProperty(std::string name, Injection inject) {
    injections_.push_back({std::move(name), std::move(inject)});
    return *this;
}

std::vector<std::string> ComponentDefinition::injectedPropertyNames() const {
    std::vector<std::string> names;
    for (const auto& i : injections_) names.push_back(i.name);
    return names;
}

}  // namespace os::kit
