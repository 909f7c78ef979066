#pragma once
// An operation that runs its blocks one after the other (stopping early once cancelled).

#include <mutex>
#include <vector>

#include "os/runtime/Operation.h"

namespace os {

class BlockOperation : public Operation {
public:
    BlockOperation() = default;
    explicit BlockOperation(Block block);
    static Ref<BlockOperation> create(Block block) { return make<BlockOperation>(std::move(block)); }

    void addExecutionBlock(Block block);
    std::vector<Block> executionBlocks() const;
    void main() override;

private:
    mutable std::mutex blocksMutex_;
    std::vector<Block> blocks_;
};

}  // namespace os
