#pragma once
#include <functional>

namespace os {

// Anything that runs blocks later: dispatch queues, operation queues. Lets os/base hand work to
// queues without depending on os/runtime.
class Executor {
public:
    virtual ~Executor() = default;
    virtual void async(std::function<void()> block) = 0;
};

}  // namespace os
