#pragma once
#include <exception>
#include <string>

namespace os {

// A named exception with a reason and no user info ("IllegalArgumentException", ...).
class Exception : public std::exception {
public:
    Exception(std::string name, std::string reason);
    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }
    const char* what() const noexcept override { return what_.c_str(); }

    [[noreturn]] static void raise(std::string name, std::string reason);

private:
    std::string name_, reason_, what_;
};

extern const char* const kInternalInconsistencyException;  // "NSInternalInconsistencyException"
extern const char* const kInvalidArgumentException;        // "NSInvalidArgumentException"
extern const char* const kRangeException;                  // "NSRangeException"

}  // namespace os
