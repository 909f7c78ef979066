/*
 * Looks up the held configuration by key, giving an empty value when it is null.
 */
#include "app/core/ZCObjectManagerBuilder.h"

os::Value ZCObjectManagerBuilder::valueForKey(const std::string& key) const {
    if (key == "networkConfiguration")
        return networkConfiguration_ ? os::Value(os::Ref<os::Object>(networkConfiguration_)) : os::Value();
    return Object::valueForKey(key);
}
