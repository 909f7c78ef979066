#pragma once
// Nibs written in code: a registered builder makes the top-level objects for an owner (filling the
// owner's outlets as it goes). Each object that is a view is marked as decoded from a nib and gets
// awakeFromNib after all are made. A missing nib gives nullptr.

#include <functional>
#include <string>
#include <vector>

#include "os/base/Object.h"

namespace os {

class Nib : public Object {
public:
    using Builder = std::function<std::vector<Ref<Object>>(const Ref<Object>& owner)>;

    explicit Nib(std::string name);

    static void registerNib(const std::string& name, Builder builder);
    static bool hasNib(const std::string& name);
    static void removeAllNibs();  // tests
    // nullptr when no nib of that name is registered.
    static Ref<Nib> nibWithName(const std::string& name);

    const std::string& name() const { return name_; }
    // New top-level objects, in the nib's order (empty when the nib has gone).
    std::vector<Ref<Object>> instantiateWithOwner(const Ref<Object>& owner = nullptr) const;
    // The first top-level object as T, or nullptr.
    template <class T> Ref<T> instantiateFirst(const Ref<Object>& owner = nullptr) const {
        auto objects = instantiateWithOwner(owner);
        return objects.empty() ? nullptr : std::dynamic_pointer_cast<T>(objects.front());
    }

private:
    std::string name_;
};

}  // namespace os
