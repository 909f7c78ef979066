#pragma once
// The ZIP dialog the ZIP controller holds for its callers (the vehicle selection subsystem
// provides it): asks for a ZIP code when none is known, then runs the block.

#include <functional>

#include "os/base/Object.h"

class ZVZipSelectionPrompt {
public:
    virtual ~ZVZipSelectionPrompt() = default;
    // Runs the block at once when a ZIP code is known; otherwise shows the dialog and runs it
    // once the shopper's ZIP code is accepted.
    virtual void promptForZipIfNeeded(std::function<void()> block) = 0;
};
