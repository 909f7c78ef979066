#pragma once
// A named property that animations can drive: how to read and write it on a target object, as a
// vector of numbers (1 for a scalar, 2 for a point or size, 4 for a rectangle x, y, width, height),
// and the threshold under which a change no longer counts. Properties are registered by name, once
// per process (the registry outlives singleton resets).
#include <functional>
#include <string>
#include <vector>

#include "os/base/Object.h"

namespace os::kit {

using AnimatableValue = std::vector<double>;

class AnimatableProperty : public Object {
public:
    using Reader = std::function<AnimatableValue(Object& target)>;
    using Writer = std::function<void(Object& target, const AnimatableValue& value)>;

    AnimatableProperty(std::string name, Reader reader, Writer writer, double threshold = 0.01);

    const std::string& name() const { return name_; }
    double threshold() const { return threshold_; }
    AnimatableValue read(Object& target) const { return reader_ ? reader_(target) : AnimatableValue{}; }
    void write(Object& target, const AnimatableValue& value) const {
        if (writer_) writer_(target, value);
    }

    // A typed form: the target is cast to T (the property is only ever used on T objects).
    template <class T, class R, class W>
    static Ref<AnimatableProperty> make(std::string name, R read, W write, double threshold = 0.01) {
        return os::make<AnimatableProperty>(
            std::move(name), [read](Object& o) { return read(static_cast<T&>(o)); },
            [write](Object& o, const AnimatableValue& v) { write(static_cast<T&>(o), v); }, threshold);
    }

    // Registry: registering a name again replaces it; an unknown name gives nullptr.
    static void add(const Ref<AnimatableProperty>& property);
    static Ref<AnimatableProperty> named(const std::string& name);

private:
    std::string name_;
    Reader reader_;
    Writer writer_;
    double threshold_;
};

}  // namespace os::kit
