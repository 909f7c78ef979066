// Keyed archives: any input decodes or fails cleanly; what decodes archives again and decodes back.
#include <cstdint>
#include <cstdlib>

#include "os/storage/KeyedArchiver.h"

namespace {

// Archivable class that input archives can name. It covers a double, a 32-bit integer, an optional
// string and a nested value, and both methods must use the same keys for the fields to survive.
struct FuzzPoint : os::Object, os::Archivable {
    double x = 0;
    std::int32_t n = 0;
    std::optional<std::string> name;
    os::Value child;
    void encodeWithCoder(os::KeyedArchiver& c) const override {
        c.encodeDoubleForKey(x, "x");
        c.encodeInt32ForKey(n, "n");
        c.encodeObjectForKey(name ? os::Value(*name) : os::Value(), "name");
        c.encodeObjectForKey(child, "child");
    }
    bool initWithCoder(const os::KeyedUnarchiver& c) override {
        x = c.decodeDoubleForKey("x");
        n = c.decodeInt32ForKey("n");
        name = c.decodeStringForKey("name");
        child = c.decodeObjectForKey("child");
        // encodeWithCoder never writes "refuse", so only an input archive can make decoding fail
        // here; a point that was decoded and archived again is not refused.
        return !c.decodeBoolForKey("refuse");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initializer registers the class once per process, before the first archive is
    // decoded.
    static bool registered = [] {
        os::registerArchivableClass<FuzzPoint>("FuzzPoint");
        return true;
    }();
    (void)registered;
    os::Data input(data, data + size);
    auto value = os::KeyedUnarchiver::unarchiveObjectWithData(input);
    (void)os::KeyedUnarchiver::unarchiveObjectWithData(input, std::vector<std::string>{"Other"});
    if (!value) return 0;
    auto archived = os::KeyedArchiver::archivedDataWithRootObject(*value);
    // From here a failure is an error, because the value came out of an archive. Only the presence
    // of a result is checked, not its equality with the first value.
    if (!archived) std::abort();
    if (!os::KeyedUnarchiver::unarchiveObjectWithData(*archived)) std::abort();
    return 0;
}
