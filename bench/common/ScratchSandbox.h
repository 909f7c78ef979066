#pragma once
// A bench's sandbox: a folder of its own under the temporary folder, the process's sandbox root
// while the object lives, removed when it goes (however main returns).
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "os/storage/Sandbox.h"

namespace zvbench {

class ScratchSandbox {
public:
    explicit ScratchSandbox(const std::string& name)
        : path_((std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string()) {
        os::Sandbox::setRoot(path_);
    }
    ~ScratchSandbox() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchSandbox(const ScratchSandbox&) = delete;
    ScratchSandbox& operator=(const ScratchSandbox&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace zvbench
