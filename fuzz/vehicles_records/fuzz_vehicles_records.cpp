// Reads arbitrary bytes as the JSON the account profile and the image-cache index are made from:
// neither reader may fail, and the profile's stored form must read back to the same fields.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>

#include "app/vehicles/account/ZCRemoteUserProfile.h"
#include "app/vehicles/images/ZVImageCacheAssembler.h"
#include "os/json/JSONReader.h"
#include "os/storage/Sandbox.h"

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_vehicles_records: %s\n", what);
    std::abort();
}

std::filesystem::path& sandboxRoot() {
    static std::filesystem::path root;
    return root;
}

void setUpSandbox() {
    static bool done = [] {
        sandboxRoot() = std::filesystem::temp_directory_path() / ("zv-fuzz-records-" + std::to_string(::getpid()));
        os::Sandbox::setRoot(sandboxRoot().string());
        // Gone when the run ends, a replay of the corpus included.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(sandboxRoot(), ec);
        });
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUpSandbox();
    auto read = os::JSONReader::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.ok() || !read.value().dictionary()) return 0;
    const os::Dictionary& dictionary = *read.value().dictionary();

    ZCRemoteUserProfile profile(dictionary);
    ZCRemoteUserProfile reloaded;
    reloaded.updateFromDisk();
    check(reloaded.storedForm() == profile.storedForm(), "the stored profile reads back differently");

    auto cache = ZVImageCacheAssembler::sharedInstance()->createImageCache(dictionary);
    auto document = ZVImageCacheAssembler::sharedInstance()->writeImageCache(*cache);
    check(document.contains("cachedIds") && document.contains("size"), "the index document lacks its keys");
    cache->operationQueue()->waitUntilAllOperationsAreFinished();
    return 0;
}
