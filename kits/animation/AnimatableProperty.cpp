/*
 * Stores animatable properties by name in one process-wide table guarded by a mutex.
 */
#include "kits/animation/AnimatableProperty.h"

#include <map>
#include <mutex>

namespace os::kit {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, Ref<AnimatableProperty>> properties;
};

Registry& registry() {
    // Never deleted, so the table stays usable while other statics are destroyed at exit.
    static Registry* r = new Registry;
    return *r;
}

}  // namespace

AnimatableProperty::AnimatableProperty(std::string name, Reader reader, Writer writer, double threshold)
    : name_(std::move(name)), reader_(std::move(reader)), writer_(std::move(writer)), threshold_(threshold) {}

void AnimatableProperty::add(const Ref<AnimatableProperty>& property) {
    if (!property) return;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Replacing an entry does not disturb animations that already hold a reference to the old
    // property.
    r.properties[property->name()] = property;
}

Ref<AnimatableProperty> AnimatableProperty::named(const std::string& name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = r.properties.find(name);
    return found == r.properties.end() ? nullptr : found->second;
}

}  // namespace os::kit
