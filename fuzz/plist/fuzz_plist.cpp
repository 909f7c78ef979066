// XML property lists: any input parses or fails cleanly; what parses writes back, and the written
// text reads back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "os/storage/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto value = os::PropertyList::parse(input);
    if (!value) return 0;
    auto text = os::PropertyList::write(*value);
    if (!text) std::abort();  // everything the reader makes can be written
    auto again = os::PropertyList::parse(*text);
    if (!again) std::abort();
    auto text2 = os::PropertyList::write(*again);
    if (!text2 || *text2 != *text) std::abort();
    return 0;
}
