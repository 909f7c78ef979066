/*
 * Collects a subclass's definitions once and keeps one for each key.
 */
#include "kits/injection/Assembly.h"

namespace os::kit {

const std::vector<Ref<ComponentDefinition>>& Assembly::definitions() {
    if (!collected_) {
        // Set first, so a defineComponents() that asks for definitions() does not start over.
        collected_ = true;
        defineComponents();
    }
    return definitions_;
}

// definitions_ holds the definition, so the returned reference stays usable until the key is
// defined again.
ComponentDefinition& Assembly::define(const std::string& key, std::type_index type,
                                      ComponentDefinition::Builder builder) {
    auto definition = make<ComponentDefinition>(key, type, std::move(builder));
    for (auto& existing : definitions_) {
        if (existing->key() == key) {
            existing = definition;
            return *definition;
        }
    }
    definitions_.push_back(definition);
    return *definition;
}

}  // namespace os::kit
