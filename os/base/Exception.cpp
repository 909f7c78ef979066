/*
 * Defines the shared exception names and the named exception, whose full message is built once at
 * construction.
 */
#include "os/base/Exception.h"

namespace os {

const char* const kInternalInconsistencyException = "NSInternalInconsistencyException";
const char* const kInvalidArgumentException = "NSInvalidArgumentException";
const char* const kRangeException = "NSRangeException";

// what_ reads the members, since both parameters have been moved from by then.
Exception::Exception(std::string name, std::string reason)
    : name_(std::move(name)), reason_(std::move(reason)), what_(name_ + ": " + reason_) {}

void Exception::raise(std::string name, std::string reason) { throw Exception(std::move(name), std::move(reason)); }

}  // namespace os
