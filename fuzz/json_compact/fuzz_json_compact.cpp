// Reads arbitrary bytes both as a Value and as a CompactDocument: both must accept or refuse it
// alike (the same error code), the document must convert to the same value, kinds and key order
// included, and its nodes must answer as the value's elements do.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "os/json/CompactDocument.h"
#include "os/json/JSONReader.h"

namespace {

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_json_compact: %s\n", what);
    std::abort();
}

// Compares the bytes, not the numbers: 0.0 == -0.0 is true though their sign bits differ, and a
// NaN never equals itself.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Walks the node and the value together.
void compare(const os::CompactDocument::Node& node, const os::Value& value) {
    using T = os::CompactDocument::Type;
    switch (value.type()) {
    case os::Value::Type::Null: require(node.type() == T::Null, "null differs"); return;
    case os::Value::Type::Bool: require(node.boolean() == value.boolean(), "bool differs"); return;
    case os::Value::Type::Integer: require(node.integer() == value.integer(), "integer differs"); return;
    case os::Value::Type::Real:
        // The kind is tested first, so the node's real is dereferenced only when it has one.
        require(node.isReal() && sameBits(*node.real(), *value.real()), "real differs");
        return;
    case os::Value::Type::Text: require(node.text() == std::string_view(*value.text()), "text differs"); return;
    case os::Value::Type::Array: {
        const os::Array& array = *value.array();
        // Equal sizes are required before the walk, which keeps array[i++] in range below.
        require(node.isArray() && node.size() == array.size(), "array size differs");
        std::size_t i = 0;
        for (auto element : node.elements()) compare(element, array[i++]);
        // Indexes run from 0 to size - 1, so the size itself is the first one past the end; it
        // must give a null node, not fail.
        require(node.at(array.size()).isNull(), "element past the end is not null");
        return;
    }
    case os::Value::Type::Dictionary: {
        const os::Dictionary& dictionary = *value.dictionary();
        require(node.isDictionary() && node.size() == dictionary.size(), "dictionary size differs");
        std::size_t i = 0;
        for (const auto& [key, entry] : dictionary) {
            // Position i in the node must hold the key the dictionary gives at step i, so the same
            // keys in another order abort here.
            require(node.keyAt(i) == key, "key or key order differs");
            compare(node.valueAt(i), entry);
            // The entry is checked a second time through lookup by key, which must lead to an
            // equal value as access by position does.
            auto found = node.find(key);
            require(found.has_value(), "key not found");
            compare(*found, entry);
            ++i;
        }
        return;
    }
    // A Value can be of kinds not handled above; reaching one means that the reader made something
    // JSON cannot express.
    default: require(false, "the reader made a kind JSON has not");
    }
}

void check(std::string_view text, bool fragments, std::size_t maxDepth) {
    os::JSONReader::Options options;
    options.allowFragments = fragments;
    options.maxDepth = maxDepth;
    auto value = os::JSONReader::read(text, options);
    auto document = os::CompactDocument::read(text, options);
    // Both outcomes must agree before either result is opened: past this point one ok() speaks for
    // both, so the error codes or the values can be taken from each.
    require(value.ok() == document.ok(), "one reader accepts what the other refuses");
    if (!value.ok()) {
        require(value.error().code == document.error().code, "error codes differ");
        return;
    }
    compare(document.value().root(), value.value());
    // The walk above tests the nodes' own answers; this tests the conversion of the whole
    // document, which is separate work.
    require(document.value().toValue() == value.value(), "converted value differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(text, false, 512);
    // The low limit lets short inputs reach the depth refusal: brackets nested well past 3 levels
    // are enough, where the first call needs more than 500.
    check(text, true, 3);
    return 0;
}
