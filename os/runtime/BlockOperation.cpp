/*
 * Keeps a mutex-guarded list of blocks and runs them in order on the thread that calls main.
 */
#include "os/runtime/BlockOperation.h"

namespace os {

BlockOperation::BlockOperation(Block block) {
    if (block) blocks_.push_back(std::move(block));
}

void BlockOperation::addExecutionBlock(Block block) {
    if (!block) return;
    std::lock_guard lock(blocksMutex_);
    blocks_.push_back(std::move(block));
}

std::vector<Operation::Block> BlockOperation::executionBlocks() const {
    std::lock_guard lock(blocksMutex_);
    return blocks_;
}

void BlockOperation::main() {
    // Iterates a copy, so a block may add others without deadlock.
    for (auto& block : executionBlocks()) {
        if (isCancelled()) return;
        block();
    }
}

}  // namespace os
