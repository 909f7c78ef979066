#pragma once
// Writes a Value as JSON text (always UTF-8).
//
// - Compact by default; Options::pretty puts each member and element on its own line, indented by
//   two spaces a level, with "key": value (a space after the colon) and [] / {} for empty containers.
// - Keys in insertion order, or in byte order with Options::sortedKeys.
// - true/false for booleans, integers exactly, reals in the shortest text that reads back as the
//   same double (a real with an integral value is written without a fraction: 2015.0 -> 2015).
// - Texts escaped: \" \\ \b \f \n \r \t, other control characters as \u00XX; "/" and non-ASCII
//   characters are written as they are.
// - Fails (JSONErrorDomain, the path of the value in kJSONErrorPathKey) on data, dates, object
//   references, NaN and infinities, texts or keys that are not UTF-8, nesting deeper than
//   Options::maxDepth, and a top level that is not an array or dictionary (unless allowFragments).

#include <cstddef>
#include <string>

#include "os/base/Value.h"
#include "os/json/JSONResult.h"

namespace os {

class JSONWriter {
public:
    struct Options {
        bool pretty = false;
        bool sortedKeys = false;
        bool allowFragments = false;
        std::size_t maxDepth = 512;  // capped like the reader's, at JSONReader::kMaxDepthCap
    };

    static JSONResult<std::string> write(const Value& value, Options options);
    static JSONResult<std::string> write(const Value& value) { return write(value, Options{}); }
    // The same text as bytes (for a file or a document store).
    static JSONResult<Data> writeData(const Value& value, Options options);
    static JSONResult<Data> writeData(const Value& value) { return writeData(value, Options{}); }
    // The same for a container held outside a Value, without copying it into one.
    static JSONResult<std::string> write(const Dictionary& dictionary, Options options);
    static JSONResult<std::string> write(const Dictionary& dictionary) { return write(dictionary, Options{}); }
    static JSONResult<std::string> write(const Array& array, Options options);
    static JSONResult<std::string> write(const Array& array) { return write(array, Options{}); }

    // True when write() with default options would succeed: the top level is an array or a
    // dictionary and everything inside can be written as JSON.
    static bool isValidJSONObject(const Value& value);
};

}  // namespace os
