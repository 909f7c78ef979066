#pragma once
// The ZIP dialog the ZIP controller holds for its callers (the vehicle selection subsystem
// provides it): asks for a ZIP code when none is known, then runs the block.

#include <functional>
#include <memory>

#include "os/base/Object.h"

class ZVZipSelectionPrompt {
public:
    virtual ~ZVZipSelectionPrompt() = default;
    // Runs the block at once when a ZIP code is known; otherwise shows the dialog and runs it
    // once the shopper's ZIP code is accepted.
    virtual void promptForZipIfNeeded(std::function<void()> block) = 0;
};

// Makes the ZIP dialog when the ZIP controller first asks for it: a service of the registry,
// provided by the vehicle selection subsystem; without it there is no dialog.
class ZVZipSelectionPromptMaker {
public:
    static constexpr const char* kName = "ZVZipSelectionPromptMaker";
    virtual ~ZVZipSelectionPromptMaker() = default;
    virtual std::shared_ptr<ZVZipSelectionPrompt> makeZipSelectionPrompt() = 0;
};
