// Reads arbitrary bytes as JSON; whatever reads must write, and read back to an equal value,
// in both the compact and the pretty form.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_json: %s\n", what);
    std::abort();
}

// Reads the text once, then writes and rereads that one value in compact and in pretty form. Text
// the reader refuses ends the run quietly; after a successful read, any failure to write, reread
// or compare equal aborts.
void roundTrip(std::string_view text, bool fragments) {
    os::JSONReader::Options readOptions;
    readOptions.allowFragments = fragments;
    auto read = os::JSONReader::read(text, readOptions);
    if (!read.ok()) return;
    const os::Value& value = read.value();
    // With fragments allowed the value may be one the object test refuses, so the test binds only
    // when they are not.
    check(fragments || os::JSONWriter::isValidJSONObject(value), "a value read is not valid to write");
    for (bool pretty : {false, true}) {
        os::JSONWriter::Options writeOptions;
        writeOptions.pretty = pretty;
        writeOptions.allowFragments = fragments;
        auto written = os::JSONWriter::write(value, writeOptions);
        check(written.ok(), "a value read does not write");
        // Rereads with the options of the first read, so a fragment accepted then is not refused
        // now.
        auto back = os::JSONReader::read(written.value(), readOptions);
        check(back.ok(), "written text does not read back");
        check(back.value() == value, "value read back differs");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    roundTrip(text, false);
    // The second pass also covers texts that the first refuses only for being fragments.
    roundTrip(text, true);
    return 0;
}
