#pragma once
// The root of every reference object: identity, equality, class name, description,
// and per-key property observation.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace os {

template <class T> using Ref = std::shared_ptr<T>;
template <class T> using Weak = std::weak_ptr<T>;

template <class T, class... Args> Ref<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

class Value;
struct ObservationState;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Equality: identity unless a subclass says otherwise; hash agrees with isEqual.
    virtual bool isEqual(const Object& other) const;
    virtual std::size_t hash() const;
    static bool isEqual(const Ref<Object>& a, const Ref<Object>& b);  // nullptr-safe

    virtual std::string className() const;  // the unqualified C++ class name
    virtual std::string description() const;  // "<ClassName: 0x...>" unless overridden

    // Property observation. Handlers run synchronously on the changing thread, after the change.
    // `observer` is an opaque token used for removal (usually the observing object's address).
    using ObservationHandler = std::function<void(const std::string& keyPath, Object& object)>;
    void addObserver(const void* observer, const std::string& keyPath, ObservationHandler handler);
    // With `initial`, the handler is also called once at registration.
    struct ObservationOptions {
        bool initial = false;
    };
    void addObserver(const void* observer, const std::string& keyPath, ObservationOptions options,
                     ObservationHandler handler);
    // Returns false when the observer was not registered for that key path.
    bool removeObserver(const void* observer, const std::string& keyPath);
    void removeObserver(const void* observer);  // every key path of that observer
    bool hasObservers(const std::string& keyPath) const;

    void willChangeValueForKey(const std::string& key);
    void didChangeValueForKey(const std::string& key);

    // Keys whose change also changes `key` (dependent keys).
    virtual std::vector<std::string> keyPathsForValuesAffectingValueForKey(const std::string& key) const;
    // Value of a property by name, for key-path chains and descriptions; null when unknown.
    virtual Value valueForKey(const std::string& key) const;

    template <class T> Ref<T> self() { return std::static_pointer_cast<T>(shared_from_this()); }

private:
    // Made when the first observer registers: most objects are never observed.
    std::atomic<ObservationState*> observation_{nullptr};
    ObservationState& observationState();
    friend struct ObservationState;
};

template <class T, class U> Ref<T> cast(const Ref<U>& p) { return std::dynamic_pointer_cast<T>(p); }
template <class T, class U> bool isKindOf(const Ref<U>& p) { return dynamic_cast<const T*>(p.get()) != nullptr; }

// Demangled, namespace-free name of a type.
std::string demangledClassName(const std::type_info& type);

}  // namespace os
