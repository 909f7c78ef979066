// The selected-options document: read from any bytes, then written back.
#include "app/research/ZVSelectedOptionsRepository.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto repository = os::make<ZVSelectedOptionsRepository>("/nonexistent/SelectedOptionsRepository.json");
    os::Error error;
    (void)repository->loadFromContents(os::Data(data, data + size), "json", &error);
    (void)repository->contentsForType("json", nullptr);
    return 0;
}
