#pragma once
// Named notifications, delivered synchronously on the posting thread in registration order.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "os/base/Executor.h"
#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {

struct Notification {
    std::string name;
    Ref<Object> object;  // the sender, may be null
    Dictionary userInfo;
};

class NotificationCenter : public Object {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter() override;

    // The process-wide centre (reset between tests through the singleton registry).
    static Ref<NotificationCenter> defaultCenter();

    // `observer` is an opaque token used for removal. An empty name matches every name; a null
    // object matches every sender, a non-null one only that sender (held weakly: once it is gone
    // the registration matches nothing).
    void addObserver(const void* observer, Handler handler, const std::string& name,
                     const Ref<Object>& object = nullptr);
    // As above, with the observer held weakly: nothing is delivered once it is gone.
    void addObserver(const Ref<Object>& observer, Handler handler, const std::string& name,
                     const Ref<Object>& object = nullptr);

    // Block observer. With a queue the block runs there, otherwise on the posting thread.
    // Returns the token to remove it with; the centre keeps the registration until then.
    Ref<Object> addObserverForName(const std::string& name, const Ref<Object>& object, Executor* queue,
                                   Handler block);

    void removeObserver(const void* observer);  // every registration of that observer (or token)
    void removeObserver(const Ref<Object>& observerOrToken) { removeObserver(observerOrToken.get()); }
    // Registrations of `observer` for that name and sender; an empty name or a null object matches any.
    void removeObserver(const void* observer, const std::string& name, const Ref<Object>& object = nullptr);

    void post(const std::string& name, const Ref<Object>& object = nullptr, Dictionary userInfo = {});
    void post(const Notification& notification);

    // Registrations currently held (for tests and leak checks).
    std::size_t observerCount() const;

private:
    struct Registration;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Registration>> registrations_;
    void add(std::shared_ptr<Registration> reg);
    static void deliver(Registration& r, const Notification& n);
};

namespace detail {
// Called by Object's destructor: drops the default centre's registrations of that observer.
void notificationObserverDestroyed(const void* observer);
}  // namespace detail

}  // namespace os
